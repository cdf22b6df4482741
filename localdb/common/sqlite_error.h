// Failed SQLite calls as Oracle errors.
//
// Functions, triggers and checks of the engine that must fail a statement make SQLite fail
// with the full Oracle text as the message ("ORA-12899: value too large ..."); these helpers
// turn such a failure back into that OraError. SQLITE_BUSY and SQLITE_LOCKED mean another
// session holds what we need: ORA-00054, since the engine never waits. A failure of the file
// or the machine becomes the Oracle error of the same meaning (disk full ORA-01653, read-only
// ORA-16000, damaged ORA-01578, not a database ORA-01122, I/O ORA-01114/01115, out of memory
// ORA-04030), a table gone under a statement ORA-00942, and SQLite's limits the Oracle
// errors of a limit (ORA-01792 columns, ORA-01795 list lengths, ORA-00939 arguments, ORA-01425
// the ESCAPE character). Anything else is an internal error (ORA-00600) that carries SQLite's
// own text for diagnosis.
#pragma once

#include <string_view>

#include "localdb/common/ora_error.h"

struct sqlite3;

namespace localdb {

// The error of the last failed call on `db`, whose result code was `rc`.
OraError sqliteError(sqlite3* db, int rc);
// The same from a result code and message already taken from SQLite (e.g. sqlite3_exec's).
OraError sqliteError(int rc, std::string_view message);
// True when `message` begins with "ORA-nnnnn: "; fills `out` with that error.
bool parseOraMessage(std::string_view message, OraError& out);

}  // namespace localdb
