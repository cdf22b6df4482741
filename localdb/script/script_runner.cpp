// Item-by-item execution of a script, printing results in rukosql's format.
#include "localdb/script/script_runner.h"

namespace localdb {

void QueryOutput::flushNames() {
    if (namesPrinted_ || !out_) return;
    namesPrinted_ = true;
    std::string line;
    for (std::size_t c = 0; c < names_.size(); ++c) {
        if (c) line += '\t';
        line += names_[c];
    }
    *out_ << line << '\n';
}

void QueryOutput::row(const std::vector<std::string>& values) {
    flushNames();
    if (!out_) return;
    std::string line;
    for (std::size_t c = 0; c < values.size(); ++c) {
        if (c) line += '\t';
        line += values[c];
    }
    *out_ << line << '\n';
}

void QueryOutput::end() {
    flushNames();
    if (out_) *out_ << '\n';
}

bool SessionTarget::run(const std::string& sql, QueryOutput& rows, std::string& error, int& offset) {
    OraError err;
    std::unique_ptr<Statement> stmt = session_.prepare(sql, err);
    bool ok = stmt && stmt->execute(err);
    if (ok && stmt->kind() == StatementKind::Query) {
        const std::vector<ColumnDesc>& columns = stmt->columns();
        std::vector<std::string> names;
        for (const ColumnDesc& column : columns) names.push_back(column.name);
        rows.columns(std::move(names));
        std::vector<std::string> values(columns.size());
        while (stmt->fetch(err)) {
            for (std::size_t c = 0; c < columns.size(); ++c)
                values[c] =
                    stmt->isNull(static_cast<int>(c)) ? std::string() : stmt->text(static_cast<int>(c));
            rows.row(values);
        }
        ok = !err;
        if (ok) rows.end();
    }
    if (ok) return true;
    error = err.text();
    offset = err.offset;
    return false;
}

int errorLine(std::string_view statement, int statementLine, int offset) {
    if (offset <= 0) return statementLine;
    std::size_t end = std::min(static_cast<std::size_t>(offset), statement.size());
    int line = statementLine;
    for (std::size_t i = 0; i < end; ++i)
        if (statement[i] == '\n') ++line;
    return line;
}

bool ScriptRunner::runItem(const ScriptItem& item) {
    std::string error;
    int offset = -1;
    switch (item.kind) {
        case ScriptItem::Kind::Prompt:
            if (options_.out) *options_.out << item.text << '\n';
            return true;
        case ScriptItem::Kind::Exit:
            result_.exited = true;
            return false;
        case ScriptItem::Kind::Command:
            if (!options_.clientCommand || options_.clientCommand(item.text, error)) return true;
            break;
        case ScriptItem::Kind::Sql: {
            QueryOutput rows(options_.out);
            if (target_.run(item.text, rows, error, offset)) return true;
            break;
        }
    }
    ++result_.errorCount;
    if (options_.errors)
        *options_.errors << "line " << errorLine(item.text, item.line, offset) << ": " << error << '\n';
    return options_.continueOnError;
}

bool ScriptRunner::runItems() {
    for (const ScriptItem& item : items_) {
        over_ = !runItem(item);
        if (options_.out) options_.out->flush();
        if (options_.errors) options_.errors->flush();
        if (over_) break;
    }
    items_.clear();
    return !over_;
}

bool ScriptRunner::feedLine(std::string_view line) {
    if (over_) return false;
    splitter_.feedLine(line, items_);
    return runItems();
}

void ScriptRunner::finish() {
    if (over_) return;
    splitter_.finish(items_);
    runItems();
    over_ = true;
}

ScriptResult runScript(Session& session, std::string_view script, const ScriptOptions& options) {
    SessionTarget target(session);
    ScriptRunner runner(target, options);
    forEachScriptLine(script, [&](std::string_view line) { return runner.feedLine(line); });
    runner.finish();
    return runner.result();
}

}  // namespace localdb
