// NUMBER reading, printing and rounding, and the decimal digits they work on.
//
// Values are turned into decimal digits (the shortest that read back as the same double, or
// the exact digits of an integer), rounded and laid out as decimal text, and read back with
// std::from_chars, so that nothing depends on the process's locale.
#include "localdb/types/ora_number.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "localdb/types/number_internal.h"

namespace localdb {

namespace numeric {

void normalize(Decimal& d) {
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.exp -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) {
        d.exp = 0;
        d.negative = false;
    }
}

Decimal toDecimal(const OraNumber& n) {
    Decimal d;
    if (n.isInteger) {
        d.negative = n.i < 0;
        std::uint64_t u = d.negative ? 0 - static_cast<std::uint64_t>(n.i) : static_cast<std::uint64_t>(n.i);
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, u);
        d.digits.assign(buf, r.ptr);
        d.exp = static_cast<int>(d.digits.size());
    } else {
        if (!std::isfinite(n.d)) return d;
        char buf[40];
        auto r = std::to_chars(buf, buf + sizeof buf, n.d, std::chars_format::scientific);
        std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
        if (!s.empty() && s[0] == '-') {
            d.negative = true;
            s.remove_prefix(1);
        }
        const std::size_t e = s.find('e');
        for (std::size_t k = 0; k < e; ++k)
            if (s[k] != '.') d.digits.push_back(s[k]);
        int ex = 0;
        std::string_view es = s.substr(e + 1);
        if (!es.empty() && es[0] == '+') es.remove_prefix(1);
        std::from_chars(es.data(), es.data() + es.size(), ex);
        d.exp = ex + 1;
    }
    normalize(d);
    return d;
}

std::string plainText(const Decimal& d) {
    if (d.isZero()) return "0";
    std::string out;
    if (d.negative) out.push_back('-');
    const int n = static_cast<int>(d.digits.size());
    if (d.exp <= 0) {
        out.push_back('.');
        out.append(static_cast<std::size_t>(-d.exp), '0');
        out += d.digits;
    } else if (d.exp >= n) {
        out += d.digits;
        out.append(static_cast<std::size_t>(d.exp - n), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(d.exp));
        out.push_back('.');
        out.append(d.digits, static_cast<std::size_t>(d.exp), std::string::npos);
    }
    return out;
}

std::string exponentText(const Decimal& d) {
    std::string out;
    if (d.negative) out.push_back('-');
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
        out.push_back('.');
        out.append(d.digits, 1, std::string::npos);
    }
    const int e = d.exp - 1;
    out.push_back('E');
    out.push_back(e < 0 ? '-' : '+');
    const int a = e < 0 ? -e : e;
    if (a < 10) out.push_back('0');
    out += std::to_string(a);
    return out;
}

OraNumber fromDecimal(const Decimal& d) {
    if (d.isZero()) return OraNumber::ofInt(0);
    const int n = static_cast<int>(d.digits.size());
    if (d.exp >= n && d.exp <= 19) {
        std::uint64_t u = 0;
        bool fits = true;
        for (int k = 0; k < d.exp && fits; ++k) {
            const unsigned digit = k < n ? static_cast<unsigned>(d.digits[k] - '0') : 0u;
            if (u > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
                fits = false;
            else
                u = u * 10 + digit;
        }
        const std::uint64_t limit = d.negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
        if (fits && u <= limit)
            return OraNumber::ofInt(d.negative ? static_cast<std::int64_t>(0 - u)
                                               : static_cast<std::int64_t>(u));
    }
    std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exp);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Out of a double's range: too small reads as zero, too large as an infinity (ORA-01426).
    if (r.ec == std::errc::result_out_of_range) v = d.exp < 0 ? 0.0 : (d.negative ? -HUGE_VAL : HUGE_VAL);
    return OraNumber::ofDouble(v);
}

void keepDigits(Decimal& d, int keep, bool round) {
    const int n = static_cast<int>(d.digits.size());
    if (d.isZero() || keep >= n) return;
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    const bool up = round && d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int k = keep - 1;
        while (k >= 0 && d.digits[static_cast<std::size_t>(k)] == '9')
            d.digits[static_cast<std::size_t>(k--)] = '0';
        if (k < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        } else {
            ++d.digits[static_cast<std::size_t>(k)];
        }
    }
    normalize(d);
}

void roundPlaces(Decimal& d, int places, bool round) {
    // Guard the addition: a place count far beyond any digit keeps or clears everything.
    if (places > 400) return;
    if (places < -400) {
        d = Decimal{};
        return;
    }
    keepDigits(d, d.exp + places, round);
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

OraError invalidNumber() { return oraError(1722); }
OraError badNumberModel() { return oraError(1481, "invalid number format model"); }

bool readDecimal(std::string_view s, Decimal& d) {
    std::size_t k = 0;
    int digitsBeforePoint = 0;
    bool any = false, point = false;
    for (; k < s.size(); ++k) {
        const char c = s[k];
        if (c >= '0' && c <= '9') {
            any = true;
            d.digits.push_back(c);
            if (!point) ++digitsBeforePoint;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any) return false;
    long long ex = 0;
    if (k < s.size()) {
        if (s[k] != 'e' && s[k] != 'E') return false;
        ++k;
        bool neg = false;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) neg = s[k++] == '-';
        if (k == s.size()) return false;
        for (; k < s.size(); ++k) {
            if (s[k] < '0' || s[k] > '9') return false;
            if (ex < 100000) ex = ex * 10 + (s[k] - '0');
        }
        if (neg) ex = -ex;
    }
    d.exp = digitsBeforePoint + static_cast<int>(ex);
    normalize(d);
    return true;
}

bool checkRange(const OraNumber& n, OraError& err) {
    if (!n.isInteger && !std::isfinite(n.d)) {
        err = oraError(1426, "numeric overflow");
        return false;
    }
    return true;
}

}  // namespace numeric

using namespace numeric;

OraNumber OraNumber::ofDouble(double v) {
    // 2^63 is exactly representable; every double below it in magnitude converts safely.
    if (std::isfinite(v) && v == std::floor(v) && v >= -9223372036854775808.0 && v < 9223372036854775808.0)
        return ofInt(static_cast<std::int64_t>(v));
    return OraNumber{false, 0, v == 0.0 ? 0.0 : v};
}

int OraNumber::sign() const {
    if (isInteger) return i > 0 ? 1 : (i < 0 ? -1 : 0);
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

bool parseOraNumber(std::string_view text, OraNumber& out, OraError& err) {
    std::string_view s = trimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    Decimal d;
    if (!readDecimal(s, d)) {
        err = invalidNumber();
        return false;
    }
    d.negative = negative && !d.isZero();
    out = fromDecimal(d);
    return checkRange(out, err);
}

std::string numberText(const OraNumber& n) {
    // Fast paths for what fetching prints most: integers, and doubles below 10^16 whose
    // shortest fixed form fits 40 characters (beyond 10^16 the fixed form prints the double's
    // exact integer value instead of its shortest digits).
    char buf[400];
    if (n.isInteger) {
        const auto r = std::to_chars(buf, buf + sizeof buf, n.i);
        return std::string(buf, r.ptr);
    }
    if (std::isnan(n.d)) return "Nan";
    if (std::isinf(n.d)) return n.d > 0 ? "~" : "-~";
    const auto r = std::fabs(n.d) < 1e16 ? std::to_chars(buf, buf + sizeof buf, n.d, std::chars_format::fixed)
                                         : std::to_chars_result{buf, std::errc::value_too_large};
    if (r.ec == std::errc()) {
        std::string_view fixed(buf, static_cast<std::size_t>(r.ptr - buf));
        const bool negative = !fixed.empty() && fixed[0] == '-';
        std::string_view body = negative ? fixed.substr(1) : fixed;
        if (body.size() > 1 && body[0] == '0' && body[1] == '.') body.remove_prefix(1);
        if (body.size() + (negative ? 1 : 0) <= 40) return (negative ? "-" : "") + std::string(body);
    }
    Decimal d = toDecimal(n);
    keepDigits(d, 40, true);
    std::string plain = plainText(d);
    if (plain.size() <= 40) return plain;
    return exponentText(d);
}

std::string numberText(double v) { return numberText(OraNumber::ofDouble(v)); }

OraNumber roundNumber(const OraNumber& n, int places) {
    if (n.isInteger && places >= 0) return n;
    if (!n.isInteger && !std::isfinite(n.d)) return n;
    Decimal d = toDecimal(n);
    roundPlaces(d, places, true);
    return fromDecimal(d);
}

OraNumber truncNumber(const OraNumber& n, int places) {
    if (n.isInteger && places >= 0) return n;
    if (!n.isInteger && !std::isfinite(n.d)) return n;
    Decimal d = toDecimal(n);
    roundPlaces(d, places, false);
    return fromDecimal(d);
}

bool fitNumber(const OraNumber& in, int precision, int scale, OraNumber& out, OraError& err) {
    if (!checkRange(in, err)) return false;
    if (precision < 0) {
        out = in;
        return true;
    }
    Decimal d = toDecimal(in);
    roundPlaces(d, scale, true);
    if (!d.isZero() && d.exp > precision - scale) {
        err = oraError(1438);
        return false;
    }
    out = fromDecimal(d);
    return true;
}

OraNumber fitFloat(const OraNumber& in, int binaryPrecision) {
    if (binaryPrecision <= 0) binaryPrecision = 126;
    const int digits = static_cast<int>(std::ceil(binaryPrecision * 0.30103));
    Decimal d = toDecimal(in);
    if (!in.isInteger && !std::isfinite(in.d)) return in;
    keepDigits(d, digits, true);
    return fromDecimal(d);
}

}  // namespace localdb
