// The session's local time of an instant and back (session_local_time.h).
#include "localdb/functions/session_local_time.h"

#include "localdb/functions/session_zone.h"
#include "localdb/types/ora_timestamp_ltz.h"

namespace localdb::fn {

int sessionOffsetAt(const SessionContext* session, const Timestamp& utc) {
    return sessionOffset(session, utcMicros(utc));
}

bool sessionLocalOf(const SessionContext* session, const Timestamp& utc, Timestamp& local, OraError& err) {
    return shiftTimestamp(utc, 0, sessionOffsetAt(session, utc), local, err);
}

bool utcOfSessionLocal(const SessionContext* session, const Timestamp& local, Timestamp& utc, OraError& err) {
    // The offset at the local time read as UTC is off by at most the zone's offset; the offset at
    // the instant it gives is the one of the local time itself (away from a change of offset).
    const int guess = sessionOffsetAt(session, local);
    if (!shiftTimestamp(local, guess, 0, utc, err)) return false;
    const int offset = sessionOffsetAt(session, utc);
    return offset == guess || shiftTimestamp(local, offset, 0, utc, err);
}

}  // namespace localdb::fn
