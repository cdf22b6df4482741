// The session's time zone and statement clock (session_zone.h).
#include "localdb/functions/session_zone.h"

#include "localdb/execution/session_context.h"
#include "localdb/types/ora_timestamp.h"

namespace localdb::fn {

int sessionOffset(const SessionContext* session, std::int64_t micros) {
    return session && session->timeZoneSet ? session->timeZoneMinutes : systemOffsetMinutes(micros);
}

std::int64_t statementMicros(const SessionContext* session) {
    return session && session->statementMicros ? session->statementMicros : currentMicros();
}

}  // namespace localdb::fn
