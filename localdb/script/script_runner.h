// Running a SQL*Plus-style script against a session of the local database or another target.
//
// Each statement of the script (see script_splitter.h) is run as soon as it is complete. A
// query prints a line of its column names, one line per row (fields separated by a tab, NULL
// as the empty text, values as the target gives their text: dates in the session's date
// format), then an empty line; the line of names waits for the first row or the end of rows,
// so a query that fails prints its error only. Other statements print nothing; PROMPT prints
// its text. An error is reported as "line N: ORA-nnnnn: text", N being the script line where
// the error lies. The output is flushed after each statement.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/engine.h"
#include "localdb/script/script_splitter.h"

namespace localdb {

struct ScriptOptions {
    bool continueOnError = false;    // go on with the next statement after an error
    std::ostream* out = nullptr;     // query results and prompts; null: not printed
    std::ostream* errors = nullptr;  // error lines; null: not printed
    // The runner of the client's own commands (rukosql's DDL): given a one-line command, it
    // returns false after a failure, with the error's text in its second argument. Null: such
    // commands, like the other SQL*Plus commands, are accepted without effect.
    std::function<bool(const std::string& command, std::string& error)> clientCommand;
};

struct ScriptResult {
    int errorCount = 0;
    bool exited = false;  // the script ended with EXIT or QUIT
};

// Where a query's rows go: the names are held until the first row or the end of rows.
class QueryOutput {
  public:
    explicit QueryOutput(std::ostream* out) : out_(out) {}
    void columns(std::vector<std::string> names) { names_ = std::move(names); }
    // One row; a NULL is given as the empty text.
    void row(const std::vector<std::string>& values);
    // The rows are all there.
    void end();

  private:
    void flushNames();
    std::ostream* out_;
    std::vector<std::string> names_;
    bool namesPrinted_ = false;
};

// What a script's statements run on.
class StatementTarget {
  public:
    virtual ~StatementTarget() = default;
    // Runs `sql`, a query's rows going to `rows`. False after a failure, with the error's text
    // in `error` and its byte offset within `sql` in `offset` (-1 when unknown).
    virtual bool run(const std::string& sql, QueryOutput& rows, std::string& error, int& offset) = 0;
};

// A session of the local database as a target.
class SessionTarget : public StatementTarget {
  public:
    explicit SessionTarget(Session& session) : session_(session) {}
    bool run(const std::string& sql, QueryOutput& rows, std::string& error, int& offset) override;

  private:
    Session& session_;
};

// A script read line by line, each item run as soon as the line that completes it is read.
class ScriptRunner {
  public:
    ScriptRunner(StatementTarget& target, ScriptOptions options)
        : target_(target), options_(std::move(options)) {}
    // Reads one line (its line end removed). False once the script is over: after EXIT or
    // QUIT, or after an error that stops it.
    bool feedLine(std::string_view line);
    // The end of the script: a statement left without its terminator runs.
    void finish();
    // The number of lines of the statement being read; 0 between statements.
    int openLines() const { return splitter_.openLines(); }
    // A line of the input was taken by the client (a password): the line numbers count it.
    void skipLine() { splitter_.skipLine(); }
    const ScriptResult& result() const { return result_; }

  private:
    bool runItems();
    bool runItem(const ScriptItem& item);

    StatementTarget& target_;
    ScriptOptions options_;
    ScriptSplitter splitter_;
    std::vector<ScriptItem> items_;
    ScriptResult result_;
    bool over_ = false;
};

// Runs the whole of `script` on `session`. Stops at the first error unless
// options.continueOnError; the caller decides what becomes of the open transaction.
ScriptResult runScript(Session& session, std::string_view script, const ScriptOptions& options);

// The script line on which an error at byte `offset` (<= 0: unknown) of a statement starting at
// `statementLine` lies.
int errorLine(std::string_view statement, int statementLine, int offset);

}  // namespace localdb
