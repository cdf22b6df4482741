// Checking columns named and DEFAULT values written by DDL.
#include "localdb/ddl/columns.h"

#include "localdb/common/ora_types.h"
#include "localdb/ddl/identity.h"
#include "localdb/translate/expression_api.h"

namespace localdb {

const ColumnDef* columnOrError(const TableDef& table, const std::string& name, int offset, OraError& err) {
    if (const ColumnDef* c = table.findColumn(name)) return c;
    err = oraError(904, quotedName(name) + ": invalid identifier", offset);
    return nullptr;
}

bool checkLobItems(const TableDef& table, const std::vector<LobStorageItem>& items, OraError& err) {
    for (const LobStorageItem& item : items) {
        const ColumnDef* c = columnOrError(table, item.column, item.offset, err);
        if (!c) return false;
        if (c->typeCode != kOraClob && c->typeCode != kOraBlob) {
            err = oraError(22853, "invalid LOB storage option specification", item.offset);
            return false;
        }
    }
    return true;
}

void nationalColumn(const ColumnDesc& d, ColumnDefinition& c) {
    if (!d.national) return;
    if (c.dataType == "CLOB") {
        c.dataType = "NCLOB";
        return;
    }
    if (c.dataType != "VARCHAR2" && c.dataType != "CHAR") return;
    c.dataType = c.dataType == "CHAR" ? "NCHAR" : "NVARCHAR2";
    c.charLength = c.length / 2;
    c.charSemantics = true;
}

bool checkDefault(SessionContext& ctx, const TableDef& table, const ColumnDef& column, int offset,
                  OraError& err) {
    if (column.defaultText.empty()) return true;
    TranslatedTableExpression out;
    if (translateTableExpression(ctx, table, column.defaultText, TableExpressionKind::Value, "", out, err))
        return true;
    if (err.offset >= 0) err.offset += offset;
    return false;
}

bool addDefaultOnNullNotNull(const std::string& column, std::vector<ConstraintSpec>& constraints,
                             OraError& err) {
    for (const ConstraintSpec& s : constraints)
        if (s.type == 'N' && s.disabled && s.columns.size() == 1 && s.columns[0] == column) {
            err = oraError(30665, "invalid NOT NULL constraint specified on a DEFAULT ON NULL column",
                           s.offset);
            return false;
        }
    addIdentityNotNull(column, constraints);
    return true;
}

}  // namespace localdb
