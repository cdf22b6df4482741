// DROP of every object kind, TRUNCATE TABLE and RENAME.
#include <sqlite3.h>

#include <set>

#include "localdb/catalog/metadata_writer.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/ddl/drop_table.h"
#include "localdb/ddl/enforcement.h"
#include "localdb/ddl/enforcement_cache.h"
#include "localdb/ddl/identity.h"
#include "localdb/ddl/indexes.h"
#include "localdb/ddl/view_status.h"
#include "localdb/execution/session_context.h"

namespace localdb {

namespace {

bool ids(DdlRun& run, const std::string& sql, std::int64_t id, std::vector<std::int64_t>& out,
         OraError& err) {
    SqliteStmt q;
    if (!q.prepare(run.db, sql, err)) return false;
    q.bind(1, id);
    while (q.step(err)) out.push_back(q.int64(0));
    return !err;
}

bool names(DdlRun& run, const std::string& sql, std::int64_t id,
           std::vector<std::pair<std::string, std::string>>& out, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(run.db, sql, err)) return false;
    q.bind(1, id);
    while (q.step(err)) out.push_back({q.text(0), q.text(1)});
    return !err;
}

}  // namespace

bool dropTable(DdlRun& run, std::int64_t tableId, bool cascadeConstraints, OraError& err) {
    std::vector<std::pair<std::string, std::string>> foreign;
    if (!names(run,
               "SELECT c.OWNER, c.CONSTRAINT_NAME FROM md_constraints c JOIN md_constraints p ON p.OWNER = "
               "c.R_OWNER "
               "AND p.CONSTRAINT_NAME = c.R_CONSTRAINT_NAME WHERE p.TABLE_ID = ?1 AND c.TABLE_ID <> ?1",
               tableId, foreign, err))
        return false;
    if (!foreign.empty() && !cascadeConstraints) {
        err = oraError(2449, "unique/primary keys in table referenced by foreign keys");
        return false;
    }
    std::set<std::int64_t> linked;
    std::vector<std::int64_t> children, parents;
    if (!ids(run,
             "SELECT DISTINCT c.TABLE_ID FROM md_constraints c JOIN md_constraints p ON p.OWNER = c.R_OWNER "
             "AND "
             "p.CONSTRAINT_NAME = c.R_CONSTRAINT_NAME WHERE p.TABLE_ID = ?1 AND c.TABLE_ID <> ?1",
             tableId, children, err) ||
        !ids(run,
             "SELECT DISTINCT p.TABLE_ID FROM md_constraints c JOIN md_constraints p ON p.OWNER = c.R_OWNER "
             "AND "
             "p.CONSTRAINT_NAME = c.R_CONSTRAINT_NAME WHERE c.TABLE_ID = ?1 AND p.TABLE_ID <> ?1",
             tableId, parents, err))
        return false;
    for (const auto& [owner, name] : foreign)
        if (!deleteConstraintRows(run.db, owner, name, err)) return false;
    std::vector<std::pair<std::string, std::string>> own;
    if (!names(run, "SELECT OWNER, CONSTRAINT_NAME FROM md_constraints WHERE TABLE_ID = ?1", tableId, own,
               err))
        return false;
    for (const auto& [owner, name] : own)
        if (!deleteConstraintRows(run.db, owner, name, err)) return false;
    std::vector<std::int64_t> dependents;
    if (!ids(run, "SELECT OBJECT_ID FROM md_indexes WHERE TABLE_ID = ?1", tableId, dependents, err) ||
        !ids(run, "SELECT OBJECT_ID FROM md_triggers WHERE TABLE_ID = ?1", tableId, dependents, err) ||
        !ids(run, "SELECT SEQUENCE_ID FROM md_identity WHERE TABLE_ID = ?1", tableId, dependents, err))
        return false;
    std::vector<std::int64_t> overflow;
    if (!ids(run, "SELECT OVERFLOW_ID FROM md_iot WHERE OBJECT_ID = ?1 AND OVERFLOW_ID IS NOT NULL", tableId,
             overflow, err))
        return false;
    for (std::int64_t id : overflow)
        if (!run.removeObjectRows(id, err) ||
            !execSql(run.db, "DROP TABLE IF EXISTS \"T" + std::to_string(id) + "\"", err))
            return false;
    for (std::int64_t id : dependents)
        if (!run.removeObjectRows(id, err)) return false;
    // The triggers of the tables linked to it name it; this connection's go before the table.
    linked.insert(children.begin(), children.end());
    linked.insert(parents.begin(), parents.end());
    linked.insert(tableId);  // the checks of its own foreign keys, kept apart from it
    for (std::int64_t t : linked)
        if (!forgetTriggers(run, t, err)) return false;
    if (!run.removeObjectRows(tableId, err)) return false;
    return execSql(run.db, "DROP TABLE IF EXISTS \"T" + std::to_string(tableId) + "\"", err);
}

namespace {

class Drop final : public DdlAction, DropRecord {
  public:
    explicit Drop(DropRecord r) : DropRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (what == "PUBLIC SYNONYM") {
            if (!run.requireDba(err)) return false;
            owner = "PUBLIC";
        } else if (!run.targetSchema(owner, err)) {
            if (err.code == 1918 && what != "TABLE") err = missing();
            return false;
        }
        int space = what == "INDEX"          ? kIndexSpace
                    : what == "TRIGGER"      ? kTriggerSpace
                    : what == "PACKAGE BODY" ? kBodySpace
                                             : kTableSpace;
        std::string type = what == "PUBLIC SYNONYM" ? "SYNONYM" : what;
        ObjectHit hit;
        if (!run.findObject(owner, name, space, hit, err)) return false;
        if (!hit.id || hit.type != type) {
            err = missing();
            return false;
        }
        if (what == "TABLE") {
            // The overflow table of an index-organized table goes only with that table.
            std::vector<std::int64_t> owners;
            if (!ids(run, "SELECT OBJECT_ID FROM md_iot WHERE OVERFLOW_ID = ?1", hit.id, owners, err))
                return false;
            if (!owners.empty()) {
                err = oraError(25191);
                return false;
            }
            return dropTable(run, hit.id, cascade, err) && revalidateViews(run, false, err);
        }
        if (what == "SEQUENCE") {
            bool identity = false;
            if (!isIdentitySequence(run, hit.id, identity, err)) return false;
            if (identity) {
                err = oraError(32794, "cannot drop a system-generated sequence");
                return false;
            }
        }
        if (what == "INDEX") {
            SqliteStmt q;
            if (!q.prepare(run.db,
                           "SELECT 1 FROM md_constraints WHERE INDEX_OWNER = ?1 AND INDEX_NAME = ?2 AND "
                           "CONSTRAINT_TYPE IN ('P', 'U')",
                           err))
                return false;
            q.bind(1, owner);
            q.bind(2, name);
            if (q.step(err)) {
                err = oraError(2429, "cannot drop index used for enforcement of unique/primary key");
                return false;
            }
            if (err) return false;
            SqliteStmt t;
            if (!t.prepare(run.db, "SELECT TABLE_ID FROM md_indexes WHERE OBJECT_ID = ?1", err)) return false;
            t.bind(1, hit.id);
            std::int64_t tableId = t.step(err) ? t.int64(0) : 0;
            t.reset();
            return !err && dropIndex(run, hit.id, err) && (!tableId || forgetTriggers(run, tableId, err));
        }
        if (what == "VIEW") {
            if (!deleteTableConstraintRows(run.db, hit.id, err)) return false;
        }
        // This session's CURRVAL goes with the sequence: a new one of the name starts undefined.
        if (what == "SEQUENCE") run.ctx.currval.erase(owner + "." + name);
        if (what == "PACKAGE") {
            ObjectHit body;
            if (!run.findObject(owner, name, kBodySpace, body, err)) return false;
            if (body.id && !run.removeObjectRows(body.id, err)) return false;
        }
        if (!run.removeObjectRows(hit.id, err)) return false;
        bool viewsMayChange = what == "VIEW" || what == "SYNONYM" || what == "PUBLIC SYNONYM";
        return !viewsMayChange || revalidateViews(run, false, err);
    }

  private:
    OraError missing() const {
        if (what == "TABLE" || what == "VIEW") return oraError(942);
        if (what == "INDEX") return oraError(1418);
        if (what == "SEQUENCE") return oraError(2289);
        if (what == "SYNONYM") return oraError(1434, "private synonym to be dropped does not exist");
        if (what == "PUBLIC SYNONYM") return oraError(1432, "public synonym to be dropped does not exist");
        if (what == "TRIGGER") return oraError(4080, "trigger '" + name + "' does not exist");
        return oraError(4043, "object " + name + " does not exist");
    }
};

class Truncate final : public DdlAction, TruncateRecord {
  public:
    explicit Truncate(TruncateRecord r) : TruncateRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err)) return false;
        ObjectHit hit;
        if (!run.findObject(owner, name, kTableSpace, hit, err)) return false;
        if (!hit.id || hit.type != "TABLE") {
            err = oraError(942);
            return false;
        }
        SqliteStmt q;
        if (!q.prepare(
                run.db,
                "SELECT 1 FROM md_constraints c JOIN md_constraints p ON p.OWNER = c.R_OWNER AND "
                "p.CONSTRAINT_NAME = c.R_CONSTRAINT_NAME WHERE p.TABLE_ID = ?1 AND c.TABLE_ID <> ?1 AND "
                "c.STATUS = 'ENABLED'",
                err))
            return false;
        q.bind(1, hit.id);
        if (q.step(err)) {
            err = oraError(2266, "unique/primary keys in table referenced by enabled foreign keys");
            return false;
        }
        if (err) return false;
        // The AUTOINCREMENT counter stays: ROWIDs of removed rows are never given again.
        EnforcementCheck enforced(run.ctx);
        return enforced.ensure({hit.id}, err) && execSql(run.db, "DELETE FROM \"T" + std::to_string(hit.id) + "\"", err) &&
               run.touch(hit.id, err);
    }
};

class Rename final : public DdlAction, RenameRecord {
  public:
    explicit Rename(RenameRecord r) : RenameRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        std::string owner = run.ctx.user;
        ObjectHit hit;
        if (!run.findObject(owner, from, kTableSpace, hit, err)) return false;
        if (!hit.id ||
            (hit.type != "TABLE" && hit.type != "VIEW" && hit.type != "SEQUENCE" && hit.type != "SYNONYM")) {
            err = oraError(4043, "object " + from + " does not exist");
            return false;
        }
        return run.renameObject(owner, hit.id, to, kTableSpace, err) && run.touch(hit.id, err) &&
               revalidateViews(run, false, err);
    }
};

}  // namespace

DdlActionPtr makeAction(DropRecord record) { return std::make_unique<Drop>(std::move(record)); }
DdlActionPtr makeAction(TruncateRecord record) { return std::make_unique<Truncate>(std::move(record)); }
DdlActionPtr makeAction(RenameRecord record) { return std::make_unique<Rename>(std::move(record)); }

}  // namespace localdb
