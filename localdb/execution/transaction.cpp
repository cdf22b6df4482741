// Beginning, committing and rolling back a session's SQLite transaction.
#include "localdb/execution/transaction.h"

#include <sqlite3.h>

#include "localdb/common/sqlite_error.h"

namespace localdb {

namespace {

bool run(sqlite3* db, const char* sql, OraError& err) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    err = sqliteError(db, rc);
    return false;
}

void releaseLocks(SessionContext& ctx) {
    if (ctx.locks) ctx.locks->releaseAll();
}

}  // namespace

bool beginWrite(SessionContext& ctx, OraError& err) {
    if (ctx.inTransaction) return true;
    if (!run(ctx.db, "BEGIN IMMEDIATE", err)) return false;
    ctx.inTransaction = true;
    ctx.changesAtBegin = sqlite3_total_changes64(ctx.db);
    return true;
}

void releaseIdleWrite(SessionContext& ctx) {
    if (!ctx.inTransaction || sqlite3_total_changes64(ctx.db) != ctx.changesAtBegin) return;
    if (!sqlite3_get_autocommit(ctx.db) &&
        sqlite3_exec(ctx.db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    ctx.inTransaction = false;
}

bool commitWork(SessionContext& ctx, OraError& err) {
    // SQLite may already have rolled back on its own (disk full, I/O error): nothing to commit.
    if (ctx.inTransaction && !sqlite3_get_autocommit(ctx.db) && !run(ctx.db, "COMMIT", err)) return false;
    ctx.inTransaction = false;
    releaseLocks(ctx);
    return true;
}

bool rollbackWork(SessionContext& ctx, OraError& err) {
    bool ok = true;
    if (ctx.inTransaction && !sqlite3_get_autocommit(ctx.db)) ok = run(ctx.db, "ROLLBACK", err);
    ctx.inTransaction = false;
    releaseLocks(ctx);
    return ok;
}

}  // namespace localdb
