// Constraints of tables, as CREATE TABLE and ALTER TABLE add, enable, disable and drop them:
// their metadata rows, the key indexes made for them, the validation of the rows already there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/ddl/ddl_action.h"

namespace localdb {

// The column ids of constraint `owner`.`name`, by position.
bool keyColumns(DdlRun& run, const std::string& owner, const std::string& name, std::vector<int>& out,
                OraError& err);

// Adds the constraint to `table` (whose metadata rows and data table exist): checks names and
// keys, writes md_constraints and md_cons_columns, makes the index of a key and, unless the
// table was created by this statement, validates the rows already there. Sets `nullability`
// when the constraint made columns NOT NULL (the data table must then be rebuilt).
// `table` gets its columns' nullable flags updated.
bool addConstraint(DdlRun& run, TableDef& table, ConstraintSpec& spec, bool newTable, bool& nullability,
                   OraError& err);

// Drops constraint `name` of `owner` (on table `tableId`, 0 for any), its index when made for it,
// and with `cascade` the foreign keys that reference it (else ORA-02273 when there are some).
// Sets `nullability` when columns became nullable (the data table must then be rebuilt).
// Adds the tables whose triggers must be rebuilt to `touched`.
bool dropConstraint(DdlRun& run, const std::string& owner, const std::string& name, bool cascade,
                    bool& nullability, std::vector<std::int64_t>& touched, OraError& err);
// Columns no longer held NOT NULL by an enabled NOT NULL or primary key become nullable; sets
// `nullability` when one did.
bool releaseNotNull(DdlRun& run, std::int64_t tableId, const std::vector<int>& columns, bool& nullability,
                    OraError& err);
// ALTER TABLE ... ENABLE / DISABLE CONSTRAINT: enabling validates the rows and makes the key's
// index again; disabling a referenced key needs `cascade` (which disables the foreign keys),
// else ORA-02297.
bool setConstraintEnabled(DdlRun& run, TableDef& table, const std::string& name, bool enable, bool cascade,
                          bool& nullability, std::vector<std::int64_t>& touched, OraError& err);
// Translates the CHECK conditions of a table again (after a column's type changed).
bool retranslateChecks(DdlRun& run, std::int64_t tableId, OraError& err);

}  // namespace localdb
