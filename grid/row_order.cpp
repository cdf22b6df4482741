// Sorting the grid's rows: see the header.
#include "grid/row_order.h"

#include <algorithm>
#include <cctype>

namespace grid {

namespace {

// Orders row indexes by their cell texts, comparing numbers digit by digit so that long values
// lose no precision. readDecimal cuts a text into a sign and two digit runs, which are views into
// that text, and compareMagnitude relies on the zeros it strips. sortRows places the "NEW" line
// first of all, then applies the column comparison in a stable sort.
struct Decimal {
    bool negative = false;
    std::string_view integer;   // without leading zeros
    std::string_view fraction;  // without trailing zeros
};

// " -007.50" gives negative, integer "7" and fraction "5"; ".5" gives an empty integer and
// fraction "5".
Decimal readDecimal(std::string_view t) {
    Decimal d;
    std::size_t i = 0;
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) d.negative = t[i++] == '-';
    std::size_t start = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    std::size_t end = i;
    while (start < end && t[start] == '0') ++start;
    d.integer = t.substr(start, end - start);
    // The decimal character is the session's (NLS_NUMERIC_CHARACTERS): whatever follows the
    // integer digits, other than a blank or an exponent's E, when more digits come after it.
    const auto isDecimalCharacter = [&](char c) {
        return !std::isspace(static_cast<unsigned char>(c)) && c != 'E' && c != 'e';
    };
    if (i + 1 < t.size() && isDecimalCharacter(t[i]) && std::isdigit(static_cast<unsigned char>(t[i + 1]))) {
        const std::size_t f = ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        std::size_t fend = i;
        while (fend > f && t[fend - 1] == '0') --fend;
        d.fraction = t.substr(f, fend - f);
    }
    // Zero carries no sign; otherwise "-0" would sort before "0".
    if (d.integer.empty() && d.fraction.empty()) d.negative = false;
    return d;
}

int compareMagnitude(const Decimal& a, const Decimal& b) {
    // Without leading zeros the longer integer is the larger: "12" beats "9", which a plain text
    // comparison would reverse.
    if (a.integer.size() != b.integer.size()) return a.integer.size() < b.integer.size() ? -1 : 1;
    if (const int c = a.integer.compare(b.integer); c != 0) return c;
    // Fractions compare from the left, so "25" is below "3" as 0.25 is below 0.3.
    return a.fraction.compare(b.fraction);
}

}  // namespace

int compareDecimalTexts(std::string_view a, std::string_view b) {
    const Decimal x = readDecimal(a), y = readDecimal(b);
    if (x.negative != y.negative) return x.negative ? -1 : 1;
    const int magnitude = compareMagnitude(x, y);
    // Between negatives the larger magnitude is the smaller value: -5 against -3 has magnitude
    // result above 0, negated to below 0.
    return x.negative ? -magnitude : magnitude;
}

void sortRows(const RowStore& store, std::vector<std::uint32_t>& order, int cell, bool numeric,
              int direction) {
    const auto compare = [&](std::uint32_t a, std::uint32_t b) {
        if (cell < 0) {
            const std::uint32_t x = store.number(a), y = store.number(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // A NULL cell reads as an empty text, so it ties with empty texts and counts as 0 in a
        // numeric column.
        const std::string_view x = store.cell(a, cell), y = store.cell(b, cell);
        if (x == y) return 0;
        if (numeric) return compareDecimalTexts(x, y);
        return x < y ? -1 : 1;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const bool newA = store.isNewLine(a), newB = store.isNewLine(b);
        if (newA || newB) return !newA && newB;
        const int c = compare(a, b);
        // Descending flips the test instead of reversing the list, so ties keep their order in
        // both directions.
        return direction < 0 ? c > 0 : c < 0;
    });
}

}  // namespace grid
