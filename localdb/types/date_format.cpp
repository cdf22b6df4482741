// Date format models: compiling a model, TO_CHAR(date, model) and TO_DATE(text, model).
//
// Formatting writes digits and English names straight into the output text: a compiled model
// costs no parsing per value. Parsing follows Oracle's lenient rules unless the model has FX:
// blanks are skipped, any punctuation matches any punctuation and may be left out between
// numbers, trailing time fields may be missing, MM takes a month name, MON and MONTH take each
// other's form, YY and RR take a four-digit year.
#include <cstring>

#include "base/ascii_case.h"
#include "localdb/types/nls_active.h"
#include "localdb/types/ora_date.h"

namespace localdb {

namespace {

using Kind = DateFormatItem::Kind;

// Upper case is required: readName folds the text it reads but not these names, and putWord lowers
// letters where the element's case asks for it.
constexpr const char* kMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                     "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Sunday is at index 0, to match the numbering of dayOfWeek.
constexpr const char* kDays[7] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                  "THURSDAY", "FRIDAY", "SATURDAY"};
// Several numerals begin with a shorter one (I, II, III), so readRoman looks for the longest match
// instead of stopping at the first.
constexpr const char* kRoman[12] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// Several spellings may share one kind: HH and HH12 are both Hh12, and AM and PM are both Am.
struct ElementName {
    const char* text;
    Kind kind;
};

// Longer names first, so that the first match is the longest.
constexpr ElementName kElements[] = {
    {"SSSSS", Kind::Sssss}, {"SYYYY", Kind::Syyyy}, {"MONTH", Kind::Month}, {"A.M.", Kind::AmDots},
    {"P.M.", Kind::AmDots}, {"HH24", Kind::Hh24},   {"HH12", Kind::Hh12},   {"YYYY", Kind::Yyyy},
    {"RRRR", Kind::Rrrr},   {"YYY", Kind::Yyy},     {"MON", Kind::Mon},     {"DDD", Kind::Ddd},
    {"DAY", Kind::Day},     {"YY", Kind::Yy},       {"RR", Kind::Rr},       {"CC", Kind::Cc},
    {"MM", Kind::Mm},       {"RM", Kind::Rm},       {"WW", Kind::Ww},       {"IW", Kind::Iw},
    {"DD", Kind::Dd},       {"DY", Kind::Dy},       {"HH", Kind::Hh12},     {"MI", Kind::Mi},
    {"SS", Kind::Ss},       {"AM", Kind::Am},       {"PM", Kind::Am},       {"Y", Kind::Y},
    {"Q", Kind::Q},         {"W", Kind::W},         {"D", Kind::D},         {"J", Kind::J},
};

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as alphanumeric, so a byte of a multi-byte character is never taken for
// punctuation. Unquoted in a model it ends in ORA-01821, and in a text it cannot stand for a
// separator.
bool isAlnum(char c) { return isLetter(c) || isDigit(c) || static_cast<unsigned char>(c) >= 0x80; }

// Case of a spelled element from its first two letters as written: MON, Mon, mon.
std::uint8_t letterCaseOf(std::string_view written) {
    // The result is 0 for upper case, 1 for an initial capital and 2 for lower case. Characters
    // that are not letters are passed over, so "a.m." gives 2. A single capital, as in D, has no
    // second letter and gives 0.
    char first = 0, second = 0;
    for (char c : written) {
        if (!isLetter(c)) continue;
        if (!first)
            first = c;
        else if (!second) {
            second = c;
            break;
        }
    }
    // A lower-case first letter decides alone: "mON" is treated as "mon".
    if (first >= 'a' && first <= 'z') return 2;
    if (second >= 'a' && second <= 'z') return 1;
    return 0;
}

// Codes missing from the table, such as 1843 or 1861, go to oraError by number alone.
OraError formatError(int code) {
    static constexpr struct {
        int code;
        const char* text;
    } kTexts[] = {
        {1810, "format code appears twice"},
        {1820, "format code cannot appear in date input format"},
        {1821, "date format not recognized"},
        {1846, "not a valid day of the week"},
        {1848, "day of year must be between 1 and 365 (366 for leap year)"},
        {1853, "seconds in day must be between 0 and 86399"},
        {1854, "julian date must be between 1 and 5373484"},
        {1855, "AM/A.M. or PM/P.M. required"},
        {1862, "the numeric value does not match the length of the format item"},
        {1880, "the fractional seconds must be between 0 and 999999999"},
    };
    for (const auto& t : kTexts)
        if (t.code == code) return oraError(code, t.text);
    return oraError(code);
}

}  // namespace

// Reads the model from left to right into a list of items; FM and FX add no item but switch a
// state. "DD-MON-RR" becomes Dd, "-", Mon, "-", Rr, with needsNow set because RR has no full year.
// After a failure `out` may hold the items read so far and must not be used.
bool compileDateFormat(std::string_view model, DateFormat& out, OraError& err, bool timestamp) {
    out = DateFormat{};
    bool fm = false;
    std::size_t p = 0;
    if (model.empty() || model.size() > 200) {
        err = formatError(1821);
        return false;
    }
    while (p < model.size()) {
        const std::string_view rest = model.substr(p);
        const char c = rest[0];
        // Quoted text runs to the next quote, with no escape for a quote inside it; a missing
        // closing quote is ORA-01821. The item is marked as quoted because readLiteral matches
        // such text letter by letter, not as loose punctuation.
        if (c == '"') {
            const std::size_t close = rest.find('"', 1);
            if (close == std::string_view::npos) {
                err = formatError(1821);
                return false;
            }
            DateFormatItem item;
            item.quoted = true;
            item.fm = fm;
            item.text = std::string(rest.substr(1, close - 1));
            out.items.push_back(std::move(item));
            p += close + 1;
            continue;
        }
        if (!isAlnum(c)) {
            // Neighbouring punctuation joins into one literal, so ", " is a single item and
            // readLiteral can count its characters together. A quoted literal is never extended,
            // since its text has to match as written.
            if (!out.items.empty() && out.items.back().kind == Kind::Literal && !out.items.back().quoted)
                out.items.back().text.push_back(c);
            else {
                DateFormatItem item;
                item.fm = fm;
                item.text = std::string(1, c);
                out.items.push_back(std::move(item));
            }
            ++p;
            continue;
        }
        // FM is a switch: each one reverses the state for the items that follow, and every item
        // keeps its own copy. In "FMDD FMMonth" the day is not padded but the month is.
        if (ruko::startsWithIgnoringCase(rest, "FM")) {
            fm = !fm;
            p += 2;
            continue;
        }
        // FX, unlike FM, is one flag for the whole model, so it also governs the items before it;
        // a second FX turns it off again.
        if (ruko::startsWithIgnoringCase(rest, "FX")) {
            out.fx = !out.fx;
            p += 2;
            continue;
        }
        // FF is known only to timestamp models; in a date model it falls through to the element
        // table and ends in ORA-01821. FF without a digit from 1 to 9 leaves `digits` at 0, which
        // means the value's own precision when printing and up to nine digits when reading.
        if (timestamp && ruko::startsWithIgnoringCase(rest, "FF")) {
            DateFormatItem item;
            item.kind = Kind::Ff;
            item.fm = fm;
            p += 2;
            if (p < model.size() && model[p] >= '1' && model[p] <= '9')
                item.digits = static_cast<std::uint8_t>(model[p++] - '0');
            out.items.push_back(std::move(item));
            continue;
        }
        if (timestamp &&
            (ruko::startsWithIgnoringCase(rest, "TZH") || ruko::startsWithIgnoringCase(rest, "TZM") ||
             ruko::startsWithIgnoringCase(rest, "TZR") || ruko::startsWithIgnoringCase(rest, "TZD"))) {
            DateFormatItem item;
            // The four zone names differ only in their third letter, so that letter selects the
            // kind.
            const char last = ruko::asciiUpper(rest[2]);
            item.kind = last == 'H' ? Kind::Tzh : last == 'M' ? Kind::Tzm : last == 'R' ? Kind::Tzr : Kind::Tzd;
            item.fm = fm;
            out.items.push_back(std::move(item));
            p += 3;
            continue;
        }
        if (timestamp && (c == 'X' || c == 'x')) {
            // The radix character, '.' in every territory the engine knows.
            DateFormatItem item;
            item.kind = Kind::Radix;
            item.fm = fm;
            out.items.push_back(std::move(item));
            ++p;
            continue;
        }
        const ElementName* found = nullptr;
        for (const ElementName& e : kElements) {
            if (ruko::startsWithIgnoringCase(rest, e.text)) {
                found = &e;
                break;
            }
        }
        // This catches letters that begin no element and also stray digits, which isAlnum kept out
        // of the literals.
        if (!found) {
            err = formatError(1821);
            return false;
        }
        const std::size_t len = std::strlen(found->text);
        DateFormatItem item;
        item.kind = found->kind;
        item.fm = fm;
        // The case is taken from the model as written, not from the table's upper-case spelling,
        // so that Mon prints Jan and mon prints jan.
        item.letterCase = letterCaseOf(rest.substr(0, len));
        out.items.push_back(std::move(item));
        p += len;
    }
    // Finds out whether parsing needs the current date. A missing day does not count, because
    // parseDateTime sets it to 1: "YYYY-MM" needs no current date, while "HH24:MI" and "DD-MON-RR"
    // do.
    bool fullYear = false, month = false;
    for (const DateFormatItem& it : out.items) {
        switch (it.kind) {
            case Kind::Yyyy:
            case Kind::Rrrr:
            case Kind::Syyyy:
                fullYear = true;
                break;
            case Kind::Mm:
            case Kind::Mon:
            case Kind::Month:
            case Kind::Rm:
            // The day of the year fixes the month as well.
            case Kind::Ddd:
                month = true;
                break;
            case Kind::J:
                fullYear = month = true;
                break;
            default:
                break;
        }
    }
    out.needsNow = !(fullYear && month);
    return true;
}

namespace {

// Collects the digits from the last to the first, pads with zeros and then writes them in reverse.
// With width 2, 7 becomes "07", or "7" under FM. A number wider than `width` is written whole, and
// a sign is not written.
void putNumber(std::string& out, int value, int width, bool fm) {
    char buf[12];
    int n = 0;
    unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (!fm)
        while (n < width) buf[n++] = '0';
    while (n > 0) out.push_back(buf[--n]);
}

// An English name in the element's case, padded with blanks to `pad` characters unless FM.
void putWord(std::string& out, const char* word, std::size_t keep, std::uint8_t letterCase, std::size_t pad,
             bool fm) {
    std::size_t n = std::strlen(word);
    // `keep` cuts the name for the short forms: 3 turns JANUARY into JAN.
    if (keep < n) n = keep;
    for (std::size_t k = 0; k < n; ++k) {
        char c = word[k];
        if (letterCase == 2 || (letterCase == 1 && k > 0)) c = ruko::asciiLower(c);
        out.push_back(c);
    }
    // MAY with a pad of 9 gets six blanks, so that month names line up in a column.
    if (!fm)
        for (std::size_t k = n; k < pad; ++k) out.push_back(' ');
}

// Julian days divisible by 7 are Mondays, hence the 1 added to make Sunday 0. Day 2451545, 1
// January 2000, gives 2451546 % 7 = 6, a Saturday.
int dayOfWeek(std::int64_t jd) { return static_cast<int>((jd + 1) % 7); }  // 0 = Sunday

// The difference to 1 January plus one: 1 February is 31 days later and gives 32.
int dayOfYear(const DateTime& d) {
    return static_cast<int>(julianDay(d.year, d.month, d.day) - julianDay(d.year, 1, 1)) + 1;
}

int isoWeek(const DateTime& d) {
    const std::int64_t jd = julianDay(d.year, d.month, d.day);
    // ISO week 1 is the one holding 4 January. As Julian days divisible by 7 are Mondays, taking
    // off the remainder gives the Monday that starts it.
    auto start = [](int year) {
        const std::int64_t jan4 = julianDay(year, 1, 4);
        return jan4 - jan4 % 7;
    };
    // Days around New Year can belong to a week of the neighbouring year. 1 January 2021 is a
    // Friday before that year's first Monday, 4 January, so it is counted from the start of 2020,
    // 368 days earlier: 368 / 7 + 1 = 53.
    std::int64_t s = start(d.year);
    if (jd < s)
        s = start(d.year - 1);
    else if (jd >= start(d.year + 1))
        s = start(d.year + 1);
    return static_cast<int>((jd - s) / 7) + 1;
}

}  // namespace

// A DATE has no fraction, so the fraction and its precision are passed as 0.
void formatDate(const DateTime& d, const DateFormat& fmt, std::string& out) {
    formatDateTime(d, 0, 0, fmt, out);
}

// parseDateTime rejects such elements with ORA-01821, so a model for which this is true cannot be
// handed to it as it is.
bool hasZoneElements(const DateFormat& fmt) {
    for (const DateFormatItem& it : fmt.items)
        if (it.kind == Kind::Tzh || it.kind == Kind::Tzm || it.kind == Kind::Tzr || it.kind == Kind::Tzd)
            return true;
    return false;
}

// TZD is the one element that formatDateTime fills from `zoneAbbreviation`.
bool hasZoneAbbreviation(const DateFormat& fmt) {
    for (const DateFormatItem& it : fmt.items)
        if (it.kind == Kind::Tzd) return true;
    return false;
}

// Appends to `out` without clearing it. The fields are not checked: the month is used as an index
// and must be 1 to 12, and `nanos` must lie between 0 and 999999999. With kNoZone the zone
// elements print nothing.
void formatDateTime(const DateTime& d, int nanos, int precision, const DateFormat& fmt, std::string& out,
                    int zoneMinutes, std::string_view zoneRegion, std::string_view zoneAbbreviation) {
    for (std::size_t k = 0; k < fmt.items.size(); ++k) {
        const DateFormatItem& it = fmt.items[k];
        // Hours and minutes are split from the magnitude and the sign is written apart: -330 gives
        // "-05" for TZH and "30" for TZM. An offset of -30 still shows its sign, as "-00".
        const int zone = zoneMinutes < 0 ? -zoneMinutes : zoneMinutes;
        switch (it.kind) {
            case Kind::Tzh:
                if (zoneMinutes == kNoZone) break;
                out.push_back(zoneMinutes < 0 ? '-' : '+');
                putNumber(out, zone / 60, 2, it.fm);
                break;
            case Kind::Tzm:
                if (zoneMinutes != kNoZone) putNumber(out, zone % 60, 2, it.fm);
                break;
            case Kind::Tzd:
                if (zoneMinutes != kNoZone) out += zoneAbbreviation;
                break;
            case Kind::Tzr:
                if (zoneMinutes == kNoZone) break;
                // A named region is printed in upper case; without one the offset stands in, such
                // as +05:30, with two digits in both parts even under FM.
                if (!zoneRegion.empty()) {
                    out += ruko::asciiUpperText(zoneRegion);
                    break;
                }
                out.push_back(zoneMinutes < 0 ? '-' : '+');
                putNumber(out, zone / 60, 2, false);
                out.push_back(':');
                putNumber(out, zone % 60, 2, false);
                break;
            case Kind::Radix: {
                // The radix is left out when the FF after it will print no digits, so that a value
                // of precision 0 does not end in a bare decimal point.
                const DateFormatItem* next = k + 1 < fmt.items.size() ? &fmt.items[k + 1] : nullptr;
                if (!(next && next->kind == Kind::Ff && next->digits == 0 && precision == 0))
                    out.push_back(activeNls().decimal);
                break;
            }
            case Kind::Ff: {
                // A digit in the model wins over the value's precision, which is held to 0 to 9
                // because the buffer below has nine digits to give.
                const int n = it.digits ? it.digits : precision < 0 ? 0 : precision > 9 ? 9 : precision;
                char digits[10];
                int v = nanos;
                // Writes nine digits with leading zeros and then cuts, without rounding: 5000000
                // is "005000000", and FF3 prints "005". The inner `k` hides the item index but
                // does not change it.
                for (int k = 8; k >= 0; --k) {
                    digits[k] = static_cast<char>('0' + v % 10);
                    v /= 10;
                }
                out.append(digits, static_cast<std::size_t>(n));
                break;
            }
            case Kind::Literal:
                out += it.text;
                break;
            case Kind::Yyyy:
            case Kind::Rrrr:
                putNumber(out, d.year, 4, it.fm);
                break;
            case Kind::Syyyy:
                // The blank takes the place of a sign; FM drops it.
                if (!it.fm) out.push_back(' ');
                putNumber(out, d.year, 4, it.fm);
                break;
            case Kind::Yyy:
                putNumber(out, d.year % 1000, 3, it.fm);
                break;
            case Kind::Yy:
            case Kind::Rr:
                putNumber(out, d.year % 100, 2, it.fm);
                break;
            case Kind::Y:
                putNumber(out, d.year % 10, 1, it.fm);
                break;
            case Kind::Cc:
                // A century ends with its hundredth year: 2000 gives 1999 / 100 + 1 = 20, and 2001
                // gives 21.
                putNumber(out, (d.year - 1) / 100 + 1, 2, it.fm);
                break;
            case Kind::Q:
                putNumber(out, (d.month - 1) / 3 + 1, 1, it.fm);
                break;
            case Kind::Mm:
                putNumber(out, d.month, 2, it.fm);
                break;
            case Kind::Mon:
                // FM has no effect here, since the name is cut to exactly the three characters of
                // its field.
                putWord(out, kMonths[d.month - 1], 3, it.letterCase, 3, true);
                break;
            case Kind::Month:
                putWord(out, kMonths[d.month - 1], 9, it.letterCase, 9, it.fm);
                break;
            case Kind::Rm:
                // Roman numerals have no mixed form: RM prints upper case, and both Rm and rm
                // print lower case. The field is four wide for VIII, the longest numeral.
                putWord(out, kRoman[d.month - 1], 4, it.letterCase == 0 ? 0 : 2, 4, it.fm);
                break;
            case Kind::Ww:
                // Weeks start on the weekday of 1 January, so the eighth day of the year opens
                // week 2; W does the same from the first of the month.
                putNumber(out, (dayOfYear(d) - 1) / 7 + 1, 2, it.fm);
                break;
            case Kind::W:
                putNumber(out, (d.day - 1) / 7 + 1, 1, it.fm);
                break;
            case Kind::Iw:
                putNumber(out, isoWeek(d), 2, it.fm);
                break;
            case Kind::Dd:
                putNumber(out, d.day, 2, it.fm);
                break;
            case Kind::Dy:
                putWord(out, kDays[dayOfWeek(julianDay(d.year, d.month, d.day))], 3, it.letterCase, 3, true);
                break;
            case Kind::Day:
                putWord(out, kDays[dayOfWeek(julianDay(d.year, d.month, d.day))], 9, it.letterCase, 9, it.fm);
                break;
            case Kind::D:  // counted from the territory's first day of the week
                // The added 7 keeps the difference from going negative. With Monday (1) as the
                // first day, Sunday gives (0 + 7 - 1) % 7 + 1 = 7.
                putNumber(out, (dayOfWeek(julianDay(d.year, d.month, d.day)) + 7 - activeNls().firstWeekday) % 7 + 1, 1,
                          it.fm);
                break;
            case Kind::Ddd:
                putNumber(out, dayOfYear(d), 3, it.fm);
                break;
            case Kind::J:
                putNumber(out, static_cast<int>(julianDay(d.year, d.month, d.day)), 7, it.fm);
                break;
            case Kind::Hh12:
                // Hours 0 and 12 both print as 12, and 13 prints as 1.
                putNumber(out, d.hour % 12 == 0 ? 12 : d.hour % 12, 2, it.fm);
                break;
            case Kind::Hh24:
                putNumber(out, d.hour, 2, it.fm);
                break;
            case Kind::Mi:
                putNumber(out, d.minute, 2, it.fm);
                break;
            case Kind::Ss:
                putNumber(out, d.second, 2, it.fm);
                break;
            case Kind::Sssss:
                putNumber(out, d.hour * 3600 + d.minute * 60 + d.second, 5, it.fm);
                break;
            case Kind::Am:
                // The hour picks the mark, not the model's spelling: a model with AM prints PM in
                // the afternoon.
                putWord(out, d.hour < 12 ? "AM" : "PM", 2, it.letterCase, 2, true);
                break;
            case Kind::AmDots:
                putWord(out, d.hour < 12 ? "A.M." : "P.M.", 4, it.letterCase, 4, true);
                break;
        }
    }
}

std::string formatDate(const DateTime& d, const DateFormat& fmt) {
    std::string out;
    out.reserve(32);
    formatDate(d, fmt, out);
    return out;
}

namespace {

// What TO_DATE has read so far; -1 = not given.
struct Fields {
    int year = -1;
    bool yearFromTwoDigits = false;  // YY/RR with two digits: the century comes from `now`
    bool rr = false;
    // Kept apart from `year` because resolveYear must add the missing leading digits, whose number
    // depends on how many were read.
    int partialYear = -1, partialDigits = 0;  // Y and YYY: the last digits of the year
    int month = -1, day = -1, dayOfYear = -1, dayOfWeek = -1;
    std::int64_t julian = -1;
    // The 12-hour value is stored as read, since its AM or PM mark may come before or after it;
    // parseDateTime joins the two at the end.
    int hour12 = -1, hour24 = -1, minute = -1, second = -1, secondsOfDay = -1;
    int meridian = -1;  // 0 AM, 1 PM
    int nanos = -1;
};

// Reads the text in one pass, moving `p_` forward as each model item is matched. It keeps a view
// of the text and references to the format and the error, which must outlive it, and it serves one
// run because `p_` is not reset.
class DateParser {
  public:
    DateParser(std::string_view text, const DateFormat& fmt, OraError& err)
        : s_(text), fmt_(fmt), err_(err) {}

    bool run(Fields& f) {
        const auto& items = fmt_.items;
        for (std::size_t k = 0; k < items.size(); ++k) {
            const DateFormatItem& it = items[k];
            // Under FX blanks are left in place and have to be matched by the model's own
            // literals.
            if (!fmt_.fx) skipBlanks();
            // With "YYYY-MM-DD HH24:MI:SS" the text "2024-01-02" passes, but "2024-01" fails with
            // ORA-01840 because DD is still to come. This test also guarantees that readItem
            // starts with at least one character left, which lets it look at `s_[p_]` directly.
            if (p_ >= s_.size()) {
                // The text ended: what is left of the model may only be time fields.
                for (std::size_t r = k; r < items.size(); ++r) {
                    if (!isTimeOrLiteral(items[r].kind)) return fail(1840);
                }
                return true;
            }
            if (!readItem(it, k, f)) return false;
        }
        if (!fmt_.fx) skipBlanks();
        // Text left over after the last item is ORA-01830.
        if (p_ < s_.size()) return fail(1830);
        return true;
    }

  private:
    // Zone elements are not in the list, so a text that ends before one fails like a text without
    // its day.
    static bool isTimeOrLiteral(Kind k) {
        switch (k) {
            case Kind::Literal:
            case Kind::Hh12:
            case Kind::Hh24:
            case Kind::Mi:
            case Kind::Ss:
            case Kind::Sssss:
            case Kind::Am:
            case Kind::AmDots:
            case Kind::Ff:
            case Kind::Radix:
                return true;
            default:
                return false;
        }
    }
    // Tells readLiteral whether the next element starts with a name, in which case a letter may
    // follow directly where the model has punctuation.
    static bool isNumeric(Kind k) {
        switch (k) {
            case Kind::Literal:
            case Kind::Mon:
            case Kind::Month:
            case Kind::Rm:
            case Kind::Dy:
            case Kind::Day:
            case Kind::Am:
            case Kind::AmDots:
                return false;
            default:
                return true;
        }
    }

    // Returns false so that a caller can set the error and give up in one statement.
    bool fail(int code) {
        err_ = formatError(code);
        return false;
    }

    void skipBlanks() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r')) ++p_;
    }

    // Counts the digits ahead without consuming them; the readers decide how many to take.
    std::size_t digitRun() const {
        std::size_t n = 0;
        while (p_ + n < s_.size() && isDigit(s_[p_ + n])) ++n;
        return n;
    }

    bool readLiteral(const DateFormatItem& it, std::size_t index) {
        // FX compares the literal exactly, including case, blanks and the kind of punctuation.
        if (fmt_.fx) {
            if (s_.substr(p_, it.text.size()) != it.text) return fail(1861);
            p_ += it.text.size();
            return true;
        }
        // Leading blanks of the literal are dropped because run has already skipped those of the
        // text. Letters match in either case.
        if (it.quoted) {
            std::string_view lit = it.text;
            while (!lit.empty() && lit.front() == ' ') lit.remove_prefix(1);
            for (std::size_t k = 0; k < lit.size(); ++k) {
                if (p_ + k >= s_.size() || ruko::asciiUpper(s_[p_ + k]) != ruko::asciiUpper(lit[k]))
                    return fail(1861);
            }
            p_ += lit.size();
            return true;
        }
        // Punctuation and blanks: as many punctuation characters of any kind as the literal has
        // (at least one may stand for blanks), or none when the numbers around are complete.
        std::size_t count = 0;
        // Blanks in the literal do not count, but a literal of blanks alone allows one mark, so
        // "YYYY MM" reads "2024-01".
        for (char c : it.text)
            if (c != ' ') ++count;
        if (count == 0) count = 1;
        std::size_t taken = 0;
        while (taken < count && p_ < s_.size() && !isAlnum(s_[p_])) {
            ++p_;
            ++taken;
            skipBlanks();
        }
        // Nothing taken is fine before a digit: in "20240102" under YYYY-MM-DD the year stops
        // after four digits and the hyphen is simply passed over.
        if (taken > 0 || p_ >= s_.size() || isDigit(s_[p_])) return true;
        // A letter where the model has punctuation: right only before a spelled element.
        const auto& items = fmt_.items;
        // This lets "01JAN24" through under DD-MON-RR.
        if (index + 1 < items.size() && !isNumeric(items[index + 1].kind)) return true;
        return fail(1861);
    }

    // Reads a number of at most `width` digits; exact width under FX without FM.
    bool readNumber(const DateFormatItem& it, std::size_t width, int& value) {
        // A plus sign is skipped; a minus is refused with ORA-01841, since parseDateTime accepts
        // years from 1 to 9999.
        if (it.kind == Kind::Syyyy && p_ < s_.size() && (s_[p_] == '-' || s_[p_] == '+')) {
            if (s_[p_] == '-') return fail(1841);
            ++p_;
        }
        const std::size_t run = digitRun();
        if (run == 0) return fail(1858);
        // Digits beyond the width stay for the next item, which is how numbers without separators
        // are split. The callers ask for at most seven digits, so the int cannot overflow.
        const std::size_t n = run < width ? run : width;
        // FXDD refuses "5" with ORA-01862, while FXFMDD takes it.
        if (fmt_.fx && !it.fm && n != width) return fail(1862);
        int v = 0;
        for (std::size_t k = 0; k < n; ++k) v = v * 10 + (s_[p_ + k] - '0');
        p_ += n;
        value = v;
        return true;
    }

    // Matches one of `names` (full, or its first three letters when `abbrev`) at the text.
    int readName(const char* const* names, int count, bool full, bool abbrev) {
        // Full names are tried before abbreviations: otherwise "MARCH" would match as MAR and
        // leave "CH" for the next item. Returns the index and moves past the name, or returns -1
        // and leaves the position alone.
        for (int pass = 0; pass < 2; ++pass) {
            const bool wantFull = pass == 0;
            if ((wantFull && !full) || (!wantFull && !abbrev)) continue;
            for (int k = 0; k < count; ++k) {
                const std::size_t len = wantFull ? std::strlen(names[k]) : 3;
                if (p_ + len > s_.size()) continue;
                bool match = true;
                for (std::size_t c = 0; c < len && match; ++c)
                    match = ruko::asciiUpper(s_[p_ + c]) == names[k][c];
                if (match) {
                    p_ += len;
                    return k;
                }
            }
        }
        return -1;
    }

    bool readRoman(int& month) {
        int best = -1;
        std::size_t bestLen = 0;
        for (int k = 0; k < 12; ++k) {
            const std::size_t len = std::strlen(kRoman[k]);
            // A numeral no longer than the best match is skipped, so "VIII" goes from V through VI
            // and VII to VIII.
            if (p_ + len > s_.size() || len <= bestLen) continue;
            bool match = true;
            for (std::size_t c = 0; c < len && match; ++c)
                match = ruko::asciiUpper(s_[p_ + c]) == kRoman[k][c];
            if (match) {
                best = k;
                bestLen = len;
            }
        }
        if (best < 0) return fail(1843);
        p_ += bestLen;
        month = best + 1;
        return true;
    }

    // Works because -1 marks a field not yet given and the values read are never negative. A
    // second element for the same field is ORA-01810.
    bool once(int current) { return current < 0 || fail(1810); }

    // Checks the range of each field by itself. Whether the fields fit together, such as the day
    // and the length of the month, is left to parseDateTime, when the year is known.
    bool readItem(const DateFormatItem& it, std::size_t index, Fields& f) {
        int v = 0;
        switch (it.kind) {
            case Kind::Literal:
                return readLiteral(it, index);
            case Kind::Yyyy:
            case Kind::Rrrr:
            case Kind::Syyyy:
                if (!once(f.year) || !readNumber(it, 4, v)) return false;
                f.year = v;
                return true;
            case Kind::Yy:
            case Kind::Rr: {
                if (!once(f.year)) return false;
                const std::size_t run = digitRun();
                // A run of three or four digits is taken as the full year, so "1999" under RR is
                // 1999. Longer runs are not: "240102" under YYMMDD gives 24 and leaves the rest
                // for the month and day.
                const bool four = !fmt_.fx && (run == 3 || run == 4);
                if (!readNumber(it, four ? run : 2, v)) return false;
                f.year = v;
                f.yearFromTwoDigits = !four;
                f.rr = it.kind == Kind::Rr;
                return true;
            }
            case Kind::Yyy:
            case Kind::Y: {
                if (!once(f.year) || !once(f.partialYear)) return false;
                const int width = it.kind == Kind::Y ? 1 : 3;
                if (!readNumber(it, static_cast<std::size_t>(width), v)) return false;
                f.partialYear = v;
                f.partialDigits = width;
                return true;
            }
            case Kind::Cc:
            case Kind::Q:
            case Kind::Ww:
            case Kind::W:
            case Kind::Iw:
                // These elements can be printed, but they do not determine a date on their own.
                return fail(1820);
            case Kind::Mm:
                if (!once(f.month)) return false;
                if (!fmt_.fx && isLetter(s_[p_])) {
                    const int m = readName(kMonths, 12, true, true);
                    if (m < 0) return fail(1843);
                    f.month = m + 1;
                    return true;
                }
                if (!readNumber(it, 2, v)) return false;
                if (v < 1 || v > 12) return fail(1843);
                f.month = v;
                return true;
            case Kind::Mon:
            case Kind::Month: {
                if (!once(f.month)) return false;
                // In lenient mode both forms are accepted for both elements; under FX, MON takes
                // just the three-letter form and MONTH just the full name.
                const bool full = it.kind == Kind::Month || !fmt_.fx;
                const bool abbrev = it.kind == Kind::Mon || !fmt_.fx;
                const int m = readName(kMonths, 12, full, abbrev);
                if (m < 0) return fail(1843);
                f.month = m + 1;
                return true;
            }
            case Kind::Rm:
                if (!once(f.month)) return false;
                return readRoman(f.month);
            case Kind::Dd:
                if (!once(f.day) || !readNumber(it, 2, v)) return false;
                // 31 is the limit for any month; "31" in April passes here and becomes ORA-01839
                // in parseDateTime.
                if (v < 1 || v > 31) return fail(1847);
                f.day = v;
                return true;
            case Kind::Ddd:
                if (!once(f.dayOfYear) || !readNumber(it, 3, v)) return false;
                // 366 passes here for any year; parseDateTime refuses it when the year is not a
                // leap year.
                if (v < 1 || v > 366) return fail(1848);
                f.dayOfYear = v;
                return true;
            case Kind::J:
                // Tested directly because this field is 64 bits wide and `once` takes an int.
                if (f.julian >= 0) return fail(1810);
                if (!readNumber(it, 7, v)) return false;
                if (v < 1 || v > 5373484) return fail(1854);
                f.julian = v;
                return true;
            case Kind::Dy:
            case Kind::Day: {
                if (!once(f.dayOfWeek)) return false;
                const int d =
                    readName(kDays, 7, it.kind == Kind::Day || !fmt_.fx, it.kind == Kind::Dy || !fmt_.fx);
                if (d < 0) return fail(1846);
                f.dayOfWeek = d;
                return true;
            }
            case Kind::D:
                if (!once(f.dayOfWeek) || !readNumber(it, 1, v)) return false;
                if (v < 1 || v > 7) return fail(1846);
                f.dayOfWeek = v - 1;
                return true;
            case Kind::Hh12:
                // HH12 and HH24 exclude each other: a model with both fails with ORA-01810 instead
                // of letting one hour overrule the other.
                if (!once(f.hour12) || !once(f.hour24) || !readNumber(it, 2, v)) return false;
                if (v < 1 || v > 12) return fail(1849);
                f.hour12 = v;
                return true;
            case Kind::Hh24:
                if (!once(f.hour24) || !once(f.hour12) || !readNumber(it, 2, v)) return false;
                if (v > 23) return fail(1850);
                f.hour24 = v;
                return true;
            case Kind::Mi:
                if (!once(f.minute) || !readNumber(it, 2, v)) return false;
                if (v > 59) return fail(1851);
                f.minute = v;
                return true;
            case Kind::Ss:
                if (!once(f.second) || !readNumber(it, 2, v)) return false;
                if (v > 59) return fail(1852);
                f.second = v;
                return true;
            case Kind::Sssss:
                if (!once(f.secondsOfDay) || !readNumber(it, 5, v)) return false;
                if (v > 86399) return fail(1853);
                f.secondsOfDay = v;
                return true;
            case Kind::Tzh:
            case Kind::Tzm:
            case Kind::Tzr:
            case Kind::Tzd:
                // Zones are read by TO_TIMESTAMP_TZ, which takes them off the text's end first.
                return fail(1821);
            case Kind::Radix:
                // The session's decimal character is accepted in both modes; other punctuation
                // passes only without FX.
                if (s_[p_] == activeNls().decimal) {
                    ++p_;
                    return true;
                }
                if (fmt_.fx || isAlnum(s_[p_])) return fail(1861);
                ++p_;
                return true;
            case Kind::Ff: {
                if (!once(f.nanos)) return false;
                const std::size_t width = it.digits ? it.digits : 9;
                const std::size_t run = digitRun();
                if (run == 0) return fail(1858);
                // Too many digits are an error here, whereas readNumber would leave them for the
                // next item.
                if (run > width) return fail(1880);
                int value = 0;
                // Missing digits are filled with zeros on the right, as they are decimal places:
                // "5" becomes 500000000 and "123" becomes 123000000.
                for (std::size_t k = 0; k < 9; ++k) value = value * 10 + (k < run ? s_[p_ + k] - '0' : 0);
                p_ += run;
                f.nanos = value;
                return true;
            }
            case Kind::Am:
            case Kind::AmDots: {
                if (!once(f.meridian)) return false;
                static constexpr const char* kMarks[4] = {"A.M.", "P.M.", "AM", "PM"};
                // AM and A.M. accept each other's spelling, and either half of the day. The
                // morning marks stand at even places in the table, so `m % 2` is 0 for AM and 1
                // for PM.
                const int m = readName(kMarks, 4, true, false);
                if (m < 0) return fail(1855);
                f.meridian = m % 2;
                return true;
            }
        }
        return true;
    }

    std::string_view s_;
    const DateFormat& fmt_;
    OraError& err_;
    std::size_t p_ = 0;
};

int resolveYear(const Fields& f, const DateTime& now) {
    // Replaces the last digits of the current year: in 2024, "5" under Y gives 2020 + 5 = 2025,
    // and "999" under YYY gives 2999.
    if (f.partialYear >= 0) {
        const int mod = f.partialDigits == 1 ? 10 : 1000;
        return now.year - now.year % mod + f.partialYear;
    }
    if (f.year < 0) return now.year;
    if (!f.yearFromTwoDigits) return f.year;
    // YY stays in the current century whatever the distance: in 2024, "99" is 2099.
    const int century = now.year / 100 * 100;
    if (!f.rr) return century + f.year;
    // RR picks the century by halves. In 2024, "49" is 2049 and "50" is 1950; in 1995, "24" is
    // 2024 and "95" is 1995.
    const int current = now.year % 100;
    if (f.year < 50) return current < 50 ? century + f.year : century + 100 + f.year;
    return current < 50 ? century - 100 + f.year : century + f.year;
}

}  // namespace

// Shares the timestamp path and drops the fraction.
bool parseDate(std::string_view text, const DateFormat& fmt, const DateTime& now, DateTime& out,
               OraError& err) {
    int nanos = 0;
    return parseDateTime(text, fmt, now, out, nanos, err);
}

// Collects the fields first and combines them afterwards, so their order in the model does not
// matter. `out` and `nanos` are written only on success.
bool parseDateTime(std::string_view text, const DateFormat& fmt, const DateTime& now, DateTime& out,
                   int& nanos, OraError& err) {
    Fields f;
    DateParser parser(text, fmt, err);
    if (!parser.run(f)) return false;

    DateTime d;
    // A Julian day gives the whole date, so nothing is taken from `now` here.
    if (f.julian >= 0) {
        if (!fromJulianDay(f.julian, d)) {
            err = oraError(1841);
            return false;
        }
    } else {
        d.year = resolveYear(f, now);
        if (d.year < 1 || d.year > 9999) {
            err = oraError(1841);
            return false;
        }
        if (f.dayOfYear >= 0) {
            if (f.dayOfYear > (isLeapYear(d.year) ? 366 : 365)) {
                err = formatError(1848);
                return false;
            }
            // Day 60 is 59 days after 1 January: 1 March in 2023, but 29 February in 2024.
            fromJulianDay(julianDay(d.year, 1, 1) + f.dayOfYear - 1, d);
        } else {
            // A missing month is the current one, but a missing day is the first, not today.
            d.month = f.month >= 0 ? f.month : now.month;
            d.day = f.day >= 0 ? f.day : 1;
            // 5 to 14 October 1582 were skipped in the change from the Julian to the Gregorian
            // calendar, so they count as days that do not exist.
            if (d.day > daysInMonth(d.year, d.month) ||
                (d.year == 1582 && d.month == 10 && d.day > 4 && d.day < 15)) {
                err = oraError(1839);
                return false;
            }
        }
    }
    // 45296 seconds split into 12:34:56. This comes first, so that hour, minute and second
    // elements given as well replace their part.
    if (f.secondsOfDay >= 0) {
        d.hour = f.secondsOfDay / 3600;
        d.minute = f.secondsOfDay / 60 % 60;
        d.second = f.secondsOfDay % 60;
    }
    if (f.hour24 >= 0) d.hour = f.hour24;
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM is hour 0, 12 PM is 12
    // and 1 PM is 13. Without a mark the hour counts as morning.
    if (f.hour12 >= 0) d.hour = f.hour12 % 12 + (f.meridian == 1 ? 12 : 0);
    if (f.minute >= 0) d.minute = f.minute;
    if (f.second >= 0) d.second = f.second;
    nanos = f.nanos >= 0 ? f.nanos : 0;
    out = d;
    return true;
}

// Keeps the compiled models in order of last use, the newest in front, with an index to find them
// by text. The key is the exact spelling, since case changes the output. The returned pointer
// belongs to the cache and holds until its entry is evicted; null means that the model did not
// compile and `err` is set.
const DateFormat* DateFormatCache::get(std::string_view model, OraError& err) {
    // A statement formats many values with one model: the last one used is checked first.
    if (!entries_.empty() && entries_.front().model == model) return &entries_.front().format;
    auto found = index_.find(model);
    if (found != index_.end()) {
        // Splicing moves the entry without copying it, so the iterators in the index and pointers
        // handed out earlier stay valid.
        if (found->second != entries_.begin()) entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->format;
    }
    Entry entry;
    // Compiling comes before eviction, so a bad model is not stored and pushes no good one out.
    if (!compileDateFormat(model, entry.format, err, timestamp_)) return nullptr;
    entry.model = std::string(model);
    // Drops the entry unused for longest. The index goes first because its key is read from the
    // entry that pop_back destroys. Even with a capacity of 0 the newest entry stays, as the
    // caller needs its pointer.
    if (entries_.size() >= capacity_ && !entries_.empty()) {
        index_.erase(entries_.back().model);
        entries_.pop_back();
    }
    entries_.push_front(std::move(entry));
    // The index can be filled only now, when the entry has its place in the list.
    index_.emplace(entries_.front().model, entries_.begin());
    return &entries_.front().format;
}

}  // namespace localdb
