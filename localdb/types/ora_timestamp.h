// Oracle TIMESTAMP semantics: the value, its storage text and its conversions to and from DATE,
// and the values WITH TIME ZONE of the clock (SYSTIMESTAMP, CURRENT_TIMESTAMP).
//
// A Timestamp is a valid DateTime (ora_date.h) with nanoseconds 0..999999999. Its storage text
// is 'YYYY-MM-DD HH24:MI:SS.FFFFFFFFF', always nine fractional digits whatever the column's
// precision, so that texts sort and compare as the instants do; a DATE's storage text is the
// first 19 characters of the same instant's timestamp text. A column's precision (0..9) only
// rounds the value when it is stored and sets how many digits FF prints.
//
// A TIMESTAMP WITH TIME ZONE is the local timestamp's text, a blank and its offset '+HH:MM'
// (36 characters), then for a value in a region a blank and the region's name as the time zone
// database spells it ('... +02:00 Europe/Berlin'): the offset is the region's at that local
// time, so the instant reads from the first 36 characters alone. Offsets run from -12:00 to
// +14:00; regions are ICU's (time_zone_region.h), an unknown one is ORA-01882.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/types/ora_date.h"

namespace localdb {

struct Timestamp {
    DateTime date;
    int nanos = 0;
    friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

constexpr std::size_t kTimestampTextLength = 29;  // 'YYYY-MM-DD HH24:MI:SS.FFFFFFFFF'
constexpr int kDefaultTimestampPrecision = 6;
constexpr const char* kDefaultTimestampFormat = "DD-MON-RR HH.MI.SSXFF AM";
constexpr const char* kDefaultTimestampTzFormat = "DD-MON-RR HH.MI.SSXFF AM TZR";
constexpr std::size_t kTimestampTzTextLength = 36;  // ... '.FFFFFFFFF +HH:MM'

std::string timestampText(const Timestamp& t);
// Reads a timestamp's storage text, or a DATE's (nanoseconds 0); false for anything else.
bool parseTimestampText(std::string_view text, Timestamp& out);

// The value rounded to `precision` fractional digits (0..9); ORA-01841 when rounding passes
// the last second of year 9999.
bool roundTimestamp(const Timestamp& t, int precision, Timestamp& out, OraError& err);

// The DATE of a timestamp: the fractional seconds dropped, as Oracle converts it.
inline DateTime timestampDate(const Timestamp& t) { return t.date; }

// a - b in whole nanoseconds (both within years 1..9999, so it fits 64 bits).
std::int64_t nanosBetween(const Timestamp& a, const Timestamp& b);

// TO_CHAR(timestamp, model): FF prints `precision` digits, FF1..FF9 their own count.
void formatTimestamp(const Timestamp& t, int precision, const DateFormat& fmt, std::string& out);

// TO_TIMESTAMP(text, model): the TO_DATE rules, with FF reading up to nine digits.
bool parseTimestamp(std::string_view text, const DateFormat& fmt, const DateTime& now, Timestamp& out,
                    OraError& err);

// WITH TIME ZONE: the local time, its offset in minutes east of UTC and its region (empty for
// a value with an offset only).
std::string timestampTzText(const Timestamp& local, int offsetMinutes, std::string_view region = {});
bool parseTimestampTzText(std::string_view text, Timestamp& local, int& offsetMinutes);
bool parseTimestampTzText(std::string_view text, Timestamp& local, int& offsetMinutes, std::string_view& region);
// Whether a storage text's zone is one the engine writes: no region, or a region in the time
// zone database's spelling with one of its offsets at that local time.
bool consistentZone(const Timestamp& local, int offsetMinutes, std::string_view region);

// A time zone as FROM_TZ, AT TIME ZONE, TIMESTAMP literals and ALTER SESSION name it: an offset
// '[+|-]hh:mm' (the sign optional) or a region.
struct TimeZoneSpec {
    int offsetMinutes = 0;  // a fixed offset when `region` is empty
    std::string region;
    // TZD after the region ('US/Pacific PDT'): which of the repeated hour's readings is meant.
    std::string abbreviation;
};
// ORA-01882 for an unknown region, ORA-01874/01875 for an offset out of range, ORA-01857 for
// anything else.
bool parseTimeZoneSpec(std::string_view text, TimeZoneSpec& out, OraError& err);
// '+HH:MM', or the region as the time zone database spells it.
std::string timeZoneSpecText(const TimeZoneSpec& zone);
// The zone's offset at the local time `local` (a region's: ORA-01878 in a skipped hour,
// standard time in a repeated one unless the abbreviation names the other; ORA-01857 for an
// abbreviation the region has not then).
bool zoneOffsetOfLocal(const TimeZoneSpec& zone, const Timestamp& local, int& offsetMinutes, OraError& err);
// The zone's offset at the instant whose UTC time is `utc`.
int zoneOffsetAt(const TimeZoneSpec& zone, const Timestamp& utc);
// The value WITH TIME ZONE of the local time `local` in `zone`.
bool zonedText(const Timestamp& local, const TimeZoneSpec& zone, std::string& out, OraError& err);
// The value WITH TIME ZONE of the instant whose UTC time is `utc`, seen in `zone`.
bool instantInZone(const Timestamp& utc, const TimeZoneSpec& zone, std::string& out, OraError& err);
// A TIMESTAMP literal's text with a zone after its time ('2020-01-01 10:00:00 Europe/Berlin'):
// the timestamp and the zone; false for a text of a date and a time only.
bool splitZonedLiteral(std::string_view text, std::string_view& local, std::string_view& zone);
// The abbreviation (TZD) of a value in `region` ('CEST'); false where none is known.
bool zoneAbbreviation(const Timestamp& local, int offsetMinutes, std::string_view region, std::string& out);
// The same instant at another offset.
bool shiftTimestamp(const Timestamp& t, int fromOffset, int toOffset, Timestamp& out, OraError& err);
// '+HH:MM' of an offset; parseZoneOffset reads '[+|-]H[H]:MM' (-12:00..+14:00), false otherwise.
std::string zoneText(int offsetMinutes);
bool parseZoneOffset(std::string_view text, int& offsetMinutes);
// The system's offset at the moment `micros` (microseconds since 1970).
int systemOffsetMinutes(std::int64_t micros);
// TO_CHAR with the zone elements TZH, TZM, TZR (the region in capitals, or the offset as
// '+HH:MM') and TZD (the region's abbreviation; nothing for an offset). ORA-03001 for TZD of a
// region whose abbreviation is not known.
bool formatTimestampTz(const Timestamp& local, int offsetMinutes, std::string_view region, int precision,
                       const DateFormat& fmt, std::string& out, OraError& err);

// The current local time to the microsecond, as SYSTIMESTAMP reads the clock; `micros` is a
// moment in microseconds since 1970 (0: now).
Timestamp localTimestamp(std::int64_t micros);
std::int64_t currentMicros();
// The UTC time of the moment `micros` (0: now), and the moment of a UTC time.
Timestamp utcTimestamp(std::int64_t micros);
std::int64_t utcMicros(const Timestamp& utc);

}  // namespace localdb
