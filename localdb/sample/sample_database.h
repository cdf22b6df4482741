// The sample database: users SYSTEM (DBA, password manager), SCOTT (tiger) and HR (hr) with
// the objects of sample_database.sql, for trying Ruko without a server.
#pragma once

#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"

namespace localdb {

// The script that builds it, as rukosql runs it as the database's first user SYSTEM.
std::string_view sampleDatabaseScript();

// Builds the sample database into the file `path`. The build runs in a temporary folder beside
// `path` and the finished file is moved into place at the end, so that a failed or interrupted
// build never leaves a partial database at `path`. When a database appears at `path` while the
// build runs (another process built it first), or was there before, that one is kept and the
// result is true: a file at `path` is never replaced, except a sample database of an older file
// format (kDatabaseFormat), which is rebuilt. On failure `err` holds the first error
// of the script (or of the file system, as ORA-00600 with its text).
bool buildSampleDatabase(const std::string& path, OraError& err);

}  // namespace localdb
