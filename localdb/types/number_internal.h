// Pieces shared by NUMBER's reading, printing and rounding (ora_number.cpp, which defines them)
// and its format models (number_format.cpp): the decimal digits form of a value and the small
// helpers both read texts with. Internal to the values library.
#pragma once

#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/types/decimal.h"
#include "localdb/types/ora_number.h"

namespace localdb::numeric {

// Drops leading and trailing zeros (zero: no digits, not negative).
void normalize(Decimal& d);
// The shortest digits that read back as the same double, or an integer's exact digits.
Decimal toDecimal(const OraNumber& n);
OraNumber fromDecimal(const Decimal& d);
// The plain decimal text of a Decimal ("-12.5", ".5", "100").
std::string plainText(const Decimal& d);
// "1.5E+03"; `d` is not zero.
std::string exponentText(const Decimal& d);
// Keeps `keep` leading digits, rounding half away from zero (round) or cutting (trunc).
void keepDigits(Decimal& d, int keep, bool round);
// Keeps `places` digits after the point (negative: before it), rounding or cutting.
void roundPlaces(Decimal& d, int places, bool round);
// Reads an unsigned decimal "ddd[.ddd][e[+-]ddd]" into a Decimal; false when malformed.
bool readDecimal(std::string_view s, Decimal& d);

std::string_view trimBlanks(std::string_view s);
OraError invalidNumber();   // ORA-01722
OraError badNumberModel();  // ORA-01481
// ORA-01426 for an infinite or NaN double.
bool checkRange(const OraNumber& n, OraError& err);

}  // namespace localdb::numeric
