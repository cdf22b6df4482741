// The exact decimal form of a NUMBER value that reading, printing, rounding and arithmetic
// work on. Invariant (kept by numeric::normalize): digits has no leading or trailing zeros,
// and zero has no digits and is not negative, so equal values have equal members.
#pragma once

#include <string>

namespace localdb::numeric {

// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^exp.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exp = 0;
    bool isZero() const { return digits.empty(); }
    // Digits before the point.
    int intDigits() const { return exp > 0 ? exp : 0; }
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

}  // namespace localdb::numeric
