// DATE values: calendar arithmetic, storage and internal forms, and the date functions.
// Format models (compile, TO_CHAR, TO_DATE) are in date_format.cpp.
#include "localdb/types/ora_date.h"

#include <cmath>
#include <ctime>

#include "base/ascii_case.h"
#include "localdb/types/nls_active.h"
#include "localdb/types/ora_text.h"

namespace localdb {

namespace {

// The first and last days fromJulianDay accepts. julianDay gives these same numbers for the dates
// beside them, so the three constants must change together with its formula.
constexpr std::int64_t kFirstJulianDay = 1721424;  // 1 January 0001
constexpr std::int64_t kLastJulianDay = 5373484;   // 31 December 9999
constexpr std::int64_t kGregorianStart = 2299161;  // 15 October 1582

OraError yearRange() { return oraError(1841); }

int secondsOfDay(const DateTime& d) { return d.hour * 3600 + d.minute * 60 + d.second; }

// Picks the calendar by comparing year, month and day. The dropped days 5 to 14 October 1582 count
// as Julian, so julianDay gives an unchecked 5 October the number of 15 October, 2299161.
bool beforeGregorian(int y, int m, int d) {
    return y < 1582 || (y == 1582 && (m < 10 || (m == 10 && d < 15)));
}

// `v` must be 0 to 99: one division yields the tens digit, and a larger value would write a
// character past '9'.
void put2(char* p, int v) {
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
}

// Checks only that both characters are digits, so month 13 or hour 99 passes here and is left to
// isValidDate. The caller must have checked the length.
bool read2(const char* p, int& v) {
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return false;
    v = (p[0] - '0') * 10 + (p[1] - '0');
    return true;
}

}  // namespace

bool isLeapYear(int year) {
    // Julian rule: every fourth year, so 1500 is a leap year while 1900, under the rule below, is
    // not.
    if (year < 1582) return year % 4 == 0;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month 0 or 13 gives 0 days instead of reading outside the table. October 1582 still gives
    // 31, because callers need the number of the last day, not a count of days.
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDate(const DateTime& d) {
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > daysInMonth(d.year, d.month))
        return false;
    // The month length check above lets these ten days through, since October 1582 ends on the
    // 31st like any other October.
    if (d.year == 1582 && d.month == 10 && d.day > 4 && d.day < 15) return false;
    return d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 && d.second < 60;
}

// Assumes a valid DateTime: each field is written as exactly two digits, with the year split into
// two pairs, so 987 becomes "0987" and the text keeps its fixed length and sort order.
void writeDateText(const DateTime& d, char* out) {
    put2(out, d.year / 100);
    put2(out + 2, d.year % 100);
    out[4] = '-';
    put2(out + 5, d.month);
    out[7] = '-';
    put2(out + 8, d.day);
    out[10] = ' ';
    put2(out + 11, d.hour);
    out[13] = ':';
    put2(out + 14, d.minute);
    out[16] = ':';
    put2(out + 17, d.second);
}

std::string dateText(const DateTime& d) {
    std::string s(kDateTextLength, ' ');
    writeDateText(d, s.data());
    return s;
}

bool parseDateText(std::string_view text, DateTime& out) {
    // The length test comes first, as the separator tests and read2 index into the text without
    // further checks.
    if (text.size() != kDateTextLength || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return false;
    const char* p = text.data();
    int c = 0, y = 0;
    DateTime d;
    if (!read2(p, c) || !read2(p + 2, y) || !read2(p + 5, d.month) || !read2(p + 8, d.day) ||
        !read2(p + 11, d.hour) || !read2(p + 14, d.minute) || !read2(p + 17, d.second))
        return false;
    d.year = c * 100 + y;
    // Parsing goes into a local value, so `out` keeps its old content when the text is malformed
    // or names a day the calendar lacks.
    if (!isValidDate(d)) return false;
    out = d;
    return true;
}

// Year 2024 is stored as 120, 124, and midnight as 1, 1, 1, because the time bytes are shifted by
// one.
void toDate7(const DateTime& d, unsigned char out[7]) {
    out[0] = static_cast<unsigned char>(d.year / 100 + 100);
    out[1] = static_cast<unsigned char>(d.year % 100 + 100);
    out[2] = static_cast<unsigned char>(d.month);
    out[3] = static_cast<unsigned char>(d.day);
    out[4] = static_cast<unsigned char>(d.hour + 1);
    out[5] = static_cast<unsigned char>(d.minute + 1);
    out[6] = static_cast<unsigned char>(d.second + 1);
}

bool fromDate7(const unsigned char in[7], DateTime& out) {
    DateTime d;
    d.year = (in[0] - 100) * 100 + (in[1] - 100);
    d.month = in[2];
    d.day = in[3];
    d.hour = in[4] - 1;
    d.minute = in[5] - 1;
    d.second = in[6] - 1;
    // Both year bytes are checked by themselves because a bad pair could still add up to a valid
    // year: 119 and 224 would also give 2024. A zero time byte becomes -1 and fails isValidDate.
    if (in[0] < 100 || in[1] < 100 || in[1] > 199 || !isValidDate(d)) return false;
    out = d;
    return true;
}

// Counts in years that start in March, so the leap day falls at the end: `a` is 1 for January and
// February, which belong to the year before. (153 * m + 2) / 5 is the number of days before month
// `m`. For 1 January 2000, a = 1, y = 6799 and m = 10, which gives 2451545. The arguments are not
// validated.
std::int64_t julianDay(int year, int month, int day) {
    const std::int64_t a = (14 - month) / 12;
    const std::int64_t y = year + 4800 - a;
    const std::int64_t m = month + 12 * a - 3;
    const std::int64_t base = day + (153 * m + 2) / 5 + 365 * y + y / 4;
    // The Julian calendar has no century correction, so it needs its own offset. The two offsets
    // make 15 October 1582 follow 4 October directly.
    if (beforeGregorian(year, month, day)) return base - 32083;
    return base - y / 100 + y / 400 - 32045;
}

// The inverse of julianDay. `b` counts centuries and `c` the days left (Julian dates need no
// century step), `d` is the year within them, `e` the day counted from 1 March and `m` the month
// from March. Day 2451545 gives b = 67, d = 99, e = 306 and m = 10, which is 1 January 2000.
bool fromJulianDay(std::int64_t jd, DateTime& out) {
    if (jd < kFirstJulianDay || jd > kLastJulianDay) return false;
    std::int64_t b = 0, c = 0;
    if (jd >= kGregorianStart) {
        const std::int64_t a = jd + 32044;
        b = (4 * a + 3) / 146097;
        c = a - 146097 * b / 4;
    } else {
        c = jd + 32082;
    }
    const std::int64_t d = (4 * c + 3) / 1461;
    const std::int64_t e = c - 1461 * d / 4;
    const std::int64_t m = (5 * e + 2) / 153;
    out = DateTime{};
    out.day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    // Months 10 and 11 counted from March are January and February of the next year, so m / 10
    // takes 12 off the month here and adds one to the year below.
    out.month = static_cast<int>(m + 3 - 12 * (m / 10));
    out.year = static_cast<int>(100 * b + d - 4800 + m / 10);
    return true;
}

double toDays(const DateTime& d) {
    return static_cast<double>(julianDay(d.year, d.month, d.day)) + secondsOfDay(d) / 86400.0;
}

bool fromDays(double days, DateTime& out, OraError& err) {
    // Rejects NaN, infinity and huge values before llround, whose result would not fit. The limits
    // are a day wide of the range on purpose; fromJulianDay makes the exact check after rounding.
    if (!std::isfinite(days) || days < kFirstJulianDay - 1 || days > kLastJulianDay + 1) {
        err = yearRange();
        return false;
    }
    // Rounds to whole seconds before splitting off the day, so 23:59:59.6 carries into 00:00:00 of
    // the next day rather than giving second 60.
    const std::int64_t total = std::llround(days * 86400.0);
    std::int64_t jd = total / 86400;
    std::int64_t secs = total % 86400;
    if (secs < 0) {
        secs += 86400;
        --jd;
    }
    DateTime d;
    if (!fromJulianDay(jd, d)) {
        err = yearRange();
        return false;
    }
    d.hour = static_cast<int>(secs / 3600);
    d.minute = static_cast<int>(secs / 60 % 60);
    d.second = static_cast<int>(secs % 60);
    out = d;
    return true;
}

bool addDays(const DateTime& d, double days, DateTime& out, OraError& err) {
    const double base = static_cast<double>(julianDay(d.year, d.month, d.day));
    // A double near 2.4 million days still resolves well under a millisecond, so the rounding in
    // fromDays recovers the intended second.
    return fromDays(base + (secondsOfDay(d) / 86400.0 + days), out, err);
}

double daysBetween(const DateTime& a, const DateTime& b) {
    // Subtracts in whole seconds, so the division at the end is the only inexact step.
    const std::int64_t secs =
        (julianDay(a.year, a.month, a.day) - julianDay(b.year, b.month, b.day)) * 86400 +
        (secondsOfDay(a) - secondsOfDay(b));
    return static_cast<double>(secs) / 86400.0;
}

bool addMonths(const DateTime& d, std::int64_t months, DateTime& out, OraError& err) {
    // 120000 months are 10000 years, more than the calendar spans, so no valid result is refused
    // and the sum below cannot overflow.
    if (months > 120000 || months < -120000) {
        err = yearRange();
        return false;
    }
    // Months counted from January of year 0, so a total below 12 lies before year 1. 31 January
    // 2024 plus 1 gives 24289, which is year 2024, remainder 1: February, and the day becomes 29.
    const std::int64_t total = static_cast<std::int64_t>(d.year) * 12 + (d.month - 1) + months;
    const std::int64_t year = total / 12;
    if (total < 12 || year > 9999) {
        err = yearRange();
        return false;
    }
    DateTime r = d;
    r.year = static_cast<int>(year);
    r.month = static_cast<int>(total % 12) + 1;
    const int last = daysInMonth(r.year, r.month);
    // The first test also moves days up: 28 February 2023 plus one month is 31 March.
    if (d.day == daysInMonth(d.year, d.month) || d.day > last) r.day = last;
    // A day that falls in the October 1582 gap moves on to the 15th, the next day that exists.
    if (r.year == 1582 && r.month == 10 && r.day > 4 && r.day < 15) r.day = 15;
    out = r;
    return true;
}

void monthsBetweenParts(const DateTime& a, const DateTime& b, std::int64_t& months, std::int64_t& seconds) {
    months = (a.year - b.year) * 12 + (a.month - b.month);
    const bool bothLast = a.day == daysInMonth(a.year, a.month) && b.day == daysInMonth(b.year, b.month);
    // Times are ignored when the days match or both are month ends. The seconds can have the
    // opposite sign to the months: 1 March 2023 against 31 January 2023 gives 2 months and minus
    // 30 days, about 1.03 months.
    seconds = a.day == b.day || bothLast ? 0 : (a.day - b.day) * 86400 + (secondsOfDay(a) - secondsOfDay(b));
}

double monthsBetween(const DateTime& a, const DateTime& b) {
    std::int64_t months = 0, seconds = 0;
    monthsBetweenParts(a, b, months, seconds);
    return static_cast<double>(months) + static_cast<double>(seconds) / (31.0 * 86400.0);
}

DateTime lastDay(const DateTime& d) {
    DateTime r = d;
    r.day = daysInMonth(d.year, d.month);
    return r;
}

namespace {

// The week units differ in where a week starts: Week counts from 1 January, MonthWeek from the 1st
// of the month, IsoWeek from Monday and WeekDay from the active NLS first weekday.
enum class Unit {
    Century,
    Year,
    IsoYear,
    Quarter,
    Month,
    Week,
    IsoWeek,
    MonthWeek,
    Day,
    WeekDay,
    Hour,
    Minute
};

bool unitOf(std::string_view fmt, Unit& unit) {
    struct Name {
        const char* text;
        Unit unit;
    };
    static constexpr Name kNames[] = {
        {"CC", Unit::Century},  {"SCC", Unit::Century},  {"SYYYY", Unit::Year},  {"YYYY", Unit::Year},
        {"YEAR", Unit::Year},   {"SYEAR", Unit::Year},   {"YYY", Unit::Year},    {"YY", Unit::Year},
        {"Y", Unit::Year},      {"IYYY", Unit::IsoYear}, {"IYY", Unit::IsoYear}, {"IY", Unit::IsoYear},
        {"I", Unit::IsoYear},   {"Q", Unit::Quarter},    {"MONTH", Unit::Month}, {"MON", Unit::Month},
        {"MM", Unit::Month},    {"RM", Unit::Month},     {"WW", Unit::Week},     {"IW", Unit::IsoWeek},
        {"W", Unit::MonthWeek}, {"DDD", Unit::Day},      {"DD", Unit::Day},      {"J", Unit::Day},
        {"DAY", Unit::WeekDay}, {"DY", Unit::WeekDay},   {"D", Unit::WeekDay},   {"HH", Unit::Hour},
        {"HH12", Unit::Hour},   {"HH24", Unit::Hour},    {"MI", Unit::Minute},
    };
    while (!fmt.empty() && fmt.front() == ' ') fmt.remove_prefix(1);
    while (!fmt.empty() && fmt.back() == ' ') fmt.remove_suffix(1);
    // A model of blanks only also ends up here, since the blanks are trimmed first.
    if (fmt.empty()) {
        unit = Unit::Day;
        return true;
    }
    for (const Name& n : kNames) {
        if (ruko::equalsIgnoringCase(fmt, n.text)) {
            unit = n.unit;
            return true;
        }
    }
    return false;
}

DateTime midnight(const DateTime& d) {
    DateTime r = d;
    r.hour = r.minute = r.second = 0;
    return r;
}

// The day must be within years 1 to 9999; the result of fromJulianDay is not checked, so callers
// compare with kFirstJulianDay first where a start may fall too early.
DateTime dayOf(std::int64_t jd) {
    DateTime r;
    fromJulianDay(jd, r);
    return r;
}

// Julian day of the Monday that starts ISO week 1 of `year`.
std::int64_t isoYearStart(int year) {
    // 4 January is in ISO week 1 by definition. In 2000 it is day 2451548, remainder 1, so the
    // year starts on Monday 3 January.
    const std::int64_t jan4 = julianDay(year, 1, 4);
    return jan4 - jan4 % 7;  // Julian day 0 is a Monday
}

// Start of the unit holding `d` (Julian day of its first day, or the time cut).
bool truncUnit(const DateTime& d, Unit unit, DateTime& out) {
    const std::int64_t jd = julianDay(d.year, d.month, d.day);
    switch (unit) {
        case Unit::Century: {
            out = DateTime{};
            // Centuries start in year 01: 2000 gives 1901 and 2001 gives 2001.
            out.year = (d.year - 1) / 100 * 100 + 1;
            return true;
        }
        case Unit::Year:
            out = DateTime{d.year, 1, 1, 0, 0, 0};
            return true;
        case Unit::IsoYear: {
            int y = d.year;
            // Days around New Year can belong to the neighbouring ISO year: 1 January 2000 lies
            // before the start of ISO year 2000, so it truncates to 4 January 1999.
            if (y < 9999 && jd >= isoYearStart(y + 1))
                ++y;
            else if (jd < isoYearStart(y))
                --y;
            const std::int64_t start = isoYearStart(y);
            if (start < kFirstJulianDay) return false;
            out = dayOf(start);
            return true;
        }
        case Unit::Quarter:
            out = DateTime{d.year, (d.month - 1) / 3 * 3 + 1, 1, 0, 0, 0};
            return true;
        case Unit::Month:
            out = DateTime{d.year, d.month, 1, 0, 0, 0};
            return true;
        case Unit::Week: {
            const std::int64_t jan1 = julianDay(d.year, 1, 1);
            // Works on day numbers, so weeks stay seven real days long even across the gap of
            // 1582.
            out = dayOf(jan1 + (jd - jan1) / 7 * 7);
            return true;
        }
        case Unit::IsoWeek: {
            const std::int64_t monday = jd - jd % 7;
            // 1 January 0001 is a Saturday, so its week starts before the first supported day and
            // there is no date to return.
            if (monday < kFirstJulianDay) return false;
            out = dayOf(monday);
            return true;
        }
        case Unit::MonthWeek:
            out = DateTime{d.year, d.month, (d.day - 1) / 7 * 7 + 1, 0, 0, 0};
            return true;
        case Unit::Day:
            out = midnight(d);
            return true;
        case Unit::WeekDay: {
            // (jd + 1) % 7 == 0 on a Sunday; the week starts on the territory's first day.
            const std::int64_t first = jd - (jd + 1 + 7 - activeNls().firstWeekday) % 7;
            if (first < kFirstJulianDay) return false;
            out = dayOf(first);
            return true;
        }
        case Unit::Hour:
            out = d;
            out.minute = out.second = 0;
            return true;
        case Unit::Minute:
            out = d;
            out.second = 0;
            return true;
    }
    return false;
}

OraError badUnit() { return oraError(1821, "date format not recognized"); }

}  // namespace

bool truncDate(const DateTime& d, std::string_view fmt, DateTime& out, OraError& err) {
    Unit unit;
    if (!unitOf(fmt, unit)) {
        err = badUnit();
        return false;
    }
    if (!truncUnit(d, unit, out)) {
        err = yearRange();
        return false;
    }
    return true;
}

// Truncates to the start of the unit, decides from `d` whether the upper half is reached, and
// returns either that start or the start of the next unit. `next` matters only when `up` is set.
bool roundDate(const DateTime& d, std::string_view fmt, DateTime& out, OraError& err) {
    Unit unit;
    if (!unitOf(fmt, unit)) {
        err = badUnit();
        return false;
    }
    DateTime start;
    if (!truncUnit(d, unit, start)) {
        err = yearRange();
        return false;
    }
    bool up = false;
    DateTime next = start;
    switch (unit) {
        case Unit::Century:
            // A century runs from its year 01 to its year 100; the second half rounds up.
            up = d.year - start.year >= 50;
            next.year = start.year + 100;
            break;
        case Unit::Year:
            up = d.month >= 7;
            next.year = start.year + 1;
            break;
        case Unit::IsoYear: {
            up = d.month >= 7;
            // The ISO year of `start` is the calendar year of its fourth day.
            const int isoYear = dayOf(julianDay(start.year, start.month, start.day) + 3).year;
            if (up && isoYear < 9999) next = dayOf(isoYearStart(isoYear + 1));
            break;
        }
        case Unit::Quarter: {
            const int monthInQuarter = d.month - start.month;
            // The middle of a quarter is the 16th of its second month: 15 May gives 1 April, 16
            // May gives 1 July.
            up = monthInQuarter > 1 || (monthInQuarter == 1 && d.day >= 16);
            next.month = start.month + 3;
            if (next.month > 12) {
                next.month -= 12;
                ++next.year;
            }
            break;
        }
        case Unit::Month:
            up = d.day >= 16;
            if (++next.month > 12) {
                next.month = 1;
                ++next.year;
            }
            break;
        case Unit::Week:
        case Unit::IsoWeek:
        case Unit::MonthWeek:
        case Unit::WeekDay:
            // `start` is at midnight, so the limit is noon on the fourth day of the week.
            up = daysBetween(d, start) >= 3.5;
            // The next start is computed only when rounding up, so a date at the very end of year
            // 9999 that rounds down raises no range error.
            if (up && !addDays(start, 7, next, err)) return false;
            // A week cut short by the year end is followed by 1 January. Normal years end in a
            // week of one or two days, too short to round up; 1582 has 355 days, so noon on 30
            // December 1582 gets here.
            if (unit == Unit::Week && up && next.year != start.year)
                next = DateTime{next.year, 1, 1, 0, 0, 0};
            if (unit == Unit::MonthWeek && up && next.month != start.month)
                next = DateTime{next.year, next.month, 1, 0, 0, 0};
            break;
        case Unit::Day:
            up = d.hour >= 12;
            if (up && !addDays(start, 1, next, err)) return false;
            break;
        case Unit::Hour:
            up = d.minute >= 30;
            // 1/24 has no exact binary form, but fromDays rounds to the second, so the result
            // lands on the full hour.
            if (up && !addDays(start, 1.0 / 24, next, err)) return false;
            break;
        case Unit::Minute:
            up = d.second >= 30;
            if (up && !addDays(start, 1.0 / 1440, next, err)) return false;
            break;
    }
    if (!up) {
        out = start;
        return true;
    }
    // The century, year, quarter and month cases change fields without a range check, so rounding
    // up from late 9999 reaches year 10000 and is caught here.
    if (!isValidDate(next)) {
        err = yearRange();
        return false;
    }
    out = next;
    return true;
}

DateTime currentDateTime() { return localDateTime(std::time(nullptr)); }

DateTime localDateTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    // localtime_r may report second 60 for a leap second, which isValidDate would reject.
    d.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    return d;
}

}  // namespace localdb
