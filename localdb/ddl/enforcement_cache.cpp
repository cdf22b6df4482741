// The lists of this connection's enforcement triggers and the lazy making of the triggers.
#include "localdb/ddl/enforcement_cache.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>

#include "localdb/catalog/metadata_schema.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/ddl/enforcement.h"
#include "localdb/execution/session_context.h"

namespace localdb {

namespace {

// Moves whenever any connection of the process drops triggers from its lists, so that no check
// goes on trusting what it saw before.
std::atomic<std::uint64_t> forgetCount{0};

bool listsExist(sqlite3* db) {
    return sqlite3_table_column_metadata(db, "temp", "ruko_enforcement_seen", nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr) == SQLITE_OK;
}

// PRAGMA data_version: it moves with the commits of other connections only.
bool dataVersion(sqlite3* db, SqliteStmt& q, std::int64_t& out, OraError& err) {
    if (!q.prepared() && !q.prepare(db, "PRAGMA data_version", err)) return false;
    const bool row = q.step(err);
    out = row ? q.int64(0) : -1;
    q.reset();
    if (!row && !err) err = oraError(600, "internal error code, arguments: [data_version]");
    return row;
}

// Drops every trigger of the connection: the TEMP schema holds only the enforcement triggers.
bool dropAll(sqlite3* db, OraError& err) {
    ++forgetCount;
    std::string sql;
    {
        SqliteStmt q;
        if (!q.prepare(db, "SELECT name FROM temp.sqlite_master WHERE type = 'trigger'", err)) return false;
        while (q.step(err)) sql += "DROP TRIGGER temp.\"" + q.text(0) + "\"; ";
        if (err) return false;
    }
    return execSql(db, sql + "DELETE FROM temp.ruko_enforced; DELETE FROM temp.ruko_enforced_checks;", err);
}

}  // namespace

bool prepareEnforcementLists(sqlite3* db, OraError& err) {
    if (listsExist(db)) return true;
    std::int64_t version = 0, change = 0;
    SqliteStmt q;
    if (!dataVersion(db, q, version, err) || !readChangeCounter(db, change, err)) return false;
    return execSql(
        db,
        "CREATE TEMP TABLE ruko_enforced (TABLE_ID INTEGER PRIMARY KEY, CLOSED INTEGER NOT NULL); "
        "CREATE TEMP TABLE ruko_enforced_checks (NAME TEXT PRIMARY KEY, TABLE_ID INTEGER NOT NULL); "
        "CREATE INDEX temp.ruko_enforced_checks_table ON ruko_enforced_checks (TABLE_ID); "
        "CREATE TEMP TABLE ruko_enforcement_seen (DATA_VERSION INTEGER, CHANGE_COUNT INTEGER); "
        "CREATE TEMP TABLE IF NOT EXISTS md_fk_pending (CHECK_ID INTEGER NOT NULL, K1, K2, K3, K4, K5, K6, "
        "K7, "
        "K8); "
        "INSERT INTO temp.ruko_enforcement_seen VALUES (" +
            std::to_string(version) + ", " + std::to_string(change) + ")",
        err);
}

bool EnforcementCheck::current(OraError& err) {
    sqlite3* db = ctx_.db;
    if (!seen_.prepared()) {
        if (!prepareEnforcementLists(db, err) ||
            !seen_.prepare(db, "SELECT DATA_VERSION, CHANGE_COUNT FROM temp.ruko_enforcement_seen", err) ||
            !closed_.prepare(db, "SELECT CLOSED FROM temp.ruko_enforced WHERE TABLE_ID = ?1", err))
            return false;
    }
    // The file's own data version moves with every commit, this connection's too, and costs no
    // statement: while it stays, nothing was committed since the last look.
    unsigned file = 0;
    const int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &file);
    if (rc != SQLITE_OK) {
        err = sqliteError(db, rc);
        return false;
    }
    if (known_ && file == knownFile_) return true;
    known_ = false;
    trusted_.clear();
    std::int64_t version = 0;
    if (!dataVersion(db, dataVersion_, version, err)) return false;
    const bool row = seen_.step(err);
    const std::int64_t seenVersion = row ? seen_.int64(0) : -1, seenChange = row ? seen_.int64(1) : -1;
    seen_.reset();
    if (err) return false;
    if (version == seenVersion) {
        known_ = true;
        knownFile_ = file;
        return true;
    }
    std::int64_t change = 0;
    if (!readChangeCounter(db, change, err)) return false;
    if (change != seenChange && !dropAll(db, err)) return false;
    if (!execSql(db,
                 "UPDATE temp.ruko_enforcement_seen SET DATA_VERSION = " + std::to_string(version) +
                     ", CHANGE_COUNT = " + std::to_string(change),
                 err))
        return false;
    known_ = true;
    knownFile_ = file;
    return true;
}

bool EnforcementCheck::makeClosure(std::int64_t tableId, OraError& err) {
    DdlRun run(ctx_);
    // The tables a delete of `tableId` writes, through ON DELETE CASCADE and SET NULL.
    std::set<std::int64_t> tables{tableId};
    std::vector<std::int64_t> queue{tableId};
    SqliteStmt children;
    if (!children.prepare(
            run.db,
            "SELECT c.TABLE_ID FROM md_constraints p JOIN md_constraints c ON c.R_OWNER = p.OWNER "
            "AND c.R_CONSTRAINT_NAME = p.CONSTRAINT_NAME WHERE p.TABLE_ID = ?1 AND "
            "c.CONSTRAINT_TYPE = 'R' AND c.STATUS = 'ENABLED' AND c.DELETE_RULE IN ('CASCADE', "
            "'SET NULL')",
            err))
        return false;
    while (!queue.empty()) {
        const std::int64_t t = queue.back();
        queue.pop_back();
        children.bind(1, t);
        while (children.step(err))
            if (tables.insert(children.int64(0)).second) queue.push_back(children.int64(0));
        children.reset();
        if (err) return false;
    }
    SqliteStmt made;
    if (!made.prepare(run.db, "SELECT 1 FROM temp.ruko_enforced WHERE TABLE_ID = ?1", err)) return false;
    std::string ids;
    for (std::int64_t t : tables) {
        made.bind(1, t);
        const bool there = made.step(err);
        made.reset();
        if (err) return false;
        if (!there &&
            (!makeTempTriggers(run, t, err) ||
             !execSql(run.db, "INSERT INTO temp.ruko_enforced VALUES (" + std::to_string(t) + ", 0)", err)))
            return false;
        ids += (ids.empty() ? "" : ", ") + std::to_string(t);
    }
    return execSql(run.db, "UPDATE temp.ruko_enforced SET CLOSED = 1 WHERE TABLE_ID IN (" + ids + ")", err);
}

bool EnforcementCheck::ensure(const std::vector<std::int64_t>& tables, OraError& err, bool committedBefore) {
    if (!current(err)) return false;
    const std::uint64_t forgets = forgetCount.load();
    if (forgets != trustedAt_) {
        trusted_.clear();
        trustedAt_ = forgets;
    }
    std::vector<std::int64_t> found;
    bool made = false;
    for (std::int64_t t : tables) {
        if (std::find(trusted_.begin(), trusted_.end(), t) != trusted_.end()) continue;
        closed_.bind(1, t);
        const bool done = closed_.step(err) && closed_.int64(0) == 1;
        closed_.reset();
        if (err) return false;
        if (done) {
            found.push_back(t);
        } else {
            if (!makeClosure(t, err)) return false;
            made = true;
        }
    }
    // Rows that stood before the transaction began are committed: no rollback takes them back,
    // only a drop from the lists, which moves forgetCount or the file's data version.
    if (committedBefore && !made) trusted_.insert(trusted_.end(), found.begin(), found.end());
    return true;
}

bool EnforcementCheck::ensureAll(OraError& err) {
    std::vector<std::int64_t> tables;
    {
        SqliteStmt q;
        if (!q.prepare(ctx_.db, "SELECT OBJECT_ID FROM md_objects WHERE OBJECT_TYPE = 'TABLE'", err))
            return false;
        while (q.step(err)) tables.push_back(q.int64(0));
        if (err) return false;
    }
    return ensure(tables, err);
}

bool forgetTriggers(DdlRun& run, std::int64_t tableId, OraError& err) {
    ++forgetCount;
    if (!listsExist(run.db)) return true;
    // A table without a row has no triggers, and no closure counts it (its tables all have rows).
    SqliteStmt made;
    if (!made.prepare(run.db, "SELECT 1 FROM temp.ruko_enforced WHERE TABLE_ID = ?1", err)) return false;
    made.bind(1, tableId);
    if (!made.step(err)) return !err;
    return dropTempTriggers(run, tableId, err) &&
           execSql(run.db,
                   "DELETE FROM temp.ruko_enforced WHERE TABLE_ID = " + std::to_string(tableId) +
                       "; UPDATE temp.ruko_enforced SET CLOSED = 0 WHERE CLOSED = 1",
                   err);
}

bool forgetTriggersAround(DdlRun& run, std::int64_t tableId, OraError& err) {
    std::set<std::int64_t> tables{tableId};
    SqliteStmt q;
    // The table as child and as parent apart, each by its index (an OR would scan every key).
    const char* const pair =
        "SELECT c.TABLE_ID, p.TABLE_ID FROM md_constraints c JOIN md_constraints p ON p.OWNER = c.R_OWNER "
        "AND p.CONSTRAINT_NAME = c.R_CONSTRAINT_NAME WHERE c.CONSTRAINT_TYPE = 'R' AND ";
    if (!q.prepare(run.db, std::string(pair) + "c.TABLE_ID = ?1 UNION ALL " + pair + "p.TABLE_ID = ?1", err))
        return false;
    q.bind(1, tableId);
    while (q.step(err)) {
        tables.insert(q.int64(0));
        tables.insert(q.int64(1));
    }
    if (err) return false;
    for (std::int64_t t : tables)
        if (!forgetTriggers(run, t, err)) return false;
    return true;
}

}  // namespace localdb
