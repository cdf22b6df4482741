// ALTER TABLE: ADD columns and constraints, MODIFY columns, DROP CONSTRAINT / PRIMARY KEY,
// RENAME TO, and changes of the physical attributes.
#include <sqlite3.h>

#include <algorithm>

#include "base/sql_text.h"
#include "localdb/catalog/metadata_reader.h"
#include "localdb/catalog/metadata_writer.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/common/ora_types.h"
#include "localdb/ddl/columns.h"
#include "localdb/ddl/constraints.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/ddl/enforcement.h"
#include "localdb/ddl/enforcement_cache.h"
#include "localdb/ddl/identity.h"
#include "localdb/ddl/view_status.h"
#include "localdb/execution/session_context.h"
#include "localdb/parser/column_types.h"
#include "localdb/parser/unimplemented.h"
#include "localdb/translate/expression_api.h"

namespace localdb {

namespace {

class AlterTable final : public DdlAction, AlterTableRecord {
  public:
    explicit AlterTable(AlterTableRecord r) : AlterTableRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err)) return false;
        TableDef table;
        if (!run.readTable(owner, name, table, err)) return false;
        bool rebuild = false;
        std::vector<std::int64_t> touched{table.objectId};
        switch (kind) {
            case Kind::Add:
                if (!add(run, table, rebuild, err) || !checkLobItems(table, lobItems, err)) return false;
                break;
            case Kind::Modify:
                if (!modify(run, table, rebuild, err)) return false;
                break;
            case Kind::DropConstraint:
                if (!keepOrganizationKey(run, table, constraintName, err)) return false;
                if (!dropConstraint(run, owner, constraintName, cascade, rebuild, touched, err)) {
                    if (err.code == 2443) err.offset = -1;
                    return false;
                }
                break;
            case Kind::DropPrimaryKey: {
                if (table.indexOrganized) {
                    err = organizationKeyError();
                    return false;
                }
                SqliteStmt q;
                if (!q.prepare(run.db,
                               "SELECT CONSTRAINT_NAME FROM md_constraints WHERE TABLE_ID = ?1 AND "
                               "CONSTRAINT_TYPE = 'P'",
                               err))
                    return false;
                q.bind(1, table.objectId);
                if (!q.step(err)) {
                    if (!err) err = oraError(2441, "Cannot drop nonexistent primary key");
                    return false;
                }
                std::string key = q.text(0);
                q.reset();
                if (!dropConstraint(run, owner, key, cascade, rebuild, touched, err)) return false;
                break;
            }
            case Kind::SetStatus:
                if (!enable && !keepOrganizationKey(run, table, constraintName, err)) return false;
                if (!setConstraintEnabled(run, table, constraintName, enable, cascade, rebuild, touched, err))
                    return false;
                break;
            case Kind::TriggersStatus:
                if (!setTableTriggersStatus(run.db, table.objectId, enable, err)) return false;
                break;
            case Kind::RenameTo:
                if (!run.renameObject(owner, table.objectId, newName, kTableSpace, err)) return false;
                break;
            case Kind::Storage: {
                if (!checkLobItems(table, lobItems, err)) return false;
                if (!updateStorageRow(run.db, table.objectId, storage, err)) return false;
                break;
            }
        }
        if (!run.touch(table.objectId, err)) return false;
        if (rebuild && !rebuildDataTable(run, table.objectId, err)) return false;
        for (std::int64_t t : touched)
            if (!forgetTriggersAround(run, t, err)) return false;
        bool columnsChanged = kind == Kind::Add || kind == Kind::Modify || kind == Kind::RenameTo;
        return !columnsChanged || revalidateViews(run, false, err);
    }

  private:
    static OraError organizationKeyError() {
        return oraError(25188,
                        "cannot drop/disable/defer the primary key constraint for index-organized tables or "
                        "sorted hash cluster");
    }

    // An index-organized table keeps its primary key enabled: ORA-25188 for `name` when it is that key.
    static bool keepOrganizationKey(DdlRun& run, const TableDef& table, const std::string& name,
                                    OraError& err) {
        if (!table.indexOrganized) return true;
        SqliteStmt q;
        if (!q.prepare(run.db,
                       "SELECT 1 FROM md_constraints WHERE TABLE_ID = ?1 AND CONSTRAINT_NAME = ?2 AND "
                       "CONSTRAINT_TYPE = 'P'",
                       err))
            return false;
        q.bind(1, table.objectId);
        q.bind(2, name);
        if (q.step(err)) err = organizationKeyError();
        return !err;
    }

    bool add(DdlRun& run, TableDef& table, bool& rebuild, OraError& err) {
        bool hasRows = false;
        {
            SqliteStmt q;
            if (!q.prepare(run.db, "SELECT 1 FROM \"" + table.sqliteName() + "\" LIMIT 1", err)) return false;
            hasRows = q.step(err);
            if (err) return false;
        }
        std::vector<ConstraintSpec> pending;
        for (ColumnChange& change : columns) {
            ColumnDef c(change.def);
            if (table.findColumn(c.name)) {
                err = oraError(1430, "column being added already exists in table", change.offset);
                return false;
            }
            if (c.typeCode == kOraLong || c.typeCode == kOraLongRaw)
                for (const ColumnDef& other : table.columns)
                    if (other.typeCode == kOraLong || other.typeCode == kOraLongRaw) {
                        err = oraError(1754, "a table may contain only one column of type LONG");
                        return false;
                    }
            c.id = table.columns.empty() ? 1 : table.columns.back().id + 1;
            c.nullable = true;
            if (!checkDefault(run.ctx, table, c, change.defaultOffset, err)) return false;
            if (change.identity) {
                if (!checkIdentityColumn(table, c, change.identityOffset, err) ||
                    !createIdentity(run, table, c, *change.identity, err))
                    return false;
                addIdentityNotNull(c.name, change.constraints);
            }
            if (c.defaultOnNull && !addDefaultOnNullNotNull(c.name, change.constraints, err)) return false;
            table.columns.push_back(c);
            if (!insertColumnRow(run.db, table.objectId, c, err)) return false;
            if (!execSql(run.db,
                         "ALTER TABLE \"" + table.sqliteName() + "\" ADD COLUMN \"" + c.sqliteName() + "\"",
                         err))
                return false;
            // Rows already there take the default, or the identity's numbers in the order SQLite
            // stores them, as Oracle fills them.
            // The rows' new values pass the table's triggers, as any write does.
            EnforcementCheck enforced(run.ctx);
            if (hasRows && !enforced.ensure({table.objectId}, err)) return false;
            if (hasRows && c.identity) {
                if (!execSql(run.db,
                             "UPDATE \"" + table.sqliteName() + "\" SET \"" + c.sqliteName() +
                                 "\" = ora_nextval(" + std::to_string(c.identitySequence) + ")",
                             err))
                    return false;
            } else if (hasRows && !c.defaultText.empty()) {
                TranslatedTableExpression value;
                if (!translateTableExpression(run.ctx, table, c.defaultText, TableExpressionKind::Value, "",
                                              value, err))
                    return false;
                ColumnDef open = c;
                open.nullable = true;
                std::string sql = "UPDATE \"" + table.sqliteName() + "\" SET \"" + c.sqliteName() +
                                  "\" = " + assignmentSql(value.sqlite, value.type, table, open, false);
                if (!execSql(run.db, sql, err)) return false;
            } else if (hasRows) {
                for (const ConstraintSpec& s : change.constraints)
                    if ((s.type == 'N' || s.type == 'P') && !s.disabled) {
                        err = oraError(1758, "table must be empty to add mandatory (NOT NULL) column");
                        return false;
                    }
            }
            for (ConstraintSpec& s : change.constraints) pending.push_back(std::move(s));
        }
        for (ConstraintSpec& s : constraints) pending.push_back(std::move(s));
        for (ConstraintSpec& s : pending) {
            bool nullability = false;
            if (!addConstraint(run, table, s, false, nullability, err)) return false;
            rebuild = rebuild || nullability;
        }
        return true;
    }

    bool modify(DdlRun& run, TableDef& table, bool& rebuild, OraError& err) {
        bool retranslate = false;
        for (ColumnChange& change : columns) {
            const ColumnDef* found = columnOrError(table, change.def.name, change.offset, err);
            if (!found) return false;
            ColumnDef old = *found;
            ColumnDef next = old;
            if (change.dropIdentity) {
                if (!dropIdentity(run, next, change.offset, err) ||
                    !updateColumnType(run.db, table.objectId, next, err))
                    return false;
                for (ColumnDef& c : table.columns)
                    if (c.id == old.id) c = next;
                continue;
            }
            if (change.identity &&
                !modifyIdentity(run, table, old, *change.identity, change.identityOffset, err))
                return false;
            if (change.identity)
                next.identity = change.identity->always ? 'A' : change.identity->onNull ? 'N' : 'D';
            // The NOT NULL of a DEFAULT ON NULL column goes only with its ON NULL: MODIFY NULL
            // is refused as for a key column.
            if (old.defaultOnNull && change.makeNull) {
                err =
                    oraError(1451, "column to be modified to NULL cannot be modified to NULL", change.offset);
                return false;
            }
            if (old.defaultOnNull && change.hasDefault) {
                err = unimplementedFeature("DEFAULT of a DEFAULT ON NULL column in ALTER TABLE MODIFY",
                                           change.defaultOffset);
                return false;
            }
            if (old.identity && (change.hasDefault || change.makeNull)) {
                err =
                    change.hasDefault
                        ? oraError(30674, "identity column cannot have a default value", change.defaultOffset)
                        : oraError(30671, "cannot modify NOT NULL constraint on an identity column",
                                   change.offset);
                return false;
            }
            std::string data = "\"" + table.sqliteName() + "\"";
            std::string colName = "\"" + old.sqliteName() + "\"";
            if (!change.def.dataType.empty() && old.identity && change.def.typeCode != kOraNumber) {
                err = oraError(30675, "identity column must be a numeric type", change.offset);
                return false;
            }
            if (!change.def.dataType.empty()) {
                const ColumnDefinition& t = change.def;
                next.dataType = t.dataType;
                next.typeCode = t.typeCode;
                next.length = t.length;
                next.precision = t.precision;
                next.scale = t.scale;
                next.charLength = t.charLength;
                next.charSemantics = t.charSemantics;
                bool hasValues = false;
                {
                    SqliteStmt q;
                    if (!q.prepare(run.db,
                                   "SELECT 1 FROM " + data + " WHERE " + colName + " IS NOT NULL LIMIT 1",
                                   err))
                        return false;
                    hasValues = q.step(err);
                    if (err) return false;
                }
                bool sameFamily = (old.typeCode == next.typeCode) ||
                                  (isCharacterType(old) && isCharacterType(next) &&
                                   old.typeCode != kOraLong && next.typeCode != kOraLong);
                if (hasValues && !sameFamily) {
                    err = oraError(1439, "column to be modified must be empty to change datatype",
                                   change.offset);
                    return false;
                }
                // Stored values WITH LOCAL TIME ZONE keep their digits: fewer would round them.
                if (hasValues && old.typeCode == kOraTimestampLtz && next.typeCode == kOraTimestampLtz &&
                    next.scale < old.scale) {
                    err = oraError(
                        30082,
                        "datetime/interval column to be modified must be empty to decrease fractional "
                        "second or leading field precision",
                        change.offset);
                    return false;
                }
                if (hasValues && old.typeCode == kOraNumber && next.typeCode == kOraNumber) {
                    bool narrower =
                        (next.precision != -1 && (old.precision == -1 || next.precision < old.precision)) ||
                        (next.scale != -1 && old.scale != -1 && next.scale < old.scale) ||
                        old.dataType != next.dataType;
                    if (narrower) {
                        err = oraError(1440,
                                       "column to be modified must be empty to decrease precision or scale",
                                       change.offset);
                        return false;
                    }
                }
                if (hasValues && (isCharacterType(next) || next.typeCode == kOraRaw) &&
                    next.length < old.length) {
                    std::string len = next.typeCode == kOraRaw || !next.charSemantics
                                          ? "length(CAST(" + colName + " AS BLOB))"
                                          : "length(" + colName + ")";
                    std::string limit = std::to_string(next.charSemantics ? next.charLength : next.length);
                    SqliteStmt q;
                    if (!q.prepare(run.db,
                                   "SELECT 1 FROM " + data + " WHERE " + len + " > " + limit + " LIMIT 1",
                                   err))
                        return false;
                    bool tooBig = q.step(err);
                    if (err) return false;
                    if (tooBig) {
                        err = oraError(1441, "cannot decrease column length because some value is too big",
                                       change.offset);
                        return false;
                    }
                }
                // CHAR values are blank-padded to the column's length.
                if (next.typeCode == kOraChar) {
                    std::string width = std::to_string(next.charLength);
                    EnforcementCheck enforced(run.ctx);
                    if (!enforced.ensure({table.objectId}, err)) return false;
                    if (!execSql(run.db,
                                 "UPDATE " + data + " SET " + colName + " = rtrim(" + colName + ", ' ') || " +
                                     "printf('%*s', " + width + " - length(rtrim(" + colName +
                                     ", ' ')), '') WHERE " + colName + " IS NOT NULL",
                                 err))
                        return false;
                }
                retranslate = true;
            }
            if (change.hasDefault) next.defaultText = change.def.defaultText;
            if (!next.identity && !checkDefault(run.ctx, table, next, change.defaultOffset, err))
                return false;
            if (!updateColumnType(run.db, table.objectId, next, err)) return false;
            for (ColumnDef& c : table.columns)
                if (c.id == old.id) c = next;

            if (change.makeNull) {
                if (old.nullable) {
                    err = oraError(1451, "column to be modified to NULL cannot be modified to NULL",
                                   change.offset);
                    return false;
                }
                std::vector<std::int64_t> touched;
                SqliteStmt q;
                if (!q.prepare(run.db,
                               "SELECT CONSTRAINT_NAME FROM md_constraints WHERE TABLE_ID = ?1 AND "
                               "NOT_NULL_COLUMN = ?2",
                               err))
                    return false;
                q.bind(1, table.objectId);
                q.bind(2, old.id);
                std::vector<std::string> names;
                while (q.step(err)) names.push_back(q.text(0));
                if (err) return false;
                if (names.empty()) {
                    err = oraError(1451, "column to be modified to NULL cannot be modified to NULL",
                                   change.offset);
                    return false;
                }
                for (const std::string& n : names)
                    if (!dropConstraint(run, owner, n, false, rebuild, touched, err)) return false;
            }
            for (ConstraintSpec& s : change.constraints) {
                if (s.type == 'N' && !old.nullable) {
                    err = oraError(1442, "column to be modified to NOT NULL is already NOT NULL",
                                   change.offset);
                    return false;
                }
                bool nullability = false;
                if (!addConstraint(run, table, s, false, nullability, err)) return false;
                rebuild = rebuild || nullability;
            }
        }
        return !retranslate || retranslateChecks(run, table.objectId, err);
    }
};

}  // namespace

DdlActionPtr makeAction(AlterTableRecord record) { return std::make_unique<AlterTable>(std::move(record)); }

}  // namespace localdb
