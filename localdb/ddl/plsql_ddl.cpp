// CREATE [OR REPLACE] PROCEDURE, FUNCTION, PACKAGE [BODY] and TRIGGER: stored with their source
// as ALL_SOURCE and ALL_TRIGGERS show it, never compiled or run.
#include <sqlite3.h>

#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/session/session_context.h"

namespace localdb {

namespace {

bool writeSource(DdlRun& run, std::int64_t id, const std::string& source, OraError& err) {
    SqliteStmt del;
    if (!del.prepare(run.db, "DELETE FROM md_source WHERE OBJECT_ID = ?1", err)) return false;
    del.bind(1, id);
    if (!del.run(err)) return false;
    SqliteStmt ins;
    if (!ins.prepare(run.db, "INSERT INTO md_source (OBJECT_ID, LINE, TEXT) VALUES (?1, ?2, ?3)", err))
        return false;
    int line = 0;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t nl = source.find('\n', start);
        std::size_t end = nl == std::string::npos ? source.size() : nl + 1;
        ins.reset();
        ins.bind(1, id);
        ins.bind(2, ++line);
        ins.bind(3, std::string_view(source).substr(start, end - start));
        if (!ins.run(err)) return false;
        start = end;
    }
    return true;
}

class CreatePlsql final : public DdlAction, CreatePlsqlRecord {
  public:
    explicit CreatePlsql(CreatePlsqlRecord r) : CreatePlsqlRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err)) return false;
        int space = kind == "PACKAGE BODY" ? kBodySpace : isTrigger ? kTriggerSpace : kTableSpace;
        std::int64_t tableId = 0;
        if (isTrigger) {
            if (trigger.tableOwner.empty()) trigger.tableOwner = owner;
            if (!run.targetSchema(trigger.tableOwner, err)) return false;
            ObjectHit table;
            if (!run.findObject(trigger.tableOwner, trigger.tableName, kTableSpace, table, err)) return false;
            if (!table.id || (table.type != "TABLE" && table.type != "VIEW")) {
                err = oraError(942);
                return false;
            }
            tableId = table.id;
        }
        ObjectHit hit;
        if (!run.findObject(owner, name, space, hit, err)) return false;
        std::int64_t id = hit.id;
        if (id && (!replace || hit.type != kind)) {
            if (isTrigger && !replace)
                err = oraError(4081, "trigger '" + name + "' already exists");
            else
                err = oraError(955);
            return false;
        }
        if (id) {
            if (!run.touch(id, err)) return false;
        } else if (!run.addObject(owner, name, kind, space, false, id, err)) {
            return false;
        }
        if (!writeSource(run, id, source, err)) return false;
        if (kind == "PACKAGE BODY") {
            // A body without its specification does not compile: stored, and INVALID.
            ObjectHit spec;
            if (!run.findObject(owner, name, kTableSpace, spec, err)) return false;
            SqliteStmt st;
            if (!st.prepare(run.db, "UPDATE md_objects SET STATUS = ?2 WHERE OBJECT_ID = ?1", err))
                return false;
            st.bind(1, id);
            st.bind(2, spec.id && spec.type == "PACKAGE" ? "VALID" : "INVALID");
            if (!st.run(err)) return false;
        }
        if (!isTrigger) return true;
        SqliteStmt q;
        if (!q.prepare(
                run.db,
                "INSERT OR REPLACE INTO md_triggers (OBJECT_ID, TABLE_ID, TRIGGER_TYPE, TRIGGERING_EVENT, "
                "BASE_OBJECT_TYPE, REFERENCING_NAMES, WHEN_CLAUSE, DESCRIPTION, TRIGGER_BODY) "
                "VALUES (?1, ?2, ?3, ?4, 'TABLE', ?5, ?6, ?7, ?8)",
                err))
            return false;
        q.bind(1, id);
        q.bind(2, tableId);
        q.bind(3, trigger.type);
        q.bind(4, trigger.event);
        q.bind(5, trigger.referencing);
        q.bindOrNull(6, trigger.whenClause);
        q.bind(7, trigger.description);
        q.bind(8, trigger.body);
        return q.run(err);
    }
};

}  // namespace

DdlActionPtr makeAction(CreatePlsqlRecord record) { return std::make_unique<CreatePlsql>(std::move(record)); }

}  // namespace localdb
