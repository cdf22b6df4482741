// Dropping a table with what belongs to it (DROP TABLE, DROP USER ... CASCADE).
#pragma once

#include <cstdint>

#include "localdb/catalog/catalog.h"
#include "localdb/ddl/ddl_action.h"

namespace localdb {

// Drops a table with its indexes, constraints, triggers and comments; foreign keys of other
// tables that reference it go with `cascadeConstraints`, else ORA-02449.
bool dropTable(DdlRun& run, std::int64_t tableId, bool cascadeConstraints, OraError& err);

}  // namespace localdb
