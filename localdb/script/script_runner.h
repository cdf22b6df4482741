// Running a SQL*Plus-style script against a session of the local database.
//
// Each statement of the script (see script_splitter.h) is prepared and run in turn. A query
// prints a line of its column names, one line per row (fields separated by a tab, NULL as the
// empty text, values as the engine gives their text: dates in the session's date format),
// then an empty line; other statements print nothing; PROMPT prints its text. An error is
// reported as "line N: ORA-nnnnn: text", N being the script line where the error lies.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "localdb/engine.h"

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

// Runs `script` on `session`. Stops at the first error unless options.continueOnError; the
// caller decides what becomes of the open transaction.
ScriptResult runScript(Session& session, std::string_view script, const ScriptOptions& options);

// The script line on which an error of a statement starting at `statementLine` lies.
int errorLine(std::string_view statement, int statementLine, const OraError& err);

}  // namespace localdb
