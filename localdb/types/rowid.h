// ROWID texts of the local database.
//
// A ROWID is Oracle's extended form, 18 characters OOOOOOFFFBBBBBBRRR in Oracle's base 64
// (A-Z a-z 0-9 + /, A = 0): the data object number is the table's object id, the relative file
// is always 4, the block is RID / 4096 and the row slot RID % 4096. The text therefore follows
// the row's "RID" for its life and is never reused for another row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace localdb {

// The ROWID text of row `rid` (>= 0) of the table with object id `objectId` (>= 0).
// Values beyond what the 18 characters hold are cut to their low bits.
std::string encodeRowid(std::int64_t objectId, std::int64_t rid);

// Reads a ROWID text. False for a text that is not 18 characters of the alphabet (the caller
// raises ORA-01410). A well-formed ROWID that cannot name a row of this engine (a file other
// than 4) decodes with rid = -1, which matches no row, as a stale ROWID does on a server.
bool decodeRowid(std::string_view text, std::int64_t& objectId, std::int64_t& rid);

}  // namespace localdb
