// TIMESTAMP WITH LOCAL TIME ZONE storage (ora_timestamp_ltz.h).
#include "localdb/types/ora_timestamp_ltz.h"

namespace localdb {

std::int64_t utcMicros(const Timestamp& utc) {
    const DateTime& d = utc.date;
    const std::int64_t days = julianDay(d.year, d.month, d.day) - julianDay(1970, 1, 1);
    const std::int64_t seconds = days * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
    return seconds * 1000000 + utc.nanos / 1000;
}

}  // namespace localdb
