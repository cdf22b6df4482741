// ANALYZE of tables and indexes: which objects a tree node stands for and the statements
// run for them, one at a time on the main session, stopping at the first failure.
//
// An owner node stands for the objects the tree holds under it, in tree order; an object node
// for itself. Names are quoted as identifiers, so a name cannot change the statement.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "browser/node_info.h"

class COciSession;

namespace browser {

struct AnalyzeTarget {
    bool index = false;  // INDEX, else TABLE
    std::string owner;
    std::string name;
};

// The targets of an ANALYZE of `node`: for an owner its `children`, for an object itself.
std::vector<AnalyzeTarget> analyzeTargets(const NodeInfo& node, std::span<const NodeInfo> children);

// ANALYZE TABLE "OWNER"."NAME" COMPUTE STATISTICS (or INDEX).
std::string analyzeStatement(const AnalyzeTarget& target);

struct AnalyzeOutcome {
    bool ok = true;
    std::size_t done = 0;   // statements that succeeded
    std::string errorText;  // the server's message of the failing statement
};

// Runs the statements in order; `progress` (may be empty) is told before each one its
// 0-based position, the count and the target.
using AnalyzeProgress = std::function<void(std::size_t n, std::size_t count, const AnalyzeTarget& target)>;
AnalyzeOutcome runAnalyze(COciSession& session, std::span<const AnalyzeTarget> targets,
                          const AnalyzeProgress& progress);

}  // namespace browser
