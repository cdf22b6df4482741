// Making and dropping indexes: their metadata rows and their SQLite index.
#include "localdb/ddl/indexes.h"

#include "localdb/catalog/metadata_writer.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/ddl/enforcement.h"

namespace localdb {

bool createIndex(DdlRun& run, const TableDef& table, const std::string& owner, const std::string& name,
                 const std::vector<int>& columnIds, const std::vector<bool>& descending, bool unique,
                 bool generated, const StorageSpec& storage, std::int64_t& indexId, OraError& err) {
    if (!run.addObject(owner, name, "INDEX", kIndexSpace, generated, indexId, err)) return false;
    if (!insertIndexRows(run.db, indexId, table.objectId, unique, columnIds, descending, err)) return false;
    return writeStorageRow(run.db, indexId, storage, true, err) && createSqliteIndex(run, indexId, err);
}

bool dropIndex(DdlRun& run, std::int64_t indexId, OraError& err) {
    return run.removeObjectRows(indexId, err) &&
           execSql(run.db, "DROP INDEX IF EXISTS \"I" + std::to_string(indexId) + "\"", err);
}

}  // namespace localdb
