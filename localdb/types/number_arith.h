// Exact NUMBER arithmetic on decimal values, as Oracle computes it.
//
// Every result is exact, then kept to Oracle's precision: at most 20 base-100 digits (40
// decimal digits when the leading pair is full, 39 when it is not), and for sums, differences
// and products at most 38 significant digits, rounded half away from zero at the decimal digit
// after the cut. After rounding, a value of 1E126 or more in
// magnitude fails with ORA-01426 and one below 1E-130 becomes 0. Division by zero is
// ORA-01476. Inputs need not be rounded to that precision; outputs always are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/types/decimal.h"
#include "localdb/types/ora_number.h"

namespace localdb {

// 10^0 .. 10^18, the powers of ten an int64 holds (for scaling exact fixed-point sums).
inline constexpr std::int64_t kPowersOfTen[19] = {1,
                                                  10,
                                                  100,
                                                  1000,
                                                  10000,
                                                  100000,
                                                  1000000,
                                                  10000000,
                                                  100000000,
                                                  1000000000,
                                                  10000000000,
                                                  100000000000,
                                                  1000000000000,
                                                  10000000000000,
                                                  100000000000000,
                                                  1000000000000000,
                                                  10000000000000000,
                                                  100000000000000000,
                                                  1000000000000000000};

using numeric::Decimal;

// The exact decimal of a stored value (an integer's digits, a double's shortest digits).
Decimal decimalOf(const OraNumber& n);
Decimal decimalOf(std::int64_t v);
// The stored form of a decimal: an integer when integral and within 64 bits, else the
// nearest double.
OraNumber storedOf(const Decimal& d);

// Reads a number text as parseOraNumber does, exactly, kept to Oracle's precision.
bool parseDecimal(std::string_view text, Decimal& out, OraError& err);
// TO_CHAR(n) without a model: no zero before the point, no trailing zeros, the plain form
// while it has at most 40 digits, else the exponent form (1E+40, 1.25E-40).
std::string decimalText(const Decimal& d);

// Oracle's precision (see above); false with ORA-01426 on overflow.
bool keepPrecision(Decimal& d, OraError& err);

bool addDecimal(const Decimal& a, const Decimal& b, Decimal& out, OraError& err);
bool subtractDecimal(const Decimal& a, const Decimal& b, Decimal& out, OraError& err);
bool multiplyDecimal(const Decimal& a, const Decimal& b, Decimal& out, OraError& err);
bool divideDecimal(const Decimal& a, const Decimal& b, Decimal& out, OraError& err);
// MOD(m, n) = m - n * TRUNC(m / n), exact; MOD(m, 0) = m.
bool modDecimal(const Decimal& m, const Decimal& n, Decimal& out, OraError& err);
// POWER(m, n) for an integral n: repeated squaring, each product kept to Oracle's precision;
// 0 to a negative power is ORA-01428 (`err` names the argument).
bool powerDecimal(const Decimal& m, std::int64_t n, Decimal& out, OraError& err);
// ROUND(d, places) (round) or TRUNC(d, places); negative places work before the point.
void roundDecimal(Decimal& d, int places, bool round);
Decimal negateDecimal(Decimal d);
Decimal ceilDecimal(Decimal d);
Decimal floorDecimal(Decimal d);
// NUMBER(precision, scale) as fitNumber: rounded to `scale`, then at most precision - scale
// digits before the point, else ORA-01438; precision < 0 keeps the value.
bool fitDecimal(Decimal& d, int precision, int scale, OraError& err);
// FLOAT(binaryPrecision) as fitFloat: ceil(binaryPrecision * 0.30103) significant digits.
void fitFloatDecimal(Decimal& d, int binaryPrecision);
// -1, 0 or 1.
int compareDecimal(const Decimal& a, const Decimal& b);
// Whether the value has no digits after the point.
bool isIntegral(const Decimal& d);
// The value truncated toward zero when it fits 64 bits; false otherwise.
bool truncatedInt64(const Decimal& d, std::int64_t& out);

}  // namespace localdb
