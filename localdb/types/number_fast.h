// Exact shortcuts for NUMBER values whose digits fit machine integers: sums, differences,
// products and negations straight from and to the byte form, and the TO_CHAR text of a value
// straight from its bytes, without the decimal-string form. Each gives the very bytes or text
// the general path (number_arith, encodeNumber, decimalText) gives; what it cannot do exactly
// it declines (decodeSmall, plainNumberText return false), and the caller takes the general path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "localdb/types/number_bytes.h"

namespace localdb {

// value = coef / 10^scale, 0 <= scale <= 18. From decodeSmallNumber, or an int64 at scale 0.
struct SmallNumber {
    std::int64_t coef = 0;
    int scale = 0;
};

bool decodeSmall(const unsigned char* p, std::size_t n, SmallNumber& out);

// a + b, a - b, a * b: always exact for these operands (results stay below 10^38 with at most
// 36 decimals, inside Oracle's 38 digits and range), so these never decline.
NumberBytes addSmall(const SmallNumber& a, const SmallNumber& b);
NumberBytes subtractSmall(const SmallNumber& a, const SmallNumber& b);
NumberBytes multiplySmall(const SmallNumber& a, const SmallNumber& b);
NumberBytes negateSmall(const SmallNumber& a);

// decimalText of an encoded NUMBER ("-12.5", ".05", "100") read straight from its pairs, with
// `decimal` for the point; false for bytes that are not a canonical NUMBER and for values that
// print in the exponent form.
bool plainNumberText(const unsigned char* p, std::size_t n, std::string& out, char decimal = '.');

}  // namespace localdb
