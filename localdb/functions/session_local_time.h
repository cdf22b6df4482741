// A session's local time of an instant and back, for values WITH LOCAL TIME ZONE: stored at
// UTC (types/ora_timestamp_ltz.h), read and written in the session's time zone at that instant
// (session_zone.h), so that a zone whose offset changes over the year shifts each value by the
// offset it had then.
#pragma once

#include "localdb/common/ora_error.h"
#include "localdb/types/ora_timestamp.h"

namespace localdb {
struct SessionContext;
}

namespace localdb::fn {

// The session's local time of the UTC instant `utc`.
bool sessionLocalOf(const SessionContext* session, const Timestamp& utc, Timestamp& local, OraError& err);
// The UTC instant of the session's local time `local`.
bool utcOfSessionLocal(const SessionContext* session, const Timestamp& local, Timestamp& utc, OraError& err);
// The session's offset, in minutes east of UTC, at the UTC instant `utc`.
int sessionOffsetAt(const SessionContext* session, const Timestamp& utc);

}  // namespace localdb::fn
