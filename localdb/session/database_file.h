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
// How long a first logon waits for another process that is creating the same database: a
// one-time wait, longer than a writer's, because a creation on a busy machine (its fsyncs
// included) can outlast the writer's wait and the database is unusable until it is done.
inline constexpr int kCreationWaitMs = 30000;

// Runs setup SQL on a file that other processes may be creating or switching to WAL at the
// same moment. SQLite answers some of those meetings with SQLITE_BUSY at once, without waiting
// (to avoid a deadlock between two would-be writers), so the statement is tried again, after
// rolling back what it began, until `waitMs` has passed. Returns SQLite's last result code.
int execSetupRetryingBusy(sqlite3* db, const char* sql, int waitMs);

// Opens a connection on `path` (checked by checkDatabasePath), creating the file when missing;
// its folder must exist. On failure
// `db` is null and `err` says why. The connection waits kCreationWaitMs for locks until
// bootstrapDatabase has run on it, and kWriteLockWaitMs from then on.
bool openDatabaseFile(const std::string& path, sqlite3*& db, OraError& err);

// Gives a database without metadata its metadata schema and `user` (as Oracle keeps the
// name) as its first user, with DBA rights and `password`. `created` tells whether it did;
// a database that has its metadata is left alone.
bool bootstrapDatabase(sqlite3* db, std::string_view user, std::string_view password, bool& created,
                       OraError& err);

}  // namespace localdb
