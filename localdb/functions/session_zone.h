// The session's time zone and statement clock as the SQL functions read them: the one place
// that says which offset a session's local times are in, so every conversion between a
// session's time and an instant agrees.
#pragma once

#include <cstdint>

namespace localdb {
struct SessionContext;
}

namespace localdb::fn {

// The session's offset in minutes east of UTC at the moment `micros` (microseconds since 1970;
// 0: now): ALTER SESSION SET TIME_ZONE's once set, the system's until then (and with no session).
int sessionOffset(const SessionContext* session, std::int64_t micros);

// The running statement's moment in microseconds since 1970 (read once per statement), or now.
std::int64_t statementMicros(const SessionContext* session);

}  // namespace localdb::fn
