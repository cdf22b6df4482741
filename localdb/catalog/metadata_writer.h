// Writing the object rows of the metadata tables (see metadata_schema.h), beside their reader.
//
// The writes run in the caller's open transaction on `db` (the DDL's own write transaction);
// they check nothing about names or rights: the DDL executor has done that before it writes.
#pragma once

#include <cstdint>
#include <string_view>

#include "localdb/common/ora_error.h"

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

}  // namespace localdb
