// Reading a stored integer from text as the program always has: the decimal integer at the
// start (leading white space and a sign allowed), 0 when there are no digits. A value beyond
// int is held at int's limit instead of overflowing.
#pragma once

#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

namespace savedsql {

inline int leadingInt(std::string_view text) {
    const std::string copy(text);
    const long value = std::strtol(copy.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace savedsql
