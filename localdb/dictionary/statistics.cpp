// Statistics from the real rows and pages. Oracle counts in 8 KB blocks, SQLite in 4 KB pages:
// block figures are the bytes of the pages in 8 KB blocks. A table's rows lie in RID order, so
// an index's clustering factor is the number of times the table block (RID / rows per block)
// changes when the rows are read in key order, as Oracle counts it.
#include "localdb/dictionary/statistics.h"

#include <algorithm>
#include <string>
#include <vector>

#include "localdb/catalog/metadata_writer.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/dictionary/segments.h"

namespace localdb {

namespace {

std::int64_t blocksOf(std::int64_t bytes) { return (bytes + kOracleBlockSize - 1) / kOracleBlockSize; }

bool scalar(sqlite3* db, const std::string& sql, std::int64_t& out, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(db, sql, err)) return false;
    out = 0;
    if (q.step(err)) out = q.int64(0);
    return !err;
}

bool readStorage(sqlite3* db, std::int64_t objectId, StorageClause& out, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(db,
                   "SELECT INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE "
                   "FROM md_storage WHERE OBJECT_ID = ?1",
                   err))
        return false;
    q.bind(1, objectId);
    if (!q.step(err)) return !err;
    if (!q.isNull(0)) out.initialExtent = q.int64(0);
    if (!q.isNull(1)) out.nextExtent = q.int64(1);
    if (!q.isNull(2)) out.minExtents = q.int64(2);
    if (!q.isNull(3)) out.maxExtents = q.int64(3);
    out.pctIncrease = q.intOr(4, 0);
    return true;
}

struct TableFigures {
    std::int64_t rows = 0, blocks = 0;
};

bool measureTable(sqlite3* db, std::int64_t tableId, TableFigures& out, SegmentUsage& usage, OraError& err) {
    const std::string name = "T" + std::to_string(tableId);
    if (!scalar(db, "SELECT count(*) FROM main.\"" + name + "\"", out.rows, err)) return false;
    if (!measureSegment(db, name, usage, err)) return false;
    out.blocks = out.rows == 0 ? 0 : blocksOf(usage.bytes);
    return true;
}

bool indexIds(sqlite3* db, std::int64_t tableId, std::vector<std::int64_t>& out, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(db, "SELECT OBJECT_ID FROM md_indexes WHERE TABLE_ID = ?1 ORDER BY OBJECT_ID", err))
        return false;
    q.bind(1, tableId);
    while (q.step(err)) out.push_back(q.int64(0));
    return !err;
}

}  // namespace

bool computeTableStatistics(sqlite3* db, std::int64_t tableId, OraError& err) {
    TableFigures t;
    SegmentUsage usage;
    StorageClause storage;
    if (!measureTable(db, tableId, t, usage, err) || !readStorage(db, tableId, storage, err)) return false;
    std::int64_t allocated = 0;
    for (std::int64_t size : extentSizes(usage.bytes, storage)) allocated += size / kOracleBlockSize;
    const std::int64_t emptyBlocks = std::max<std::int64_t>(0, allocated - t.blocks - 1);
    const std::int64_t avgRowLen = t.rows ? (usage.payload + t.rows / 2) / t.rows : 0;
    // The free bytes of the blocks that hold rows, less each block's own header.
    const std::int64_t avgSpace =
        t.blocks ? std::max<std::int64_t>(0, (t.blocks * kOracleBlockSize - usage.payload) / t.blocks - 100)
                 : 0;
    if (!setTableStatistics(db, tableId, {t.rows, t.blocks, emptyBlocks, avgSpace, avgRowLen}, err))
        return false;
    std::vector<std::int64_t> indexes;
    if (!indexIds(db, tableId, indexes, err)) return false;
    for (std::int64_t id : indexes) {
        if (!computeIndexStatistics(db, id, err)) return false;
    }
    return true;
}

bool computeIndexStatistics(sqlite3* db, std::int64_t indexId, OraError& err) {
    std::int64_t tableId = 0;
    if (!scalar(db, "SELECT TABLE_ID FROM md_indexes WHERE OBJECT_ID = " + std::to_string(indexId), tableId,
                err))
        return false;
    std::string keys, anyKey;
    {
        SqliteStmt q;
        if (!q.prepare(
                db, "SELECT COLUMN_ID FROM md_ind_columns WHERE INDEX_ID = ?1 ORDER BY COLUMN_POSITION", err))
            return false;
        q.bind(1, indexId);
        while (q.step(err)) {
            const std::string col = "C" + std::to_string(q.int64(0));
            keys += (keys.empty() ? "" : ", ") + col;
            anyKey += (anyKey.empty() ? "" : " OR ") + col + " IS NOT NULL";
        }
        if (err) return false;
    }
    if (keys.empty()) return true;
    const std::string table = "main.\"T" + std::to_string(tableId) + "\"";
    // Rows whose key columns are all NULL have no index entry, as in Oracle's b-tree indexes.
    const std::string keyed = " FROM " + table + " WHERE " + anyKey;
    TableFigures t;
    SegmentUsage tableUsage, usage;
    std::int64_t rows = 0, distinct = 0, clustering = 0;
    if (!measureTable(db, tableId, t, tableUsage, err) || !scalar(db, "SELECT count(*)" + keyed, rows, err) ||
        !scalar(db, "SELECT count(*) FROM (SELECT DISTINCT " + keys + keyed + ")", distinct, err) ||
        !measureSegment(db, "I" + std::to_string(indexId), usage, err))
        return false;
    const std::int64_t rowsPerBlock = std::max<std::int64_t>(1, t.rows / std::max<std::int64_t>(1, t.blocks));
    if (!scalar(db,
                "SELECT count(*) FROM (SELECT b, lag(b) OVER (ORDER BY " + keys +
                    ", RID) AS p FROM (SELECT (RID - 1) / " + std::to_string(rowsPerBlock) + " AS b, RID, " +
                    keys + keyed + ")) WHERE p IS NULL OR p <> b",
                clustering, err))
        return false;
    const std::int64_t leafBlocks = rows ? std::max<std::int64_t>(1, blocksOf(usage.leafPages * 4096)) : 0;
    const std::int64_t perKeyLeaf = distinct ? std::max<std::int64_t>(1, leafBlocks / distinct) : 0;
    const std::int64_t perKeyData = distinct ? std::max<std::int64_t>(1, clustering / distinct) : 0;
    return setIndexStatistics(db, indexId,
                              {static_cast<std::int64_t>(rows ? usage.depth : 0), leafBlocks, distinct,
                               perKeyLeaf, perKeyData, clustering, rows},
                              err);
}

bool deleteTableStatistics(sqlite3* db, std::int64_t tableId, OraError& err) {
    if (!clearTableStatistics(db, tableId, err)) return false;
    std::vector<std::int64_t> indexes;
    if (!indexIds(db, tableId, indexes, err)) return false;
    for (std::int64_t id : indexes) {
        if (!deleteIndexStatistics(db, id, err)) return false;
    }
    return true;
}

bool deleteIndexStatistics(sqlite3* db, std::int64_t indexId, OraError& err) {
    return clearIndexStatistics(db, indexId, err);
}

}  // namespace localdb
