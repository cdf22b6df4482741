// The storage a table or index really occupies, and the extents Oracle would have given it.
//
// A segment is the SQLite b-tree of a table ("T<id>") or index ("I<id>"). Its size is read
// from SQLite's dbstat table where the library has it, else estimated from the rows. Oracle's
// figures are in 8 KB blocks; extents follow the segment's storage clause (INITIAL, NEXT,
// PCTINCREASE, MINEXTENTS, MAXEXTENTS): the fewest extents that hold the segment, never fewer
// than MINEXTENTS. The same segment size always gives the same extents, and more data never
// gives fewer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "localdb/common/ora_error.h"

struct sqlite3;

namespace localdb {

inline constexpr std::int64_t kOracleBlockSize = 8192;

struct SegmentUsage {
    std::int64_t bytes = 0;      // bytes of all its pages
    std::int64_t payload = 0;    // bytes of the rows (or keys) stored
    std::int64_t leafPages = 0;  // pages at the b-tree's leaves
    int depth = 0;               // levels above the leaves (0 for a single page)
};

// Measures one segment by its SQLite name. A name without b-tree measures as empty.
bool measureSegment(sqlite3* db, const std::string& sqliteName, SegmentUsage& out, OraError& err);
// What measureSegment does where SQLite has no dbstat: an estimate from the rows.
bool estimateSegment(sqlite3* db, const std::string& sqliteName, SegmentUsage& out, OraError& err);

struct StorageClause {
    std::int64_t initialExtent = 65536;
    std::int64_t nextExtent = 1048576;
    std::int64_t minExtents = 1;
    std::int64_t maxExtents = 2147483645;
    int pctIncrease = 0;
};

// The sizes in bytes of the extents that hold `segmentBytes` (a segment header block included).
std::vector<std::int64_t> extentSizes(std::int64_t segmentBytes, const StorageClause& storage);

// Registers, on a session connection, the eponymous virtual table ora_dict_extents
// (object_id, tablespace_name, extent_id, block_id, bytes, blocks) of every table and index
// segment, over which DBA_EXTENTS is a view. Segment sizes are cached per connection until the
// database changes (a commit of any session, or a change of this one).
bool registerExtentsTable(sqlite3* db, OraError& err);

}  // namespace localdb
