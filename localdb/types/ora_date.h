// Oracle DATE semantics: the value, its storage text, its 7-byte internal form, date format
// models both ways, and the date functions.
//
// A DateTime is always a valid date of years 1 to 9999 with a time to the second (Oracle's
// calendar: Julian before 15 October 1582, Gregorian from then on). The storage text is
// 'YYYY-MM-DD HH24:MI:SS', which sorts as the dates do.
//
// Date format models are compiled once into a DateFormat (compileDateFormat, ORA-01821 for a
// bad model) and then used for formatting (no allocation beyond the output text) and parsing
// (TO_DATE's lenient rules, FX for exact matching). DateFormatCache keeps the compiled models
// of one connection.
#pragma once

#include <cstdint>
#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localdb/common/ora_error.h"

namespace localdb {

struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

constexpr std::size_t kDateTextLength = 19;  // 'YYYY-MM-DD HH24:MI:SS'

bool isLeapYear(int year);
int daysInMonth(int year, int month);
// True for a date of years 1..9999 that the calendar has (15 Oct 1582 follows 4 Oct 1582).
bool isValidDate(const DateTime& d);

// Storage text: out must hold kDateTextLength characters (no terminator written).
void writeDateText(const DateTime& d, char* out);
std::string dateText(const DateTime& d);
// Reads exactly 'YYYY-MM-DD HH24:MI:SS' of a valid date; false otherwise.
bool parseDateText(std::string_view text, DateTime& out);

// The 7-byte internal form: century + 100, year of century + 100, month, day, hour + 1,
// minute + 1, second + 1.
void toDate7(const DateTime& d, unsigned char out[7]);
bool fromDate7(const unsigned char in[7], DateTime& out);

// Julian day number (1 January 4712 BC is 1; 1 January 2000 is 2451545).
std::int64_t julianDay(int year, int month, int day);
// The date of a Julian day number (time 00:00:00); false outside years 1..9999.
bool fromJulianDay(std::int64_t jd, DateTime& out);
// Days since Julian day 0 with the time as a fraction.
double toDays(const DateTime& d);
// The date of a day count, rounded to the second; ORA-01841 outside years 1..9999.
bool fromDays(double days, DateTime& out, OraError& err);

// date + days (days may be negative and have a fraction).
bool addDays(const DateTime& d, double days, DateTime& out, OraError& err);
// a - b in days, with the time as a fraction.
double daysBetween(const DateTime& a, const DateTime& b);
// ADD_MONTHS: the last day of a month maps to the last day of the result month; a day past
// the end of the result month becomes its last day.
bool addMonths(const DateTime& d, std::int64_t months, DateTime& out, OraError& err);
// MONTHS_BETWEEN(a, b): whole months when both are the same day or both last days of their
// months, else the difference with the days (times included) over 31.
double monthsBetween(const DateTime& a, const DateTime& b);
// The same exactly: months + seconds / (31 * 86400).
void monthsBetweenParts(const DateTime& a, const DateTime& b, std::int64_t& months, std::int64_t& seconds);
DateTime lastDay(const DateTime& d);
// ROUND(date[, fmt]) and TRUNC(date[, fmt]); the format defaults to DD (empty `fmt`).
// ORA-01821 (date format not recognized) for an unknown unit.
bool roundDate(const DateTime& d, std::string_view fmt, DateTime& out, OraError& err);
bool truncDate(const DateTime& d, std::string_view fmt, DateTime& out, OraError& err);
// The current local date and time.
DateTime currentDateTime();
// The local date and time of the moment `t`.
DateTime localDateTime(std::time_t t);

// One element of a compiled date format model.
struct DateFormatItem {
    enum Kind : std::uint8_t {
        Literal,  // text copied out (punctuation, "quoted text"); in TO_DATE matched
        Yyyy,
        Yyy,
        Yy,
        Y,
        Rr,
        Rrrr,
        Syyyy,
        Cc,
        Q,
        Mm,
        Mon,
        Month,
        Rm,
        Ww,
        W,
        Iw,
        Dd,
        Dy,
        Day,
        D,
        Ddd,
        J,
        Hh12,
        Hh24,
        Mi,
        Ss,
        Sssss,
        Am,
        AmDots,  // AM/PM and A.M./P.M.
        Ff,      // fractional seconds (TIMESTAMP only): FF, or FF1..FF9 with `digits`
        Radix,   // X: the radix character '.', left out before an FF of no digits
        Tzh,     // zone elements (timestamps only): offset hours with their sign,
        Tzm,     // its minutes,
        Tzr,     // the zone: its region, or its offset '+HH:MM'
        Tzd,     // the region's abbreviation ('CEST')
    };
    Kind kind = Literal;
    std::uint8_t letterCase = 0;  // spelled words: 0 upper, 1 capitalised, 2 lower
    bool fm = false;              // FM in effect: no padding, no leading zeros
    bool quoted = false;          // a "quoted text" literal
    std::uint8_t digits = 0;      // Ff: 1..9 as written, 0 for FF (the value's precision)
    std::string text;             // Literal only
};

struct DateFormat {
    std::vector<DateFormatItem> items;
    bool fx = false;       // FX given: TO_DATE matches exactly
    bool needsNow = true;  // TO_DATE takes the year, century or month from the current date
};

// Compiles a model; ORA-01821 (date format not recognized) for an unknown element. FF and X
// (the radix character) are elements of a `timestamp` model only.
bool compileDateFormat(std::string_view model, DateFormat& out, OraError& err, bool timestamp = false);

// TO_CHAR(date, model), appended to `out`.
void formatDate(const DateTime& d, const DateFormat& fmt, std::string& out);
std::string formatDate(const DateTime& d, const DateFormat& fmt);
// With fractional seconds (a TIMESTAMP): FF prints `precision` digits of `nanos`; the zone
// elements print `zoneMinutes` (nothing for kNoZone), TZR the region in capitals when there is
// one, TZD `zoneAbbreviation`.
constexpr int kNoZone = 1 << 20;
void formatDateTime(const DateTime& d, int nanos, int precision, const DateFormat& fmt, std::string& out,
                    int zoneMinutes = kNoZone, std::string_view zoneRegion = {},
                    std::string_view zoneAbbreviation = {});
// Whether the model prints a time zone (TZH, TZM, TZR, TZD), and whether it prints TZD.
bool hasZoneElements(const DateFormat& fmt);
bool hasZoneAbbreviation(const DateFormat& fmt);

// TO_DATE(text, model). `now` supplies the year and month when the model has none.
// Errors: 01861 01830 01840 01843 01839 01847 01841 01858 01849 01850 01851 01852 and the
// range errors of DDD, J and SSSSS.
bool parseDate(std::string_view text, const DateFormat& fmt, const DateTime& now, DateTime& out,
               OraError& err);
// The same with FF read into `nanos` (0 when the model or the text has none).
bool parseDateTime(std::string_view text, const DateFormat& fmt, const DateTime& now, DateTime& out,
                   int& nanos, OraError& err);

// Compiled models by their text, for one connection (not thread-safe). Holds a bounded
// number of models, dropping the least recently used.
class DateFormatCache {
  public:
    explicit DateFormatCache(std::size_t capacity = 64, bool timestamp = false)
        : capacity_(capacity), timestamp_(timestamp) {}
    // The compiled model, or null with ORA-01821 in err. The pointer stays valid until the
    // model is dropped, i.e. until `capacity` other models have been looked up since.
    const DateFormat* get(std::string_view model, OraError& err);

  private:
    struct Entry {
        std::string model;
        DateFormat format;
    };
    std::size_t capacity_;
    bool timestamp_;            // compiles timestamp models (compileDateFormat)
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

}  // namespace localdb
