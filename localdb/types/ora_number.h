// Oracle NUMBER semantics over the engine's storage of numbers.
//
// A NUMBER is stored as a 64-bit integer when it is integral and fits, else as a double; an
// OraNumber holds exactly one of the two (`isInteger` tells which) and the factory functions
// keep that invariant (an integral double within 64 bits becomes an integer). Rounding and
// formatting work on the shortest decimal digits that read back as the same double, so that
// ROUND(2.675, 2) is 2.68 as with Oracle's decimal arithmetic.
//
// Errors: a text that is not a number -> ORA-01722; a value too large for NUMBER(p,s) ->
// ORA-01438; the format models are in number_format.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"

namespace localdb {

struct OraNumber {
    bool isInteger = true;
    std::int64_t i = 0;
    double d = 0.0;

    static OraNumber ofInt(std::int64_t v) { return OraNumber{true, v, 0.0}; }
    // An integral value within 64 bits becomes an integer; NaN and infinities stay doubles.
    static OraNumber ofDouble(double v);
    double toDouble() const { return isInteger ? static_cast<double>(i) : d; }
    bool isZero() const { return isInteger ? i == 0 : d == 0.0; }
    int sign() const;
};

// Reads a text as Oracle reads a number: blanks around it, an optional sign, digits with an
// optional point (".5", "5."), an optional exponent ("1e5", "1.5E-3"). Anything else fails
// with ORA-01722.
bool parseOraNumber(std::string_view text, OraNumber& out, OraError& err);

// The text of TO_CHAR(n) without a format: integers without a point, no zero before the point
// (.5, -.5), the shortest digits that read back as the same double, exponent form (1.0E+40)
// when the plain form would need more than 40 characters.
std::string numberText(const OraNumber& n);
std::string numberText(double v);

// Rounds to `places` digits after the point (negative: before it), as ROUND(n, places).
OraNumber roundNumber(const OraNumber& n, int places);
// Cuts to `places` digits after the point, as TRUNC(n, places).
OraNumber truncNumber(const OraNumber& n, int places);

// Fits a value to NUMBER(precision, scale): rounded to `scale`, then at most
// precision - scale digits before the point, else ORA-01438. precision < 0 means NUMBER
// without precision (the value is kept; a scale alone is not Oracle syntax and is ignored).
bool fitNumber(const OraNumber& in, int precision, int scale, OraNumber& out, OraError& err);
// Fits a value to FLOAT(binaryPrecision): rounded to ceil(binaryPrecision * 0.30103)
// significant decimal digits (FLOAT alone is FLOAT(126)).
OraNumber fitFloat(const OraNumber& in, int binaryPrecision);

}  // namespace localdb
