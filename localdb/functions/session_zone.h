// The session's time zone and statement clock as the SQL functions read them: the one place
// that says which offset a session's local times are in, so every conversion between a
// session's time and an instant agrees.
#pragma once

#include <cstdint>

#include "localdb/types/ora_timestamp.h"

namespace localdb {
struct SessionContext;
}

namespace localdb::fn {

// The session's offset in minutes east of UTC at the moment `micros` (microseconds since 1970;
// 0: now): ALTER SESSION SET TIME_ZONE's once set (a region's offset at that moment), the
// system's until then (and with no session).
int sessionOffset(const SessionContext* session, std::int64_t micros);

// The session's time zone as values WITH TIME ZONE carry it: its region, or else its offset
// at the moment `micros` (the system's offset changes with the system's rules).
TimeZoneSpec sessionZone(const SessionContext* session, std::int64_t micros);

// The running statement's moment in microseconds since 1970 (read once per statement), or now.
std::int64_t statementMicros(const SessionContext* session);

}  // namespace localdb::fn
