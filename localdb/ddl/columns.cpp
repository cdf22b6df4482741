// Checking columns named and DEFAULT values written by DDL.
#include "localdb/ddl/columns.h"

#include "localdb/translate/expression_api.h"

namespace localdb {

const ColumnDef* columnOrError(const TableDef& table, const std::string& name, int offset, OraError& err) {
    if (const ColumnDef* c = table.findColumn(name)) return c;
    err = oraError(904, quotedName(name) + ": invalid identifier", offset);
    return nullptr;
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

}  // namespace localdb
