// Statement-by-statement execution of a script, printing results in rukosql's format.
#include "localdb/script/script_runner.h"

#include "localdb/script/script_splitter.h"

namespace localdb {

namespace {

bool runStatement(Session& session, const ScriptItem& item, std::ostream* out, OraError& err) {
    std::unique_ptr<Statement> stmt = session.prepare(item.text, err);
    if (!stmt) return false;
    if (!stmt->execute(err)) return false;
    if (stmt->kind() != StatementKind::Query) return true;
    const std::vector<ColumnDesc>& columns = stmt->columns();
    std::string line;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c) line += '\t';
        line += columns[c].name;
    }
    if (out) *out << line << '\n';
    while (stmt->fetch(err)) {
        line.clear();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c) line += '\t';
            if (!stmt->isNull(static_cast<int>(c))) line += stmt->text(static_cast<int>(c));
        }
        if (out) *out << line << '\n';
    }
    if (out) *out << '\n';
    return !err;
}

}  // namespace

int errorLine(std::string_view statement, int statementLine, const OraError& err) {
    if (err.offset <= 0) return statementLine;
    std::size_t end = std::min(static_cast<std::size_t>(err.offset), statement.size());
    int line = statementLine;
    for (std::size_t i = 0; i < end; ++i)
        if (statement[i] == '\n') ++line;
    return line;
}

ScriptResult runScript(Session& session, std::string_view script, const ScriptOptions& options) {
    ScriptResult result;
    for (const ScriptItem& item : splitScript(script)) {
        switch (item.kind) {
            case ScriptItem::Kind::Prompt:
                if (options.out) *options.out << item.text << '\n';
                continue;
            case ScriptItem::Kind::Command: {
                std::string error;
                if (!options.clientCommand || options.clientCommand(item.text, error)) continue;
                ++result.errorCount;
                if (options.errors) *options.errors << "line " << item.line << ": " << error << '\n';
                if (!options.continueOnError) return result;
                continue;
            }
            case ScriptItem::Kind::Exit:
                result.exited = true;
                return result;
            case ScriptItem::Kind::Sql:
                break;
        }
        OraError err;
        if (runStatement(session, item, options.out, err)) continue;
        ++result.errorCount;
        if (options.errors)
            *options.errors << "line " << errorLine(item.text, item.line, err) << ": " << err.text() << '\n';
        if (!options.continueOnError) break;
    }
    return result;
}

}  // namespace localdb
