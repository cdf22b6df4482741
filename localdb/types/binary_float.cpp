// Reading and printing binary floating-point values.
#include "localdb/types/binary_float.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/ascii_case.h"

namespace localdb {

// Rounds, prints and reads binary floating-point values, with the flag single choosing between
// float and double rules. Text goes through parseBinary and is rounded during the read, while a
// value that is already a double goes through binaryRounded. Values leave as display text from
// binaryText or as the shortest faithful decimal from binaryRoundTripText. The functions share no
// state and can be called in any order.
double binaryRounded(double v, bool single) {
    if (!single || !std::isfinite(v)) return v;
    // Past the float range the cast is undefined: below the midpoint between FLT_MAX and 2^128
    // the value rounds to FLT_MAX, from it on (a tie goes to the even, infinite, side) to Inf.
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (std::fabs(v) >= limit) return std::copysign(HUGE_VAL, v);
    if (std::fabs(v) > FLT_MAX) return std::copysign(static_cast<double>(FLT_MAX), v);
    return static_cast<double>(static_cast<float>(v));
}

std::string binaryText(double v, bool single) {
    if (std::isnan(v)) return "Nan";
    if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
    // Negative zero compares equal to 0 as well, so it prints without a sign.
    if (v == 0) return "0";
    char buf[64];
    // The precision counts digits after the point, so 8 and 16 give 9 and 17 significant digits.
    std::snprintf(buf, sizeof buf, "%.*E", single ? 8 : 16, v);
    std::string s(buf);
    const std::size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    // For 2 the mantissa 2.00000000 is cut to "2." and gets one zero back, giving 2.0E+000.
    if (mantissa.back() == '.') mantissa.push_back('0');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::snprintf(buf, sizeof buf, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + buf;
}

std::string binaryRoundTripText(double v, bool single) {
    char buf[64];
    const int most = single ? 9 : 17;
    for (int digits = 1;; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
        // 9 or 17 digits always identify a finite value, so the last attempt needs no check.
        if (digits == most) break;
        // The comparison is made in the target type: the float nearest 0.1 already matches at
        // "1e-01", while a double comparison would ask for more digits.
        if (single ? std::strtof(buf, nullptr) == static_cast<float>(v) : std::strtod(buf, nullptr) == v)
            break;
    }
    return buf;
}

bool parseBinary(std::string_view text, bool single, double& out, OraError& err) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    const std::string upper = ruko::asciiUpperText(text);
    if (upper == "NAN") {
        out = std::nan("");
        return true;
    }
    if (upper == "INF" || upper == "+INF" || upper == "-INF") {
        out = upper[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    // sign? digits [. digits] [E sign? digits], at least one digit before the exponent.
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto digits = [&]() {
        const std::size_t from = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i - from;
    };
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t count = digits();
    if (i < n && text[i] == '.') {
        ++i;
        count += digits();
    }
    // Digits are counted on both sides of the point, so "5." and ".5" pass and "." fails.
    bool ok = count > 0;
    if (ok && i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        ok = digits() > 0;
    }
    // The whole text must match, because strtod would accept a valid prefix and also hexadecimal
    // forms.
    if (!ok || i != n) {
        err = oraError(1722, "invalid number");
        return false;
    }
    const std::string s(text);
    // Reading a float through strtod first would round twice. A number too large for the type
    // becomes an infinity, not an error.
    out = single ? static_cast<double>(std::strtof(s.c_str(), nullptr)) : std::strtod(s.c_str(), nullptr);
    return true;
}

}  // namespace localdb
