// ANALYZE targets and statements: see the header.
#include "browser/analyze.h"

#include "base/sql_text.h"
#include "db/oci_session.h"

namespace browser {

namespace {

AnalyzeTarget targetOf(const NodeInfo& object) {
    return AnalyzeTarget{object.kind != kKindTable, object.owner, object.name};
}

}  // namespace

std::vector<AnalyzeTarget> analyzeTargets(const NodeInfo& node, std::span<const NodeInfo> children) {
    std::vector<AnalyzeTarget> targets;
    if (node.level == kLevelObject) {
        targets.push_back(targetOf(node));
    } else if (node.level == kLevelOwner) {
        for (const NodeInfo& child : children) targets.push_back(targetOf(child));
    }
    return targets;
}

std::string analyzeStatement(const AnalyzeTarget& target) {
    return std::string("ANALYZE ") + (target.index ? "INDEX " : "TABLE ") +
           ruko::sqlIdentifier(target.owner) + "." + ruko::sqlIdentifier(target.name) + " COMPUTE STATISTICS";
}

AnalyzeOutcome runAnalyze(COciSession& session, std::span<const AnalyzeTarget> targets,
                          const AnalyzeProgress& progress) {
    AnalyzeOutcome outcome;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (progress) progress(i, targets.size(), targets[i]);
        if (session.Execute(analyzeStatement(targets[i])) != 0) {
            outcome.ok = false;
            outcome.errorText = session.GetErrorText();
            return outcome;
        }
        ++outcome.done;
    }
    return outcome;
}

}  // namespace browser
