// Opening a database file of the local database, and creating a new one.
//
// Every session connection is set up alike: WAL journal (readers never wait for the writer),
// synchronous FULL (a commit survives a power loss), and a busy timeout of about 2 s, so a
// writer waits that long at most for another session's write lock and then fails with
// ORA-00054 instead of freezing the program.
#pragma once

#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"

struct sqlite3;

namespace localdb {

// How long a writer waits for SQLite's write lock of the database.
inline constexpr int kWriteLockWaitMs = 2000;

// Opens a connection on `path`, creating the file (and its folder) when missing. On failure
// `db` is null and `err` says why.
bool openDatabaseFile(const std::string& path, sqlite3*& db, OraError& err);

// Gives a database without metadata its metadata schema and `user` (as Oracle keeps the
// name) as its first user, with DBA rights and `password`. `created` tells whether it did;
// a database that has its metadata is left alone.
bool bootstrapDatabase(sqlite3* db, std::string_view user, std::string_view password, bool& created,
                       OraError& err);

}  // namespace localdb
