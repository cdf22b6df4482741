// Time zone regions ('Europe/Berlin', 'US/Pacific', 'UTC') through ICU's time zone database.
//
// A region is named as the time zone database names it, in any letter case; the engine keeps
// its spelling from the database. The offsets of a region follow its rules at each moment
// (daylight saving time). Local times are read as Oracle reads them: a local time in the hour
// skipped when the clocks go forward is ORA-01878, one in the hour repeated when they go back
// takes standard time. Abbreviations (TZD) are given only where ICU's short name is the
// database's ('CET', 'PDT'); ICU's 'GMT+9' forms are not abbreviations Oracle prints.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"

namespace localdb {

// The region named `name` (letter case ignored) in the database's spelling; false when the
// database has no such region.
bool findTimeZoneRegion(std::string_view name, std::string& region);

// The offset in minutes east of UTC of `region` at `utcSeconds` (seconds since 1970).
int regionOffsetAt(const std::string& region, std::int64_t utcSeconds);

// The offset of `region` at the local time `localSeconds` (seconds since 1970 of that wall
// clock): ORA-01878 in a skipped hour, standard time in a repeated one.
bool regionOffsetOfLocal(const std::string& region, std::int64_t localSeconds, int& offset, OraError& err);
// Every offset `region` can have at that local time, standard time first: none in a skipped
// hour, two in a repeated one. Returns their count.
int regionOffsetsOfLocal(const std::string& region, std::int64_t localSeconds, int offsets[2]);

// The abbreviation of `region` at `utcSeconds` ('CEST'); false where the database has none
// that Oracle prints alike.
bool regionAbbreviation(const std::string& region, std::int64_t utcSeconds, std::string& out);

}  // namespace localdb
