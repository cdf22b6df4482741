// Exact shortcuts for NUMBER values whose digits fit machine integers: sums, differences,
// products and negations straight from and to the byte form, and the TO_CHAR text of a value
// straight from its bytes, without the decimal-string form. Each gives the very bytes or text
// the general path (number_arith, encodeNumber, decimalText) gives; what it cannot do exactly
// it declines (decodeSmall, plainNumberText return false), and the caller takes the general path.
// Also whether a NUMBER column stores a value's bytes unchanged (fitsNumberColumn), which
// declines in the same way: false leaves the fitting to the general path.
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

// Whether a NUMBER column of `precision` and `scale` (-1: not given, as ColumnTarget holds them)
// stores these bytes as they are, read from the exponent and the first and last pairs (every
// pair checked for the canonical form, as decodeNumber does):
// true for a canonical NUMBER whose digits stand at or above place 10^-scale and whose leading
// digit stands below place 10^(precision - scale) (precision 38 for a scale alone), and for
// any canonical NUMBER into a NUMBER column with neither. False for bytes that are not a
// canonical NUMBER, for values that need rounding or fail with ORA-01438, and for FLOAT(b)
// columns (a precision without a scale), whose binary precision the general path applies.
bool fitsNumberColumn(const unsigned char* p, std::size_t n, int precision, int scale);

}  // namespace localdb
