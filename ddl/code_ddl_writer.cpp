// Stored code and triggers.
#include "ddl/code_ddl_writer.h"

#include "base/sql_text.h"
#include "core/catalog_queries/script_queries.h"

namespace ddlscript {

namespace {

using catalog::columnIndex;
using catalog::kDdlSource;
using catalog::kDdlSourceOfType;
using catalog::kDdlTriggers;

// One unit: "CREATE OR REPLACE", the source lines as stored, "/". Nothing when the query fails
// or finds no line.
std::string unit(ScriptContext& context, const std::string& sql) {
    // The index comes from kDdlSource, yet the package calls pass SQL built from kDdlSourceOfType,
    // so TEXT must stand at the same place in both queries.
    constexpr int kText = columnIndex(kDdlSource, "TEXT");
    std::string source;
    // Lines gathered before a failed fetch are dropped with the rest, so a unit cut off halfway
    // does not reach the script.
    if (context.rows(sql, [&](COciCursor& c) { source += context.text(c, kText); }) != 0 || source.empty())
        return {};
    if (source.back() != '\n') source += '\n';
    return "CREATE OR REPLACE\n" + source + "/\n";
}

}  // namespace

void CodeDdlWriter::writeStoredCode() {
    context_.heading("ファンクション・プロシジャーを作成する");
    for (const ScriptObject& object : context_.objects()) {
        const std::string_view owner = context_.owner();
        if (object.type == "FUNCTION" || object.type == "PROCEDURE") {
            context_.write(unit(context_, ruko::fillLiterals(kDdlSource.text, {owner, object.name})));
        } else if (object.type == "PACKAGE") {
            context_.write(
                unit(context_, ruko::fillLiterals(kDdlSourceOfType.text, {owner, object.name, "PACKAGE"})));
            // A package without a body yields no source line, so unit returns an empty text and
            // nothing follows the specification.
            context_.write(unit(
                context_, ruko::fillLiterals(kDdlSourceOfType.text, {owner, object.name, "PACKAGE BODY"})));
        }
    }
}

void CodeDdlWriter::writeTriggers() {
    constexpr int kWhen = columnIndex(kDdlTriggers, "WHEN_CLAUSE");
    constexpr int kDescription = columnIndex(kDdlTriggers, "DESCRIPTION");
    constexpr int kBody = columnIndex(kDdlTriggers, "TRIGGER_BODY");
    context_.heading("トリガーの作成");
    const std::vector<std::string_view> tables = context_.namesOf("TABLE");
    // The heading is already written here, so a script without tables still shows the section,
    // only empty.
    if (tables.empty()) return;
    context_.rows(context_.listQuery(kDdlTriggers, tables), [&](COciCursor& c) {
        // DESCRIPTION carries the trigger's name, timing, event and table, so it continues the
        // CREATE statement directly.
        std::string text = "CREATE OR REPLACE TRIGGER " + context_.text(c, kDescription);
        // The condition is stored without its parentheses, and they are added here. A NULL would
        // read as an empty text and leave "WHEN (  )", hence the test.
        if (!context_.isNull(c, kWhen)) text += " WHEN ( " + context_.text(c, kWhen) + " )";
        text += "\n" + context_.text(c, kBody) + "\n/\n";
        context_.write(text);
    });
}

}  // namespace ddlscript
