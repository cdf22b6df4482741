// SQLite tables, indexes and triggers that enforce a table's metadata.
#include "localdb/ddl/enforcement.h"

#include <sqlite3.h>


#include "base/sql_text.h"
#include "localdb/catalog/metadata_reader.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/ddl/constraints.h"
#include "localdb/ddl/enforcement_cache.h"

namespace localdb {

namespace {

std::string col(int id) { return "\"C" + std::to_string(id) + "\""; }
std::string tab(std::int64_t id) { return "\"T" + std::to_string(id) + "\""; }

std::string raise(int code, const std::string& text) {
    char head[16];
    std::snprintf(head, sizeof head, "ORA-%05d: ", code);
    return "RAISE(ABORT, " + ruko::sqlLiteral(head + text) + ")";
}

struct ForeignKey {
    std::int64_t id = 0;  // the constraint's row in md_constraints
    std::string owner, name, deleteRule;
    std::int64_t childTable = 0, parentTable = 0;
    std::vector<int> childColumns, parentColumns;  // pairwise
};

// Enabled foreign keys whose child (`asChild`) or parent table is `tableId`.
bool foreignKeys(DdlRun& run, std::int64_t tableId, bool asChild, std::vector<ForeignKey>& out,
                 OraError& err) {
    SqliteStmt q;
    std::string sql =
        "SELECT c.OWNER, c.CONSTRAINT_NAME, c.DELETE_RULE, c.TABLE_ID, p.TABLE_ID, p.OWNER, "
        "p.CONSTRAINT_NAME, c.rowid "
        "FROM md_constraints c JOIN md_constraints p ON p.OWNER = c.R_OWNER AND p.CONSTRAINT_NAME = "
        "c.R_CONSTRAINT_NAME WHERE c.CONSTRAINT_TYPE = 'R' AND c.STATUS = 'ENABLED' AND ";
    sql += asChild ? "c.TABLE_ID = ?1" : "p.TABLE_ID = ?1";
    sql += " ORDER BY c.rowid";
    if (!q.prepare(run.db, sql, err)) return false;
    q.bind(1, tableId);
    std::vector<std::pair<ForeignKey, std::pair<std::string, std::string>>> rows;
    while (q.step(err)) {
        ForeignKey fk;
        fk.owner = q.text(0);
        fk.name = q.text(1);
        fk.deleteRule = q.text(2);
        fk.childTable = q.int64(3);
        fk.parentTable = q.int64(4);
        fk.id = q.int64(7);
        rows.push_back({std::move(fk), {q.text(5), q.text(6)}});
    }
    if (err) return false;
    for (auto& [fk, key] : rows) {
        if (!keyColumns(run, fk.owner, fk.name, fk.childColumns, err) ||
            !keyColumns(run, key.first, key.second, fk.parentColumns, err))
            return false;
        if (fk.childColumns.size() != fk.parentColumns.size()) continue;
        out.push_back(std::move(fk));
    }
    return true;
}

std::string violated(const ForeignKey& fk, bool parentFound) {
    return "integrity constraint (" + fk.owner + "." + fk.name + ") violated - " +
           (parentFound ? "child record found" : "parent key not found");
}

// WHEN clause: a child row (alias NEW) whose key is complete and has no parent.
std::string orphan(const ForeignKey& fk) {
    std::string complete, match;
    for (std::size_t i = 0; i < fk.childColumns.size(); ++i) {
        complete += "NEW." + col(fk.childColumns[i]) + " IS NOT NULL AND ";
        match +=
            std::string(i ? " AND " : "") + col(fk.parentColumns[i]) + " = NEW." + col(fk.childColumns[i]);
    }
    return complete + "NOT EXISTS (SELECT 1 FROM " + tab(fk.parentTable) + " WHERE " + match + ")";
}

// Rows of the child table that reference OLD's key.
std::string childMatch(const ForeignKey& fk) {
    std::string match;
    for (std::size_t i = 0; i < fk.childColumns.size(); ++i)
        match +=
            std::string(i ? " AND " : "") + col(fk.childColumns[i]) + " = OLD." + col(fk.parentColumns[i]);
    return match;
}

std::string changed(const std::vector<int>& columns) {
    std::string out = "(";
    for (std::size_t i = 0; i < columns.size(); ++i)
        out += std::string(i ? " OR " : "") + "NEW." + col(columns[i]) + " IS NOT OLD." + col(columns[i]);
    return out + ")";
}

// A foreign key within one table is checked at the end of the statement, as Oracle does, so
// that one statement may delete a whole tree or insert children before their parents: the
// table's row triggers note the rows to check in the connection's temp.md_fk_pending, and the
// statement's end deletes those notes, whose delete triggers (named T<table>_fk<constraint>_o
// and _c, listed in temp.ruko_enforced_checks) raise the error.
// Only keys of up to kPendingKeys columns are checked so; longer ones row by row.
constexpr std::size_t kPendingKeys = 8;

bool checkedAtEnd(const ForeignKey& fk) {
    return fk.childTable == fk.parentTable && fk.parentColumns.size() <= kPendingKeys;
}

}  // namespace

bool dropTempTriggers(DdlRun& run, std::int64_t tableId, OraError& err) {
    std::string t = "T" + std::to_string(tableId);
    std::vector<std::string> pending;
    {
        SqliteStmt q;
        if (!q.prepare(run.db, "SELECT NAME FROM temp.ruko_enforced_checks WHERE TABLE_ID = ?1", err)) return false;
        q.bind(1, tableId);
        while (q.step(err)) pending.push_back(q.text(0));
        if (err) return false;
        if (!pending.empty() &&
            !execSql(run.db, "DELETE FROM temp.ruko_enforced_checks WHERE TABLE_ID = " + std::to_string(tableId),
                     err))
            return false;
    }
    std::string sql;
    for (const char* suffix : {"_bi", "_bu", "_bd", "_ad", "_ai", "_au"})
        sql += "DROP TRIGGER IF EXISTS temp.\"" + t + suffix + "\"; ";
    for (const std::string& name : pending) sql += "DROP TRIGGER IF EXISTS temp.\"" + name + "\"; ";
    return execSql(run.db, sql, err);
}

namespace {

// The note of a child row (alias NEW) that has no parent now; its parent may still come.
std::string noteOrphan(const ForeignKey& fk, const std::string& when) {
    return "INSERT INTO md_fk_pending (CHECK_ID, K1) SELECT " + std::to_string(fk.id * 2) +
           ", NEW.\"RID\" WHERE " + when;
}

// The note of a parent key (alias OLD) gone while children refer to it; they may still go.
std::string noteParent(const ForeignKey& fk, const std::string& when) {
    std::string columns, values;
    for (std::size_t i = 0; i < fk.parentColumns.size(); ++i) {
        columns += ", K" + std::to_string(i + 1);
        values += ", OLD." + col(fk.parentColumns[i]);
    }
    return "INSERT INTO md_fk_pending (CHECK_ID" + columns + ") SELECT " + std::to_string(fk.id * 2 + 1) +
           values + " WHERE " + when + " AND EXISTS (SELECT 1 FROM " + tab(fk.childTable) + " WHERE " +
           childMatch(fk) + ")";
}

// The checks run when the notes are deleted at the statement's end.
bool endOfStatementChecks(DdlRun& run, const ForeignKey& fk, OraError& err) {
    const std::string name = "T" + std::to_string(fk.childTable) + "_fk" + std::to_string(fk.id);
    const std::string head = "CREATE TEMP TRIGGER \"" + name;
    std::string orphanCheck = orphan(fk);
    for (std::size_t at = 0; (at = orphanCheck.find("NEW.", at)) != std::string::npos;)
        orphanCheck.replace(at, 4, "c.");
    std::string children;
    for (std::size_t i = 0; i < fk.childColumns.size(); ++i)
        children +=
            std::string(i ? " AND " : "") + col(fk.childColumns[i]) + " = OLD.K" + std::to_string(i + 1);
    const std::string table = std::to_string(fk.childTable);
    return execSql(run.db,
                   "INSERT INTO temp.ruko_enforced_checks VALUES ('" + name + "_o', " + table + "), ('" + name +
                       "_c', " + table + ")",
                   err) &&
           execSql(run.db,
                   "CREATE TEMP TABLE IF NOT EXISTS md_fk_pending (CHECK_ID INTEGER NOT NULL, K1, K2, K3, K4, "
                   "K5, K6, K7, K8); " +
                       head + "_o\" BEFORE DELETE ON temp.md_fk_pending FOR EACH ROW WHEN OLD.CHECK_ID = " +
                       std::to_string(fk.id * 2) + " BEGIN SELECT " + raise(2291, violated(fk, false)) + " FROM " +
                       tab(fk.childTable) + " c WHERE c.\"RID\" = OLD.K1 AND " + orphanCheck + "; END; " + head +
                       "_c\" BEFORE DELETE ON temp.md_fk_pending FOR EACH ROW WHEN OLD.CHECK_ID = " +
                       std::to_string(fk.id * 2 + 1) + " BEGIN SELECT " + raise(2292, violated(fk, true)) +
                       " WHERE EXISTS (SELECT 1 FROM " + tab(fk.childTable) + " WHERE " + children + "); END",
                   err);
}

bool trigger(DdlRun& run, std::int64_t tableId, const char* suffix, const char* timing,
             const std::vector<std::string>& cases, const std::vector<std::string>& actions, OraError& err) {
    if (cases.empty() && actions.empty()) return true;
    std::string sql = "CREATE TEMP TRIGGER \"T" + std::to_string(tableId) + suffix + "\" " + timing +
                      " ON main." + tab(tableId) + " FOR EACH ROW BEGIN ";
    if (!cases.empty()) {
        sql += "SELECT CASE";
        for (const std::string& c : cases) sql += " WHEN " + c;
        sql += " END; ";
    }
    for (const std::string& a : actions) sql += a + "; ";
    sql += "END";
    return execSql(run.db, sql, err);
}

}  // namespace

bool createDataTable(DdlRun& run, const TableDef& table, OraError& err) {
    std::string sql = "CREATE TABLE " + tab(table.objectId) +
                      (table.indexOrganized ? " (\"RID\" INTEGER NOT NULL UNIQUE"
                                            : " (\"RID\" INTEGER PRIMARY KEY AUTOINCREMENT");
    for (const ColumnDef& c : table.columns) sql += ", " + col(c.id) + (c.nullable ? "" : " NOT NULL");
    if (table.indexOrganized) {
        std::string key;
        for (int id : table.organizationKey) key += (key.empty() ? "" : ", ") + col(id);
        sql += ", PRIMARY KEY (" + key + ")) WITHOUT ROWID";
    } else {
        sql += ")";
    }
    return execSql(run.db, sql, err);
}

bool createSqliteIndex(DdlRun& run, std::int64_t indexId, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(run.db, "SELECT TABLE_ID, UNIQUENESS FROM md_indexes WHERE OBJECT_ID = ?1", err))
        return false;
    q.bind(1, indexId);
    if (!q.step(err)) return !err;
    std::int64_t tableId = q.int64(0);
    bool unique = q.text(1) == "UNIQUE";
    q.reset();
    SqliteStmt c;
    if (!c.prepare(
            run.db,
            "SELECT COLUMN_ID, DESCEND FROM md_ind_columns WHERE INDEX_ID = ?1 ORDER BY COLUMN_POSITION",
            err))
        return false;
    c.bind(1, indexId);
    std::string list;
    while (c.step(err))
        list += (list.empty() ? "" : ", ") + col(c.integer(0)) + (c.text(1) == "DESC" ? " DESC" : "");
    if (err) return false;
    return execSql(run.db,
                   std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX \"I" +
                       std::to_string(indexId) + "\" ON " + tab(tableId) + " (" + list + ")",
                   err);
}

bool makeTempTriggers(DdlRun& run, std::int64_t tableId, OraError& err) {
    if (!dropTempTriggers(run, tableId, err)) return false;
    std::vector<std::string> insertCases, updateCases, deleteCases, deleteActions, insertNotes, updateNotes;

    SqliteStmt checks;
    if (!checks.prepare(
            run.db,
            "SELECT OWNER, CONSTRAINT_NAME, SQLITE_CONDITION FROM md_constraints WHERE TABLE_ID = ?1 "
            "AND CONSTRAINT_TYPE = 'C' AND NOT_NULL_COLUMN IS NULL AND STATUS = 'ENABLED' "
            "AND SQLITE_CONDITION IS NOT NULL ORDER BY rowid",
            err))
        return false;
    checks.bind(1, tableId);
    while (checks.step(err)) {
        std::string when =
            "(" + checks.text(2) + ") = 0 THEN " +
            raise(2290, "check constraint (" + checks.text(0) + "." + checks.text(1) + ") violated");
        insertCases.push_back(when);
        updateCases.push_back(when);
    }
    if (err) return false;

    // Oracle's unique keys treat a partly NULL key as a value (only an all-NULL key is exempt);
    // SQLite's unique indexes exempt any key with a NULL, so those keys are checked here.
    SqliteStmt keys;
    if (!keys.prepare(
            run.db,
            "SELECT i.OBJECT_ID, coalesce(c.OWNER, o.OWNER), coalesce(c.CONSTRAINT_NAME, o.OBJECT_NAME), "
            "(SELECT group_concat(COLUMN_ID) FROM (SELECT ic.COLUMN_ID FROM md_ind_columns ic WHERE "
            "ic.INDEX_ID = i.OBJECT_ID ORDER BY ic.COLUMN_POSITION)) FROM md_indexes i JOIN md_objects o ON "
            "o.OBJECT_ID = i.OBJECT_ID LEFT JOIN md_constraints c ON c.INDEX_OWNER = o.OWNER AND "
            "c.INDEX_NAME = o.OBJECT_NAME AND c.CONSTRAINT_TYPE IN ('P', 'U') WHERE i.TABLE_ID = ?1 AND "
            "i.UNIQUENESS = 'UNIQUE' AND (SELECT count(*) FROM md_ind_columns ic WHERE ic.INDEX_ID = "
            "i.OBJECT_ID) > 1 ORDER BY i.OBJECT_ID",
            err))
        return false;
    keys.bind(1, tableId);
    while (keys.step(err)) {
        std::vector<int> cols;
        std::string list = keys.text(3);
        for (std::size_t at = 0; at < list.size();) {
            std::size_t comma = list.find(',', at);
            if (comma == std::string::npos) comma = list.size();
            cols.push_back(std::stoi(list.substr(at, comma - at)));
            at = comma + 1;
        }
        std::string someNull, allNull, same;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            std::string c = "NEW." + col(cols[i]);
            someNull += std::string(i ? " OR " : "") + c + " IS NULL";
            allNull += std::string(i ? " AND " : "") + c + " IS NULL";
            same += std::string(i ? " AND " : "") + col(cols[i]) + " IS " + c;
        }
        std::string then =
            " THEN " + raise(1, "unique constraint (" + keys.text(1) + "." + keys.text(2) + ") violated");
        std::string head = "(" + someNull + ") AND NOT (" + allNull + ") AND EXISTS (SELECT 1 FROM " +
                           tab(tableId) + " WHERE " + same;
        insertCases.push_back(head + ")" + then);
        updateCases.push_back(head + " AND \"RID\" <> OLD.\"RID\")" + then);
    }
    if (err) return false;

    std::vector<ForeignKey> asChild, asParent;
    if (!foreignKeys(run, tableId, true, asChild, err) || !foreignKeys(run, tableId, false, asParent, err))
        return false;
    for (const ForeignKey& fk : asChild) {
        if (checkedAtEnd(fk)) {
            if (!endOfStatementChecks(run, fk, err)) return false;
            insertNotes.push_back(noteOrphan(fk, orphan(fk)));
            updateNotes.push_back(noteOrphan(fk, changed(fk.childColumns) + " AND " + orphan(fk)));
            continue;
        }
        std::string then = " THEN " + raise(2291, violated(fk, false));
        insertCases.push_back(orphan(fk) + then);
        updateCases.push_back(changed(fk.childColumns) + " AND " + orphan(fk) + then);
    }
    for (const ForeignKey& fk : asParent) {
        std::string children =
            "EXISTS (SELECT 1 FROM " + tab(fk.childTable) + " WHERE " + childMatch(fk) + ")";
        std::string then = " THEN " + raise(2292, violated(fk, true));
        const bool atEnd = checkedAtEnd(fk);
        if (atEnd)
            updateNotes.push_back(noteParent(fk, changed(fk.parentColumns)));
        else
            updateCases.push_back(changed(fk.parentColumns) + " AND " + children + then);
        if (fk.deleteRule == "CASCADE") {
            deleteActions.push_back("DELETE FROM " + tab(fk.childTable) + " WHERE " + childMatch(fk));
        } else if (fk.deleteRule == "SET NULL") {
            std::string set;
            for (std::size_t i = 0; i < fk.childColumns.size(); ++i)
                set += std::string(i ? ", " : "") + col(fk.childColumns[i]) + " = NULL";
            deleteActions.push_back("UPDATE " + tab(fk.childTable) + " SET " + set + " WHERE " +
                                    childMatch(fk));
        } else if (atEnd) {
            deleteActions.push_back(noteParent(fk, "1"));
        } else {
            deleteCases.push_back(children + then);
        }
    }
    return trigger(run, tableId, "_bi", "BEFORE INSERT", insertCases, {}, err) &&
           trigger(run, tableId, "_bu", "BEFORE UPDATE", updateCases, {}, err) &&
           trigger(run, tableId, "_bd", "BEFORE DELETE", deleteCases, {}, err) &&
           trigger(run, tableId, "_ad", "AFTER DELETE", {}, deleteActions, err) &&
           trigger(run, tableId, "_ai", "AFTER INSERT", {}, insertNotes, err) &&
           trigger(run, tableId, "_au", "AFTER UPDATE", {}, updateNotes, err);
}

bool rebuildDataTable(DdlRun& run, std::int64_t tableId, OraError& err) {
    TableDef table;
    if (!readTableDef(run.db, tableId, table, err)) return !err;
    std::string t = tab(tableId), name = "T" + std::to_string(tableId);
    std::string cols = "\"RID\"";
    for (const ColumnDef& c : table.columns) cols += ", " + col(c.id);
    std::int64_t seq = 0;
    {
        SqliteStmt q;
        if (!q.prepare(run.db, "SELECT seq FROM sqlite_sequence WHERE name = ?1", err)) return false;
        q.bind(1, name);
        if (q.step(err)) seq = q.int64(0);
        if (err) return false;
    }
    // The rows wait in a TEMP table while "T<N>" is made again: SQLite's ALTER TABLE RENAME would
    // parse and check every table, index and trigger of the schema, whose size grows with the
    // catalog. Dropping "T<N>" drops its indexes and triggers, made again below; the triggers
    // of other tables name "T<N>" and find the new table under the same name.
    // The copy back checks the new NOT NULL columns; the caller has checked them with Oracle's
    // error.
    const std::string held = "temp.\"" + name + "_rebuild\"";
    if (!forgetTriggers(run, tableId, err)) return false;
    if (!execSql(run.db,
                 "CREATE TABLE " + held + " AS SELECT " + cols + " FROM " + t + "; DROP TABLE " + t, err))
        return false;
    if (!createDataTable(run, table, err)) return false;
    if (!execSql(run.db,
                 "INSERT INTO " + t + " (" + cols + ") SELECT " + cols + " FROM " + held + "; DROP TABLE " + held,
                 err))
        return false;
    SqliteStmt upd;
    if (!upd.prepare(run.db, "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1", err))
        return false;
    upd.bind(1, name);
    upd.bind(2, seq);
    if (!upd.run(err)) return false;
    SqliteStmt idx;
    if (!idx.prepare(run.db, "SELECT OBJECT_ID FROM md_indexes WHERE TABLE_ID = ?1", err)) return false;
    idx.bind(1, tableId);
    std::vector<std::int64_t> ids;
    while (idx.step(err)) ids.push_back(idx.int64(0));
    if (err) return false;
    for (std::int64_t id : ids)
        if (!createSqliteIndex(run, id, err)) return false;
    return forgetTriggersAround(run, tableId, err);
}

}  // namespace localdb
