// TIMESTAMP values: storage text, rounding to a precision, differences and the clock.
#include "localdb/types/ora_timestamp.h"

#include <chrono>
#include <ctime>

#include "base/ascii_case.h"
#include "localdb/types/time_zone_region.h"

namespace localdb {

namespace {

constexpr std::int64_t kNanosPerSecond = 1000000000;

// Takes the fields as they stand, without any zone. The count starts at julianDay's own zero, so a
// result gets its meaning by subtraction, as epochSeconds does with 1970.
std::int64_t secondsOf(const DateTime& d) {
    return julianDay(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
}

// Seconds since 1970 of a wall clock time read as UTC.
std::int64_t epochSeconds(const DateTime& d) { return secondsOf(d) - julianDay(1970, 1, 1) * 86400; }

}  // namespace

std::string timestampText(const Timestamp& t) {
    // The dot fill supplies the one before the fraction. The digits are then written from the
    // right, so 5000000 nanoseconds come out as .005000000 with their leading zeros.
    std::string s(kTimestampTextLength, '.');
    writeDateText(t.date, s.data());
    int v = t.nanos;
    for (std::size_t k = kTimestampTextLength - 1; k > kDateTextLength; --k) {
        s[k] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return s;
}

bool parseTimestampText(std::string_view text, Timestamp& out) {
    // For a DATE's text the digit loop below does not run and nanos stays 0. When the result is
    // false, out may already be partly overwritten.
    if (text.size() != kDateTextLength &&
        (text.size() != kTimestampTextLength || text[kDateTextLength] != '.'))
        return false;
    if (!parseDateText(text.substr(0, kDateTextLength), out.date)) return false;
    out.nanos = 0;
    for (std::size_t k = kDateTextLength + 1; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') return false;
        out.nanos = out.nanos * 10 + (text[k] - '0');
    }
    return true;
}

bool roundTimestamp(const Timestamp& t, int precision, Timestamp& out, OraError& err) {
    if (precision < 0) precision = 0;
    if (precision >= 9) {
        out = t;
        return true;
    }
    std::int64_t unit = 1;
    for (int k = precision; k < 9; ++k) unit *= 10;
    // Rounds half up. At precision 6 unit is 1000, so 123456789 becomes (123456789 + 500) / 1000 *
    // 1000 = 123457000.
    std::int64_t nanos = (t.nanos + unit / 2) / unit * unit;
    out = t;
    if (nanos < kNanosPerSecond) {
        out.nanos = static_cast<int>(nanos);
        return true;
    }
    // The fraction rounded up to a full second, as 999999600 does at precision 6. The carry can
    // change every date field, so addDays applies it and its failure is passed on.
    out.nanos = 0;
    return addDays(t.date, 1.0 / 86400.0, out.date, err);
}

std::int64_t nanosBetween(const Timestamp& a, const Timestamp& b) {
    return (secondsOf(a.date) - secondsOf(b.date)) * kNanosPerSecond + (a.nanos - b.nanos);
}

void formatTimestamp(const Timestamp& t, int precision, const DateFormat& fmt, std::string& out) {
    formatDateTime(t.date, t.nanos, precision, fmt, out);
}

bool parseTimestamp(std::string_view text, const DateFormat& fmt, const DateTime& now, Timestamp& out,
                    OraError& err) {
    return parseDateTime(text, fmt, now, out.date, out.nanos, err);
}

std::string zoneText(int offsetMinutes) {
    // The sign is taken from the whole value before the split, so -30 prints as -00:30. For -330,
    // m is 330, which gives 5 hours and 30 minutes: -05:30.
    const int m = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::string s = offsetMinutes < 0 ? "-" : "+";
    s += static_cast<char>('0' + m / 600);
    s += static_cast<char>('0' + m / 60 % 10);
    s += ':';
    s += static_cast<char>('0' + m % 60 / 10);
    s += static_cast<char>('0' + m % 10);
    return s;
}

bool parseZoneOffset(std::string_view text, int& offsetMinutes) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
    const bool negative = text[0] == '-';
    text.remove_prefix(1);
    const std::size_t colon = text.find(':');
    // One or two hour digits and exactly two minute digits. Just this colon is skipped below, so a
    // second one fails the digit test.
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3) return false;
    int hours = 0, minutes = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (k == colon) continue;
        if (text[k] < '0' || text[k] > '9') return false;
        (k < colon ? hours : minutes) = (k < colon ? hours : minutes) * 10 + (text[k] - '0');
    }
    const int total = hours * 60 + minutes;
    // The limits apply to the total, not to the hour: +14:00 is 840 and passes, +14:01 is 841 and
    // fails. offsetMinutes is untouched on failure.
    if (minutes > 59 || (negative ? total > 12 * 60 : total > 14 * 60)) return false;
    offsetMinutes = negative ? -total : total;
    return true;
}

std::string timestampTzText(const Timestamp& local, int offsetMinutes, std::string_view region) {
    std::string s = timestampText(local) + ' ' + zoneText(offsetMinutes);
    if (!region.empty()) {
        s += ' ';
        s += region;
    }
    return s;
}

bool parseTimestampTzText(std::string_view text, Timestamp& local, int& offsetMinutes, std::string_view& region) {
    // Either 36 characters, or at least 38 with a blank before the region; 37 would be a blank
    // with no name after it.
    if (text.size() < kTimestampTzTextLength || text[kTimestampTextLength] != ' ' ||
        (text.size() > kTimestampTzTextLength &&
         (text.size() == kTimestampTzTextLength + 1 || text[kTimestampTzTextLength] != ' ')))
        return false;
    // This is a view into text, so the caller must keep that text alive. The name is not looked up
    // here; consistentZone does that.
    region = text.size() > kTimestampTzTextLength ? text.substr(kTimestampTzTextLength + 1) : std::string_view();
    return parseTimestampText(text.substr(0, kTimestampTextLength), local) &&
           parseZoneOffset(text.substr(kTimestampTextLength + 1, kTimestampTzTextLength - kTimestampTextLength - 1),
                           offsetMinutes);
}

bool parseTimestampTzText(std::string_view text, Timestamp& local, int& offsetMinutes) {
    std::string_view region;
    return parseTimestampTzText(text, local, offsetMinutes, region);
}

bool consistentZone(const Timestamp& local, int offsetMinutes, std::string_view region) {
    if (region.empty()) return true;
    std::string spelled;
    // The lookup delivers the database's spelling, so a region that is found but written
    // differently is refused too.
    if (!findTimeZoneRegion(region, spelled) || spelled != region) return false;
    int offsets[2];
    // A repeated local hour has two offsets and either is accepted; a skipped hour has none, which
    // gives false.
    const int count = regionOffsetsOfLocal(spelled, epochSeconds(local.date), offsets);
    for (int k = 0; k < count; ++k)
        if (offsets[k] == offsetMinutes) return true;
    return false;
}

bool parseTimeZoneSpec(std::string_view text, TimeZoneSpec& out, OraError& err) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Clears an old region or abbreviation, since the offset branch sets neither. A failed parse
    // therefore does not keep the former value of out.
    out = TimeZoneSpec();
    if (text.empty()) {
        err = oraError(1857, "not a valid time zone");
        return false;
    }
    const char first = text[0];
    // The first character decides the form: a sign or a digit means an offset, anything else a
    // region. parseZoneOffset requires a sign, so a bare 05:30 is passed as +05:30.
    if (first == '+' || first == '-' || (first >= '0' && first <= '9')) {
        const std::string signedText = first == '+' || first == '-' ? std::string(text) : "+" + std::string(text);
        if (parseZoneOffset(signedText, out.offsetMinutes)) return true;
        // The parse has already failed; this just chooses the error. +05:75 has two characters
        // after the colon that sort above 59 and gives 1875, while +15:00 or a text without a
        // colon gives 1874.
        const std::size_t colon = signedText.find(':');
        const bool badMinutes = colon != std::string::npos && colon + 3 == signedText.size() &&
                                signedText.compare(colon + 1, 2, "59") > 0;
        err = badMinutes ? oraError(1875, "time zone minute must be between -59 and 59")
                         : oraError(1874, "time zone hour must be between -15 and 15");
        return false;
    }
    const std::size_t blank = text.find(' ');
    if (blank != std::string_view::npos) {
        // Trailing blanks were trimmed above, so something follows this blank and the search finds
        // it.
        const std::string_view abbreviation = text.substr(text.find_first_not_of(' ', blank));
        if (abbreviation.find(' ') != std::string_view::npos) {
            err = oraError(1857, "not a valid time zone");
            return false;
        }
        // Put in capitals because zoneOffsetOfLocal compares it exactly. Whether the region uses
        // it depends on the local time, so it is not checked here.
        out.abbreviation = ruko::asciiUpperText(abbreviation);
        text = text.substr(0, blank);
    }
    if (!findTimeZoneRegion(text, out.region)) {
        err = oraError(1882, "timezone region not found");
        return false;
    }
    return true;
}

std::string timeZoneSpecText(const TimeZoneSpec& zone) {
    return zone.region.empty() ? zoneText(zone.offsetMinutes) : zone.region;
}

bool zoneOffsetOfLocal(const TimeZoneSpec& zone, const Timestamp& local, int& offsetMinutes, OraError& err) {
    if (zone.region.empty()) {
        offsetMinutes = zone.offsetMinutes;
        return true;
    }
    const std::int64_t seconds = epochSeconds(local.date);
    if (zone.abbreviation.empty()) return regionOffsetOfLocal(zone.region, seconds, offsetMinutes, err);
    int offsets[2];
    const int count = regionOffsetsOfLocal(zone.region, seconds, offsets);
    if (count == 0) {
        err = oraError(1878, "specified field not found in datetime or interval");
        return false;
    }
    for (int k = 0; k < count; ++k) {
        std::string abbreviation;
        // Local time minus offset is UTC, so each candidate offset gives its own instant, and the
        // one with the wanted abbreviation wins. In an hour repeated at -420 and -480 minutes, PDT
        // picks -420.
        if (!regionAbbreviation(zone.region, seconds - offsets[k] * 60, abbreviation)) {
            err = oraError(3001, "unimplemented feature: TZD of time zone region " + zone.region);
            return false;
        }
        if (abbreviation == zone.abbreviation) {
            offsetMinutes = offsets[k];
            return true;
        }
    }
    err = oraError(1857, "not a valid time zone");
    return false;
}

// An instant has one offset in a region, unlike a local time, so there is no error to report and
// the abbreviation is not consulted.
int zoneOffsetAt(const TimeZoneSpec& zone, const Timestamp& utc) {
    return zone.region.empty() ? zone.offsetMinutes : regionOffsetAt(zone.region, epochSeconds(utc.date));
}

bool zonedText(const Timestamp& local, const TimeZoneSpec& zone, std::string& out, OraError& err) {
    int offset = 0;
    if (!zoneOffsetOfLocal(zone, local, offset, err)) return false;
    out = timestampTzText(local, offset, zone.region);
    return true;
}

bool instantInZone(const Timestamp& utc, const TimeZoneSpec& zone, std::string& out, OraError& err) {
    const int offset = zoneOffsetAt(zone, utc);
    Timestamp local;
    if (!shiftTimestamp(utc, 0, offset, local, err)) return false;
    out = timestampTzText(local, offset, zone.region);
    return true;
}

bool splitZonedLiteral(std::string_view text, std::string_view& local, std::string_view& zone) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // The first run of blanks ends the date, the next one the time. In '2020-01-01 10:00:00
    // US/Pacific PDT' the cut is at 19 and the zone keeps its own blank. Neither part is validated
    // here.
    std::size_t p = text.find(' ');
    if (p == std::string_view::npos) return false;
    p = text.find_first_not_of(' ', p);
    p = p == std::string_view::npos ? p : text.find(' ', p);
    if (p == std::string_view::npos) return false;
    local = text.substr(0, p);
    zone = text.substr(text.find_first_not_of(' ', p));
    return true;
}

bool zoneAbbreviation(const Timestamp& local, int offsetMinutes, std::string_view region, std::string& out) {
    return !region.empty() &&
           regionAbbreviation(std::string(region), epochSeconds(local.date) - offsetMinutes * 60, out);
}

bool shiftTimestamp(const Timestamp& t, int fromOffset, int toOffset, Timestamp& out, OraError& err) {
    out = t;
    if (fromOffset == toOffset) return true;
    // Dividing by 1440.0 keeps the fraction of a day, which integer division would lose. From 0 to
    // 120 adds 1/12 day, two hours. Offsets are whole minutes, so nanos stays as copied.
    return addDays(t.date, (toOffset - fromOffset) / 1440.0, out.date, err);
}

int systemOffsetMinutes(std::int64_t micros) {
    if (micros == 0) micros = currentMicros();
    const std::time_t t = static_cast<std::time_t>(micros / 1000000);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_gmtoff is in seconds east of UTC, the same sign as the offsets here.
    return static_cast<int>(tm.tm_gmtoff / 60);
}

bool formatTimestampTz(const Timestamp& local, int offsetMinutes, std::string_view region, int precision,
                       const DateFormat& fmt, std::string& out, OraError& err) {
    std::string abbreviation;
    // The abbreviation is looked up just when the model prints it, so a region without a known one
    // still formats with other models.
    if (hasZoneAbbreviation(fmt) && !region.empty() && !zoneAbbreviation(local, offsetMinutes, region, abbreviation)) {
        err = oraError(3001, "unimplemented feature: TZD of time zone region " + std::string(region));
        return false;
    }
    formatDateTime(local.date, local.nanos, precision, fmt, out, offsetMinutes, region, abbreviation);
    return true;
}

std::int64_t currentMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

Timestamp localTimestamp(std::int64_t micros) {
    if (micros == 0) micros = currentMicros();
    Timestamp t;
    // Rounds down rather than toward zero, so that the fraction is not negative before 1970: for
    // micros = -1, seconds is -1 and nanos 999999000.
    const std::int64_t seconds = micros >= 0 ? micros / 1000000 : (micros - 999999) / 1000000;
    t.date = localDateTime(static_cast<std::time_t>(seconds));
    t.nanos = static_cast<int>((micros - seconds * 1000000) * 1000);
    return t;
}

Timestamp utcTimestamp(std::int64_t micros) {
    if (micros == 0) micros = currentMicros();
    const std::int64_t seconds = micros >= 0 ? micros / 1000000 : (micros - 999999) / 1000000;
    // Days round down as well, which keeps ofDay in 0..86399. For micros = -1 days is -1 and ofDay
    // 86399: 1969-12-31 23:59:59.999999.
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const std::int64_t ofDay = seconds - days * 86400;
    Timestamp t;
    fromJulianDay(julianDay(1970, 1, 1) + days, t.date);
    t.date.hour = static_cast<int>(ofDay / 3600);
    t.date.minute = static_cast<int>(ofDay / 60 % 60);
    t.date.second = static_cast<int>(ofDay % 60);
    t.nanos = static_cast<int>((micros - seconds * 1000000) * 1000);
    return t;
}

// Nanoseconds below a whole microsecond are dropped, so a value with nine digits does not survive
// the trip through utcTimestamp unchanged.
std::int64_t utcMicros(const Timestamp& utc) { return epochSeconds(utc.date) * 1000000 + utc.nanos / 1000; }

}  // namespace localdb
