// The columns of a table as the DDL executors check them: names and DEFAULT values.
#pragma once

#include <string>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/ddl/ddl_action.h"

namespace localdb {

struct SessionContext;

// The column of `table` named `name`, or ORA-00904.
const ColumnDef* columnOrError(const TableDef& table, const std::string& name, int offset, OraError& err);
// The items of a LOB storage clause must be LOB columns of `table`: ORA-00904 for a name that is
// no column, ORA-22853 for a column of another type.
bool checkLobItems(const TableDef& table, const std::vector<LobStorageItem>& items, OraError& err);
// A query column of a national type (NCHAR, NVARCHAR2, NCLOB) names its type so and counts
// its length in characters of two bytes; other columns are left as they are.
void nationalColumn(const ColumnDesc& d, ColumnDefinition& c);
// Checks a DEFAULT value by translating it against the table (ORA-00984 for a column, ...).
bool checkDefault(SessionContext& ctx, const TableDef& table, const ColumnDef& column, int offset,
                  OraError& err);
// The NOT NULL constraint a DEFAULT ON NULL column gets, unless `constraints` has one for it;
// a disabled one is ORA-30665.
bool addDefaultOnNullNotNull(const std::string& column, std::vector<ConstraintSpec>& constraints,
                             OraError& err);

}  // namespace localdb
