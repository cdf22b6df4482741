// Which enforcement triggers (enforcement.h) this connection has made, and making the missing
// ones before a statement writes a table.
//
// The lists are TEMP tables of the connection, changed in the same transactions as the
// triggers they list, so that a rollback takes both back together:
//  temp.ruko_enforced (TABLE_ID PRIMARY KEY, CLOSED): the table's triggers exist; CLOSED 1 when
//      those of every table its deletes write (ON DELETE CASCADE and SET NULL, followed
//      through) exist as well.
//  temp.ruko_enforced_checks (NAME PRIMARY KEY, TABLE_ID): the end-of-statement checks on
//      temp.md_fk_pending, by the table whose foreign keys they check.
//  temp.ruko_enforcement_seen (DATA_VERSION, CHANGE_COUNT): the file's data version and the
//      metadata's change counter the triggers agree with.
// This connection's DDL drops the triggers of the tables whose constraints it changes
// (forgetTriggers). Another connection's commit moves the data version; when the change counter
// has moved as well, every trigger is dropped, to be made again as statements need them.
#pragma once

#include <cstdint>
#include <vector>

#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/common/ora_error.h"

struct sqlite3;

namespace localdb {

class DdlRun;
struct SessionContext;

class EnforcementCheck {
  public:
    explicit EnforcementCheck(SessionContext& ctx) : ctx_(ctx) {}

    // Before a statement writes `tables`: their triggers, and those of the tables their deletes
    // write, exist and agree with the metadata as committed now. `committedBefore`: the caller
    // began its transaction just before this call, so what the lists already hold is committed
    // and later statements need not look it up again while nothing is dropped from them.
    bool ensure(const std::vector<std::int64_t>& tables, OraError& err, bool committedBefore = false);
    // Before a statement whose written tables are not known: those of every table.
    bool ensureAll(OraError& err);
    // The check keeps the file's data version it last found the lists agreeing at, and then
    // skips reading them while that stays: a caller that keeps the check across statements
    // commits what ensure changed at once, or calls this when it could not (a rollback may
    // take those changes back).
    void forgetSeen() {
        known_ = false;
        trusted_.clear();
    }

  private:
    bool current(OraError& err);
    bool makeClosure(std::int64_t tableId, OraError& err);

    SessionContext& ctx_;
    SqliteStmt dataVersion_, seen_, closed_;
    bool known_ = false;
    unsigned knownFile_ = 0;  // SQLITE_FCNTL_DATA_VERSION when the lists were last found current
    // Tables whose closure the lists held committed, while the data version stays and no list
    // loses a row (trustedAt_: the process's count of such drops when they were seen).
    std::vector<std::int64_t> trusted_;
    std::uint64_t trustedAt_ = 0;
};

// Creates the lists, and temp.md_fk_pending, when the connection has none (logon makes them
// outside any transaction, so that they stay).
bool prepareEnforcementLists(sqlite3* db, OraError& err);
// After this connection's DDL changed what the table's triggers hold: they are dropped, and
// the closure of every table is to be looked at again at its next write.
bool forgetTriggers(DdlRun& run, std::int64_t tableId, OraError& err);
// The same for the table and every table linked to it by a foreign key.
bool forgetTriggersAround(DdlRun& run, std::int64_t tableId, OraError& err);

}  // namespace localdb
