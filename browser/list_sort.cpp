// The comparison of the list pane's sort.
#include "browser/list_sort.h"

#include <cctype>
#include <limits>

namespace browser {

long long leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    constexpr long long kMax = std::numeric_limits<long long>::max() / 10 - 9;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (value < kMax) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

bool sortsBefore(std::string_view a, std::string_view b, bool numeric, int direction) {
    if (a == b) return false;
    if (numeric) {
        const long long va = leadingInteger(a), vb = leadingInteger(b);
        if (va == vb) return false;
        return direction > 0 ? va < vb : va > vb;
    }
    // string_view compares as unsigned bytes, which is the byte order the list shows.
    const int c = a.compare(b);
    return direction > 0 ? c < 0 : c > 0;
}

}  // namespace browser
