// Writing the metadata tables (see metadata_schema.h), beside their reader: every INSERT,
// UPDATE and DELETE of them goes through these functions.
//
// The writes run in the caller's open transaction on `db` (the DDL's own write transaction);
// they check nothing about names or rights: the DDL executor has done that before it writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/common/ora_error.h"
#include "localdb/parser/ddl_records.h"

struct sqlite3;

namespace localdb {

// Adds the md_objects row of a new object, created and last changed now.
bool insertObjectRow(sqlite3* db, std::int64_t id, std::string_view owner, std::string_view name,
                     std::string_view type, int nameSpace, bool generated, OraError& err);
// Gives an object a new name.
bool renameObjectRow(sqlite3* db, std::int64_t id, std::string_view newName, OraError& err);
// Sets LAST_DDL_TIME of an object to now.
bool touchObjectRow(sqlite3* db, std::int64_t id, OraError& err);
// Removes an object and every metadata row that belongs to it alone.
bool deleteObjectRows(sqlite3* db, std::int64_t id, OraError& err);

// ---- md_tables, md_columns, md_storage

bool insertTableRow(sqlite3* db, std::int64_t objectId, OraError& err);
// The md_columns row of `column` in table `objectId`.
bool insertColumnRow(sqlite3* db, std::int64_t objectId, const ColumnDef& column, OraError& err);
// A column's type and default as `next` has them (ALTER TABLE MODIFY).
bool updateColumnType(sqlite3* db, std::int64_t tableId, const ColumnDef& next, OraError& err);
bool setColumnNullable(sqlite3* db, std::int64_t tableId, int columnId, bool nullable, OraError& err);
// The md_storage row of a table (index = false) or an index: what the clause does not give takes
// Oracle's default for the segment.
bool writeStorageRow(sqlite3* db, std::int64_t objectId, const StorageClause& clause, bool index,
                     OraError& err);
// ALTER TABLE's storage attributes: what the clause gives replaces what the row holds.
bool updateStorageRow(sqlite3* db, std::int64_t objectId, const StorageClause& clause, OraError& err);

// ---- md_indexes, md_ind_columns

bool insertIndexRows(sqlite3* db, std::int64_t indexId, std::int64_t tableId, bool unique,
                     const std::vector<int>& columnIds, const std::vector<bool>& descending, OraError& err);

// ---- md_constraints, md_cons_columns

// A constraint as md_constraints keeps it; empty texts are NULL.
struct ConstraintRow {
    std::string owner, name;
    char type = 'C';  // 'C' (CHECK and NOT NULL), 'P', 'U', 'R'
    std::int64_t tableId = 0;
    std::string searchCondition, rOwner, rName, deleteRule;
    bool disabled = false;
    bool generated = false;  // a system name SYS_C...
    std::string indexName;   // the key's index, in the constraint's schema
    int notNullColumn = 0;   // the column of a NOT NULL constraint
    std::string sqliteCondition;
    std::vector<int> columnIds;
    bool positions = true;  // POSITION of each column; false for CHECK and NOT NULL (NULL)
};
bool insertConstraintRows(sqlite3* db, const ConstraintRow& row, OraError& err);
// Removes the rows of constraint `owner`.`name` (md_constraints, md_cons_columns) and nothing
// else: its index and the NOT NULL it may have set stay.
bool deleteConstraintRows(sqlite3* db, std::string_view owner, std::string_view name, OraError& err);
// Marks a constraint DISABLED and NOT VALIDATED; a key gives up the index made for it.
bool disableConstraintRow(sqlite3* db, std::string_view owner, std::string_view name, OraError& err);
bool setConstraintGenerated(sqlite3* db, std::string_view owner, std::string_view name,
                            std::string_view generated, OraError& err);
// The CHECK condition as translated to SQLite.
bool setConstraintCondition(sqlite3* db, std::string_view owner, std::string_view name,
                            std::string_view sqliteCondition, OraError& err);

}  // namespace localdb
