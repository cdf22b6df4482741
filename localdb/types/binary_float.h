// BINARY_FLOAT and BINARY_DOUBLE values: IEEE single and double, as Oracle reads, prints and
// stores them.
//
// Storage form: a REAL holding the value (for BINARY_FLOAT the single-rounded value, exact in
// a double); NaN, which SQLite cannot hold as a REAL, is the TEXT 'NaN'. SQLite orders TEXT
// after every REAL and compares equal texts equal, so the storage form compares and sorts as
// Oracle's binary types do: -Inf < finite < +Inf < NaN, and NaN = NaN.
#pragma once

#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"

namespace localdb {

inline constexpr std::string_view kBinaryNanText = "NaN";

// The value rounded to the type: a float's nearest single, a double as it is.
double binaryRounded(double v, bool single);

// Oracle's text of a binary value (TO_CHAR without a format): "0", "Nan", "Inf", "-Inf", or the
// shortest scientific form of the value's 17 (single: 9) significant digits with the trailing
// zeros cut, at least one digit after the point and a three-digit exponent: 1.5E+000.
std::string binaryText(double v, bool single);

// The shortest decimal text (scientific, 1.1e+00) that reads back as the same value of the type:
// what a finite binary value becomes as a NUMBER.
std::string binaryRoundTripText(double v, bool single);

// Reads a text as a binary value: blanks around it, a decimal or scientific number, or INF,
// -INF, NaN in any case; otherwise ORA-01722. Rounded once, to the type, from the text.
bool parseBinary(std::string_view text, bool single, double& out, OraError& err);

}  // namespace localdb
