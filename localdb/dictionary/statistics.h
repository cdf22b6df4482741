// Measuring a table or an index and writing its statistics into the metadata (md_tables,
// md_indexes), inside the caller's write transaction.
#pragma once

#include <cstdint>

#include "localdb/common/ora_error.h"

struct sqlite3;

namespace localdb {

// The table's figures, then those of each of its indexes.
bool computeTableStatistics(sqlite3* db, std::int64_t tableId, OraError& err);
bool computeIndexStatistics(sqlite3* db, std::int64_t indexId, OraError& err);
// Back to NULL: the table and its indexes, or one index.
bool deleteTableStatistics(sqlite3* db, std::int64_t tableId, OraError& err);
bool deleteIndexStatistics(sqlite3* db, std::int64_t indexId, OraError& err);

}  // namespace localdb
