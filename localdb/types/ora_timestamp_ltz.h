// TIMESTAMP WITH LOCAL TIME ZONE: how a value is stored.
//
// A value WITH LOCAL TIME ZONE is stored as the TIMESTAMP storage text (ora_timestamp.h) of its
// instant in the database time zone. DBTIMEZONE is UTC ('+00:00'), so the stored texts sort and
// compare as the instants do, and arithmetic on them is arithmetic on UTC, as Oracle does it; the
// session's time zone only enters when a value is read, printed or converted
// (functions/session_local_time.h).
#pragma once

#include <cstdint>

#include "localdb/types/ora_timestamp.h"

namespace localdb {

// Microseconds since 1970-01-01 00:00 of a timestamp read as UTC (fractions below a
// microsecond dropped): the moment at which a session's offset is looked up.
std::int64_t utcMicros(const Timestamp& utc);

}  // namespace localdb
