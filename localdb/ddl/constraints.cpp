// Constraints of tables: adding them (with the checks of names, keys and existing rows),
// enabling, disabling and dropping them, and the NOT NULL state they give columns.
#include "localdb/ddl/constraints.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/metadata_reader.h"
#include "localdb/catalog/privileges.h"
#include "localdb/catalog/metadata_writer.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/ddl/columns.h"
#include "localdb/ddl/enforcement.h"
#include "localdb/execution/session_context.h"
#include "localdb/ddl/indexes.h"
#include "localdb/translate/expression_api.h"

namespace localdb {

namespace {

bool sameColumns(std::vector<int> a, std::vector<int> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

struct KeyRow {
    std::string name;
    char type;
    std::vector<int> columns;
};

bool tableKeys(DdlRun& run, std::int64_t tableId, char type, std::vector<KeyRow>& out, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(
            run.db,
            "SELECT OWNER, CONSTRAINT_NAME, CONSTRAINT_TYPE FROM md_constraints WHERE TABLE_ID = ?1 "
            "AND (CONSTRAINT_TYPE = ?2 OR (?2 = 'K' AND CONSTRAINT_TYPE IN ('P', 'U'))) ORDER BY rowid",
            err))
        return false;
    q.bind(1, tableId);
    q.bind(2, std::string(1, type));
    std::vector<std::pair<std::string, KeyRow>> rows;
    while (q.step(err)) rows.push_back({q.text(0), KeyRow{q.text(1), q.text(2)[0], {}}});
    if (err) return false;
    for (auto& [owner, row] : rows) {
        if (!keyColumns(run, owner, row.name, row.columns, err)) return false;
        out.push_back(std::move(row));
    }
    return true;
}

bool tableHasRows(DdlRun& run, const TableDef& table, bool& any, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(run.db, "SELECT 1 FROM \"" + table.sqliteName() + "\" LIMIT 1", err)) return false;
    any = q.step(err);
    return !err;
}

bool anyRow(DdlRun& run, const std::string& sql, bool& found, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(run.db, sql, err)) return false;
    found = q.step(err);
    return !err;
}

bool setNotNull(DdlRun& run, TableDef& table, int columnId, OraError& err) {
    for (ColumnDef& c : table.columns)
        if (c.id == columnId) c.nullable = false;
    return setColumnNullable(run.db, table.objectId, columnId, false, err);
}

}  // namespace

bool keyColumns(DdlRun& run, const std::string& owner, const std::string& name, std::vector<int>& out,
                OraError& err) {
    SqliteStmt q;
    if (!q.prepare(run.db,
                   "SELECT COLUMN_ID FROM md_cons_columns WHERE OWNER = ?1 AND CONSTRAINT_NAME = ?2 "
                   "ORDER BY POSITION, COLUMN_ID",
                   err))
        return false;
    q.bind(1, owner);
    q.bind(2, name);
    out.clear();
    while (q.step(err)) out.push_back(q.integer(0));
    return !err;
}

bool addConstraint(DdlRun& run, TableDef& table, ConstraintSpec& spec, bool newTable, bool& nullability,
                   OraError& err) {
    const std::string& owner = table.owner;
    bool generated = spec.name.empty();
    if (generated) {
        if (!run.systemConstraintName(spec.name, err)) return false;
    } else {
        bool exists = false;
        if (!run.constraintExists(owner, spec.name, exists, err)) return false;
        if (exists) {
            err = oraError(2264, spec.offset);
            return false;
        }
    }
    std::string fullName = owner + "." + spec.name;

    std::vector<int> columnIds;
    for (const std::string& n : spec.columns) {
        const ColumnDef* c = columnOrError(table, n, spec.offset, err);
        if (!c) return false;
        if (std::find(columnIds.begin(), columnIds.end(), c->id) != columnIds.end()) {
            err = oraError(957, spec.offset);
            return false;
        }
        columnIds.push_back(c->id);
    }

    bool hasRows = false;
    if (!newTable && !tableHasRows(run, table, hasRows, err)) return false;

    std::string searchCondition, sqliteCondition, rOwner, rName, deleteRule, indexName;
    int notNullColumn = 0;
    bool positions = true;
    const std::string data = "\"" + table.sqliteName() + "\"";
    char type = spec.type == 'N' ? 'C' : spec.type;

    if (spec.type == 'N') {
        const ColumnDef* c = table.findColumn(spec.columns[0]);
        searchCondition = quotedName(c->name) + " IS NOT NULL";
        notNullColumn = c->id;
        positions = false;
        if (!spec.disabled) {
            if (hasRows) {
                bool found = false;
                if (!anyRow(run, "SELECT 1 FROM " + data + " WHERE \"" + c->sqliteName() + "\" IS NULL",
                            found, err))
                    return false;
                if (found) {
                    err = oraError(2296, "cannot enable (" + fullName + ") - null values found");
                    return false;
                }
            }
            if (c->nullable) nullability = true;
            if (!setNotNull(run, table, c->id, err)) return false;
        }
    } else if (spec.type == 'C') {
        searchCondition = spec.check;
        positions = false;
        TranslatedTableExpression out;
        if (!translateTableExpression(run.ctx, table, spec.check, TableExpressionKind::Condition, "NEW.", out,
                                      err)) {
            if (err.offset >= 0) err.offset += spec.checkOffset;
            return false;
        }
        sqliteCondition = out.sqlite;
        columnIds = out.columnIds;
        if (hasRows && !spec.disabled) {
            bool found = false;
            if (!anyRow(run, "SELECT 1 FROM " + data + " AS NEW WHERE (" + sqliteCondition + ") = 0 LIMIT 1",
                        found, err))
                return false;
            if (found) {
                err = oraError(2293, "cannot validate (" + fullName + ") - check constraint violated");
                return false;
            }
        }
    } else if (spec.type == 'P' || spec.type == 'U') {
        std::vector<KeyRow> keys;
        if (!tableKeys(run, table.objectId, 'K', keys, err)) return false;
        for (const KeyRow& k : keys) {
            if (spec.type == 'P' && k.type == 'P') {
                err = oraError(2260, "table can have only one primary key", spec.offset);
                return false;
            }
            if (sameColumns(k.columns, columnIds)) {
                err = oraError(2261, "such unique or primary key already exists in the table", spec.offset);
                return false;
            }
        }
        for (int id : columnIds)
            for (const ColumnDef& c : table.columns)
                if (c.id == id && (c.typeCode == kOraLong || c.typeCode == kOraLongRaw)) {
                    err = oraError(2269, "key column cannot be of LONG datatype", spec.offset);
                    return false;
                } else if (c.id == id && c.typeCode == kOraTimestampTz) {
                    err = oraError(2329, "column of datatype TIME/TIMESTAMP WITH TIME ZONE cannot be unique or a "
                                         "primary key",
                                   spec.offset);
                    return false;
                }
        if (spec.type == 'P' && !spec.disabled) {
            for (int id : columnIds) {
                const ColumnDef* c = nullptr;
                for (const ColumnDef& col : table.columns)
                    if (col.id == id) c = &col;
                if (hasRows) {
                    bool found = false;
                    if (!anyRow(run, "SELECT 1 FROM " + data + " WHERE \"" + c->sqliteName() + "\" IS NULL",
                                found, err))
                        return false;
                    if (found) {
                        err = oraError(1449, "column contains NULL values; cannot alter to NOT NULL");
                        return false;
                    }
                }
                if (c->nullable) nullability = true;
                if (!setNotNull(run, table, id, err)) return false;
            }
        }
        // An existing unique index on exactly these columns enforces the key; else the key
        // gets an index of its own name.
        std::int64_t existing = 0;
        std::string existingName;
        OraError readErr;
        readIndexes(
            run.db, table.objectId,
            [&](IndexDef&& d) {
                if (!existing && d.unique && d.columnIds == columnIds) {
                    existing = d.objectId;
                    existingName = d.name;
                }
            },
            readErr);
        if (readErr) {
            err = readErr;
            return false;
        }
        if (existing) {
            indexName = existingName;
        } else if (!spec.disabled) {
            std::int64_t indexId = 0;
            indexName = spec.name;
            if (!createIndex(run, table, owner, indexName, columnIds, {}, true, generated, spec.indexStorage,
                             indexId, err)) {
                if (err.message.find("UNIQUE constraint failed") != std::string::npos || err.code == 1) {
                    err = spec.type == 'P'
                              ? oraError(2437, "cannot validate (" + fullName + ") - primary key violated")
                              : oraError(2299, "cannot validate (" + fullName + ") - duplicate keys found");
                }
                return false;
            }
        }
    } else if (spec.type == 'R') {
        rOwner = spec.refOwner.empty() ? owner : spec.refOwner;
        TableDef parent;
        const TableDef* ref = nullptr;
        if (rOwner == owner && spec.refTable == table.name) {
            ref = &table;
        } else {
            if (!run.readTable(rOwner, spec.refTable, parent, err)) {
                if (err.code == 942) err.offset = spec.offset;
                return false;
            }
            // A key of another schema is referred to only with REFERENCES held by the owner of
            // the referring table.
            ResolvedObject refObject;
            refObject.owner = rOwner;
            refObject.objectId = parent.objectId;
            if (!checkObjectAccess(run.ctx.catalog->privilegesOf(owner), owner, refObject, kPrivReferences, err)) {
                err.offset = spec.offset;
                return false;
            }
            ref = &parent;
        }
        std::vector<int> refIds;
        for (const std::string& n : spec.refColumns) {
            const ColumnDef* c = columnOrError(*ref, n, spec.offset, err);
            if (!c) return false;
            refIds.push_back(c->id);
        }
        std::vector<KeyRow> keys;
        if (!tableKeys(run, ref->objectId, 'K', keys, err)) return false;
        const KeyRow* key = nullptr;
        if (refIds.empty()) {
            for (const KeyRow& k : keys)
                if (k.type == 'P') key = &k;
            if (!key) {
                err = oraError(2268, "referenced table does not have a primary key", spec.offset);
                return false;
            }
        } else {
            for (const KeyRow& k : keys)
                if (sameColumns(k.columns, refIds)) key = &k;
        }
        std::size_t refCount = refIds.empty() ? key->columns.size() : refIds.size();
        if (refCount != columnIds.size()) {
            err = oraError(2256, "number of referencing columns must match referenced columns", spec.offset);
            return false;
        }
        if (!key) {
            err = oraError(2270, "no matching unique or primary key for this column-list", spec.offset);
            return false;
        }
        rName = key->name;
        // Store the referencing columns in the order of the referenced key's columns.
        if (!refIds.empty()) {
            std::vector<int> ordered;
            for (int keyCol : key->columns)
                for (std::size_t i = 0; i < refIds.size(); ++i)
                    if (refIds[i] == keyCol) ordered.push_back(columnIds[i]);
            columnIds = ordered;
        }
        std::vector<KeyRow> fks;
        if (!tableKeys(run, table.objectId, 'R', fks, err)) return false;
        for (const KeyRow& fk : fks) {
            SqliteStmt q;
            if (!q.prepare(run.db,
                           "SELECT R_OWNER, R_CONSTRAINT_NAME FROM md_constraints WHERE OWNER = ?1 AND "
                           "CONSTRAINT_NAME = ?2",
                           err))
                return false;
            q.bind(1, owner);
            q.bind(2, fk.name);
            if (q.step(err) && q.text(0) == rOwner && q.text(1) == rName && fk.columns == columnIds) {
                err =
                    oraError(2275, "such a referential constraint already exists in the table", spec.offset);
                return false;
            }
            if (err) return false;
        }
        deleteRule = spec.deleteRule;
        if (hasRows && !spec.disabled) {
            std::string cond, match;
            for (std::size_t i = 0; i < columnIds.size(); ++i) {
                std::string child = "c.\"C" + std::to_string(columnIds[i]) + "\"";
                cond += " AND " + child + " IS NOT NULL";
                match += std::string(i ? " AND " : "") + "p.\"C" + std::to_string(key->columns[i]) +
                         "\" = " + child;
            }
            bool found = false;
            if (!anyRow(run,
                        "SELECT 1 FROM " + data + " c WHERE 1" + cond + " AND NOT EXISTS (SELECT 1 FROM \"" +
                            ref->sqliteName() + "\" p WHERE " + match + ") LIMIT 1",
                        found, err))
                return false;
            if (found) {
                err = oraError(2298, "cannot validate (" + fullName + ") - parent keys not found");
                return false;
            }
        }
    }
    ConstraintRow row;
    row.owner = owner;
    row.name = spec.name;
    row.type = type;
    row.tableId = table.objectId;
    row.searchCondition = searchCondition;
    row.rOwner = rOwner;
    row.rName = rName;
    row.deleteRule = deleteRule;
    row.disabled = spec.disabled;
    row.generated = generated;
    row.indexName = indexName;
    row.notNullColumn = notNullColumn;
    row.sqliteCondition = sqliteCondition;
    row.columnIds = columnIds;
    row.positions = positions;
    if (!insertConstraintRows(run.db, row, err)) return false;
    return true;
}

bool releaseNotNull(DdlRun& run, std::int64_t tableId, const std::vector<int>& columns, bool& nullability,
                    OraError& err) {
    for (int id : columns) {
        SqliteStmt still;
        if (!still.prepare(
                run.db,
                "SELECT 1 FROM md_constraints c WHERE c.TABLE_ID = ?1 AND c.STATUS = 'ENABLED' AND "
                "(c.NOT_NULL_COLUMN = ?2 OR (c.CONSTRAINT_TYPE = 'P' AND EXISTS (SELECT 1 FROM "
                "md_cons_columns cc WHERE cc.OWNER = c.OWNER AND cc.CONSTRAINT_NAME = "
                "c.CONSTRAINT_NAME AND cc.COLUMN_ID = ?2)))",
                err))
            return false;
        still.bind(1, tableId);
        still.bind(2, id);
        if (still.step(err)) continue;
        if (err) return false;
        if (!setColumnNullable(run.db, tableId, id, true, err)) return false;
        nullability = true;
    }
    return true;
}

namespace {

// ORA-30666 (`disable`) or ORA-30667 (drop) when the NOT NULL constraint of column `columnId`
// belongs to a DEFAULT ON NULL column: it goes only with the ON NULL.
bool keepOnNullConstraint(DdlRun& run, std::int64_t tableId, int columnId, bool disable, OraError& err) {
    if (!columnId) return true;
    SqliteStmt q;
    if (!q.prepare(run.db, "SELECT 1 FROM md_default_on_null WHERE OBJECT_ID = ?1 AND COLUMN_ID = ?2", err))
        return false;
    q.bind(1, tableId);
    q.bind(2, columnId);
    if (!q.step(err)) return !err;
    err = disable ? oraError(30666, "cannot modify NOT NULL constraint on a DEFAULT ON NULL column")
                  : oraError(30667, "cannot drop NOT NULL constraint on a DEFAULT ON NULL column");
    return false;
}

}  // namespace

bool setConstraintEnabled(DdlRun& run, TableDef& table, const std::string& name, bool enable, bool cascade,
                          bool& nullability, std::vector<std::int64_t>& touched, OraError& err) {
    const std::string& owner = table.owner;
    SqliteStmt q;
    if (!q.prepare(
            run.db,
            "SELECT CONSTRAINT_TYPE, STATUS, SEARCH_CONDITION, R_OWNER, R_CONSTRAINT_NAME, DELETE_RULE, "
            "GENERATED, INDEX_OWNER, INDEX_NAME, NOT_NULL_COLUMN FROM md_constraints WHERE OWNER = ?1 AND "
            "CONSTRAINT_NAME = ?2 AND TABLE_ID = ?3",
            err))
        return false;
    q.bind(1, owner);
    q.bind(2, name);
    q.bind(3, table.objectId);
    if (!q.step(err)) {
        if (!err)
            err = enable ? oraError(2430, "cannot enable constraint (" + name + ") - no such constraint")
                         : oraError(2431, "cannot disable constraint (" + name + ") - no such constraint");
        return false;
    }
    char type = q.text(0)[0];
    bool enabled = q.text(1) == "ENABLED";
    std::string condition = q.text(2), rOwner = q.text(3), rName = q.text(4), deleteRule = q.text(5);
    std::string generated = q.text(6), indexOwner = q.text(7), indexName = q.text(8);
    int notNullColumn = q.intOr(9, 0);
    q.reset();
    if (enabled == enable) return true;
    if (!enable && !keepOnNullConstraint(run, table.objectId, notNullColumn, true, err)) return false;
    std::vector<int> columns;
    std::vector<std::string> columnNames;
    {
        SqliteStmt c;
        if (!c.prepare(run.db,
                       "SELECT cc.COLUMN_ID, col.COLUMN_NAME FROM md_cons_columns cc JOIN md_columns col ON "
                       "col.OBJECT_ID = ?3 AND col.COLUMN_ID = cc.COLUMN_ID WHERE cc.OWNER = ?1 AND "
                       "cc.CONSTRAINT_NAME = ?2 ORDER BY cc.POSITION, cc.COLUMN_ID",
                       err))
            return false;
        c.bind(1, owner);
        c.bind(2, name);
        c.bind(3, table.objectId);
        while (c.step(err)) {
            columns.push_back(c.integer(0));
            columnNames.push_back(c.text(1));
        }
        if (err) return false;
    }
    if (!enable) {
        if (type == 'P' || type == 'U') {
            SqliteStmt refs;
            if (!refs.prepare(
                    run.db,
                    "SELECT OWNER, CONSTRAINT_NAME, TABLE_ID FROM md_constraints WHERE CONSTRAINT_TYPE = "
                    "'R' AND STATUS = 'ENABLED' AND R_OWNER = ?1 AND R_CONSTRAINT_NAME = ?2",
                    err))
                return false;
            refs.bind(1, owner);
            refs.bind(2, name);
            std::vector<std::pair<std::string, std::string>> children;
            while (refs.step(err)) {
                children.push_back({refs.text(0), refs.text(1)});
                touched.push_back(refs.int64(2));
            }
            if (err) return false;
            if (!children.empty() && !cascade) {
                err = oraError(2297,
                               "cannot disable constraint (" + owner + "." + name + ") - dependencies exist");
                return false;
            }
            for (const auto& [childOwner, childName] : children) {
                if (!disableConstraintRow(run.db, childOwner, childName, err)) return false;
            }
            // The key's own index goes while it is disabled.
            if (indexName == name && indexOwner == owner) {
                ObjectHit hit;
                if (!run.findObject(indexOwner, indexName, kIndexSpace, hit, err)) return false;
                if (hit.id && !dropIndex(run, hit.id, err)) return false;
            }
        }
        if (!disableConstraintRow(run.db, owner, name, err)) return false;
        if (type == 'P' || notNullColumn) {
            if (notNullColumn) columns = {notNullColumn};
            if (!releaseNotNull(run, table.objectId, columns, nullability, err)) return false;
        }
        return true;
    }
    // Enabling validates the rows as adding the constraint does: it is added again under its
    // name, keeping how that name was given.
    ConstraintSpec spec;
    spec.name = name;
    spec.type = notNullColumn ? 'N' : type;
    spec.columns = columnNames;
    spec.check = condition;
    spec.deleteRule = deleteRule.empty() ? "NO ACTION" : deleteRule;
    if (type == 'R') {
        SqliteStmt key;
        if (!key.prepare(
                run.db,
                "SELECT o.OWNER, o.OBJECT_NAME, (SELECT group_concat(COLUMN_NAME, char(1)) FROM (SELECT "
                "col.COLUMN_NAME FROM md_cons_columns cc JOIN md_columns col ON col.OBJECT_ID = k.TABLE_ID "
                "AND col.COLUMN_ID = cc.COLUMN_ID WHERE cc.OWNER = k.OWNER AND cc.CONSTRAINT_NAME = "
                "k.CONSTRAINT_NAME ORDER BY cc.POSITION)) FROM md_constraints k JOIN md_objects o ON "
                "o.OBJECT_ID = k.TABLE_ID WHERE k.OWNER = ?1 AND k.CONSTRAINT_NAME = ?2",
                err))
            return false;
        key.bind(1, rOwner);
        key.bind(2, rName);
        if (!key.step(err)) {
            if (!err) err = oraError(2270, "no matching unique or primary key for this column-list");
            return false;
        }
        spec.refOwner = key.text(0);
        spec.refTable = key.text(1);
        std::string list = key.text(2);
        for (std::size_t at = 0; at <= list.size() && !list.empty();) {
            std::size_t sep = list.find('\x01', at);
            if (sep == std::string::npos) sep = list.size();
            spec.refColumns.push_back(list.substr(at, sep - at));
            at = sep + 1;
        }
    }
    if (!deleteConstraintRows(run.db, owner, name, err)) return false;
    if (!addConstraint(run, table, spec, false, nullability, err)) return false;
    return setConstraintGenerated(run.db, owner, name, generated, err);
}

bool dropConstraint(DdlRun& run, const std::string& owner, const std::string& name, bool cascade,
                    bool& nullability, std::vector<std::int64_t>& touched, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(
            run.db,
            "SELECT c.CONSTRAINT_TYPE, c.TABLE_ID, c.INDEX_OWNER, c.INDEX_NAME, c.NOT_NULL_COLUMN, p.TABLE_ID "
            "FROM md_constraints c LEFT JOIN md_constraints p ON c.CONSTRAINT_TYPE = 'R' AND p.OWNER = "
            "c.R_OWNER AND p.CONSTRAINT_NAME = c.R_CONSTRAINT_NAME WHERE c.OWNER = ?1 AND c.CONSTRAINT_NAME = ?2",
            err))
        return false;
    q.bind(1, owner);
    q.bind(2, name);
    if (!q.step(err)) {
        if (!err) err = oraError(2443, "Cannot drop constraint  - nonexistent constraint");
        return false;
    }
    char type = q.text(0)[0];
    std::int64_t tableId = q.int64(1);
    std::string indexOwner = q.text(2), indexName = q.text(3);
    int notNullColumn = q.intOr(4, 0);
    // The referenced table's triggers check a foreign key's children: they are made again without it.
    const std::int64_t parentTable = q.isNull(5) ? 0 : q.int64(5);
    q.reset();  // no statement may be running when tables and indexes are dropped
    if (!keepOnNullConstraint(run, tableId, notNullColumn, false, err)) return false;
    touched.push_back(tableId);
    if (parentTable) touched.push_back(parentTable);

    if (type == 'P' || type == 'U') {
        SqliteStmt refs;
        if (!refs.prepare(run.db,
                          "SELECT OWNER, CONSTRAINT_NAME FROM md_constraints WHERE CONSTRAINT_TYPE = 'R' AND "
                          "R_OWNER = ?1 AND R_CONSTRAINT_NAME = ?2",
                          err))
            return false;
        refs.bind(1, owner);
        refs.bind(2, name);
        std::vector<std::pair<std::string, std::string>> children;
        while (refs.step(err)) children.push_back({refs.text(0), refs.text(1)});
        if (err) return false;
        if (!children.empty() && !cascade) {
            err = oraError(2273, "this unique/primary key is referenced by some foreign keys");
            return false;
        }
        for (const auto& [childOwner, childName] : children)
            if (!dropConstraint(run, childOwner, childName, false, nullability, touched, err)) return false;
    }
    std::vector<int> columns;
    if (!keyColumns(run, owner, name, columns, err) || !deleteConstraintRows(run.db, owner, name, err))
        return false;

    // The key's own index goes with it.
    if ((type == 'P' || type == 'U') && indexName == name && indexOwner == owner) {
        ObjectHit hit;
        if (!run.findObject(indexOwner, indexName, kIndexSpace, hit, err)) return false;
        if (hit.id && !dropIndex(run, hit.id, err)) return false;
    }
    if (type == 'P' || notNullColumn) {
        if (notNullColumn) columns = {notNullColumn};
        if (!releaseNotNull(run, tableId, columns, nullability, err)) return false;
    }
    return run.touch(tableId, err);
}

bool retranslateChecks(DdlRun& run, std::int64_t tableId, OraError& err) {
    TableDef table;
    if (!readTableDef(run.db, tableId, table, err)) return !err;
    SqliteStmt q;
    if (!q.prepare(
            run.db,
            "SELECT OWNER, CONSTRAINT_NAME, SEARCH_CONDITION FROM md_constraints WHERE TABLE_ID = ?1 AND "
            "CONSTRAINT_TYPE = 'C' AND NOT_NULL_COLUMN IS NULL",
            err))
        return false;
    q.bind(1, tableId);
    std::vector<std::array<std::string, 3>> rows;
    while (q.step(err)) rows.push_back({q.text(0), q.text(1), q.text(2)});
    if (err) return false;
    for (const auto& row : rows) {
        TranslatedTableExpression out;
        if (!translateTableExpression(run.ctx, table, row[2], TableExpressionKind::Condition, "NEW.", out,
                                      err))
            return false;
        if (!setConstraintCondition(run.db, row[0], row[1], out.sqlite, err)) return false;
    }
    return true;
}

}  // namespace localdb
