// The session's time zone and statement clock (session_zone.h).
#include "localdb/functions/session_zone.h"

#include "localdb/execution/session_context.h"
#include "localdb/types/ora_timestamp.h"
#include "localdb/types/time_zone_region.h"

namespace localdb::fn {

int sessionOffset(const SessionContext* session, std::int64_t micros) {
    if (!session || !session->timeZoneSet) return systemOffsetMinutes(micros);
    if (session->timeZoneRegion.empty()) return session->timeZoneMinutes;
    if (micros == 0) micros = currentMicros();
    const std::int64_t seconds = micros >= 0 ? micros / 1000000 : (micros - 999999) / 1000000;
    return regionOffsetAt(session->timeZoneRegion, seconds);
}

TimeZoneSpec sessionZone(const SessionContext* session, std::int64_t micros) {
    TimeZoneSpec zone;
    if (session && session->timeZoneSet && !session->timeZoneRegion.empty())
        zone.region = session->timeZoneRegion;
    else
        zone.offsetMinutes = sessionOffset(session, micros);
    return zone;
}

std::int64_t statementMicros(const SessionContext* session) {
    return session && session->statementMicros ? session->statementMicros : currentMicros();
}

}  // namespace localdb::fn
