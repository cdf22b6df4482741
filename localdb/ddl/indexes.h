// Indexes of tables: those CREATE INDEX makes and those made for primary and unique keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/ddl/ddl_action.h"

namespace localdb {

// The index of a key or of CREATE INDEX: object row, storage, columns, SQLite index.
bool createIndex(DdlRun& run, const TableDef& table, const std::string& owner, const std::string& name,
                 const std::vector<int>& columnIds, const std::vector<bool>& descending, bool unique,
                 bool generated, const StorageSpec& storage, std::int64_t& indexId, OraError& err);
// Drops an index: metadata rows and the SQLite index.
bool dropIndex(DdlRun& run, std::int64_t indexId, OraError& err);

}  // namespace localdb
