// Exact NUMBER arithmetic: the decimal digits become a GMP integer coefficient and a power of
// ten, the operation is exact on those, and the result is cut back to Oracle's precision.
// Operands of at most 18 digits take a 128-bit path without GMP.
#include "localdb/types/number_arith.h"

#include <gmpxx.h>

#include <algorithm>
#include <cmath>

#include "localdb/types/number_internal.h"

namespace localdb {

using namespace numeric;

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// value = coef * 10^exp10 (coef signed).
struct Scaled {
    mpz_class coef;
    long exp10 = 0;
};

Scaled scaledOf(const Decimal& d) {
    Scaled s;
    if (d.isZero()) return s;
    s.coef.set_str(d.digits, 10);
    if (d.negative) s.coef = -s.coef;
    s.exp10 = d.exp - static_cast<long>(d.digits.size());
    return s;
}

Decimal decimalOfScaled(const mpz_class& coef, long exp10) {
    Decimal d;
    if (coef == 0) return d;
    d.negative = coef < 0;
    mpz_class magnitude = abs(coef);
    d.digits = magnitude.get_str(10);
    d.exp = static_cast<int>(exp10 + static_cast<long>(d.digits.size()));
    normalize(d);
    return d;
}

mpz_class tenTo(unsigned long n) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, n);
    return p;
}

// Both operands brought to the smaller power of ten.
void align(Scaled& a, Scaled& b) {
    if (a.coef == 0) a.exp10 = b.exp10;
    if (b.coef == 0) b.exp10 = a.exp10;
    if (a.exp10 > b.exp10) {
        a.coef *= tenTo(static_cast<unsigned long>(a.exp10 - b.exp10));
        a.exp10 = b.exp10;
    } else if (b.exp10 > a.exp10) {
        b.coef *= tenTo(static_cast<unsigned long>(b.exp10 - a.exp10));
        b.exp10 = a.exp10;
    }
}

// The 128-bit path: a value of at most 18 digits as a signed coefficient and a power of ten.
bool smallScaled(const Decimal& d, std::int64_t& coef, int& exp10) {
    if (d.digits.size() > 18) return false;
    std::int64_t c = 0;
    for (char ch : d.digits) c = c * 10 + (ch - '0');
    coef = d.negative ? -c : c;
    exp10 = d.isZero() ? 0 : d.exp - static_cast<int>(d.digits.size());
    return true;
}


Decimal decimalOfInt128(Int128 v) {
    Decimal d;
    if (v == 0) return d;
    d.negative = v < 0;
    UInt128 u = d.negative ? static_cast<UInt128>(0) - static_cast<UInt128>(v)
                                     : static_cast<UInt128>(v);
    char buf[48];
    int n = 0;
    while (u) {
        buf[n++] = static_cast<char>('0' + static_cast<int>(u % 10));
        u /= 10;
    }
    d.digits.assign(buf, static_cast<std::size_t>(n));
    std::reverse(d.digits.begin(), d.digits.end());
    d.exp = n;
    normalize(d);
    return d;
}

Decimal decimalOfInt128(Int128 v, int exp10) {
    Decimal d = decimalOfInt128(v);
    if (!d.isZero()) d.exp += exp10;
    return d;
}

int floorHalf(int p) { return p >= 0 ? p / 2 : -((-p + 1) / 2); }

bool finish(Decimal& out, OraError& err) { return keepPrecision(out, err); }

// Sums and products keep 38 significant digits, as Oracle's do (1/3*3 is 1); quotients and
// functions keep all 20 pairs.
bool finishProduct(Decimal& out, OraError& err) {
    keepDigits(out, 38, true);
    return keepPrecision(out, err);
}

}  // namespace

Decimal decimalOf(const OraNumber& n) { return toDecimal(n); }
Decimal decimalOf(std::int64_t v) { return toDecimal(OraNumber::ofInt(v)); }
OraNumber storedOf(const Decimal& d) { return fromDecimal(d); }

bool keepPrecision(Decimal& d, OraError& err) {
    if (d.isZero()) return true;
    // The leading base-100 pair holds the place exp - 1; 20 pairs reach down to place
    // 2 * pair - 38.
    const int lowest = 2 * floorHalf(d.exp - 1) - 38;
    keepDigits(d, d.exp - lowest, true);
    if (d.isZero()) return true;
    if (d.exp - 1 >= 126) {
        err = oraError(1426, "numeric overflow");
        return false;
    }
    if (d.exp - 1 < -130) d = Decimal{};
    return true;
}

bool parseDecimal(std::string_view text, Decimal& out, OraError& err) {
    std::string_view s = trimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    out = Decimal{};
    if (!readDecimal(s, out)) {
        err = invalidNumber();
        return false;
    }
    out.negative = negative && !out.isZero();
    return keepPrecision(out, err);
}

std::string decimalText(const Decimal& d) {
    if (d.isZero()) return "0";
    const int n = static_cast<int>(d.digits.size());
    const int plainDigits = d.exp <= 0 ? n - d.exp : (d.exp >= n ? d.exp : n);
    if (plainDigits <= 40) return plainText(d);
    Decimal e = d;
    keepDigits(e, 40, true);
    return exponentText(e);
}

bool addDecimal(const Decimal& a, const Decimal& b, Decimal& out, OraError& err) {
    std::int64_t x, y;
    int ex, ey;
    if (smallScaled(a, x, ex) && smallScaled(b, y, ey) && std::abs(ex - ey) <= 18) {
        // |x|, |y| < 10^18, so a shift by at most 10^18 stays below 10^36.
        const int low = std::min(ex, ey);
        out = decimalOfInt128(static_cast<Int128>(x) * kPowersOfTen[ex - low] + static_cast<Int128>(y) * kPowersOfTen[ey - low],
                              low);
        return finishProduct(out, err);
    }
    Scaled sa = scaledOf(a), sb = scaledOf(b);
    align(sa, sb);
    out = decimalOfScaled(sa.coef + sb.coef, sa.exp10);
    return finishProduct(out, err);
}

bool subtractDecimal(const Decimal& a, const Decimal& b, Decimal& out, OraError& err) {
    return addDecimal(a, negateDecimal(b), out, err);
}

bool multiplyDecimal(const Decimal& a, const Decimal& b, Decimal& out, OraError& err) {
    std::int64_t x, y;
    int ex, ey;
    if (smallScaled(a, x, ex) && smallScaled(b, y, ey)) {
        out = decimalOfInt128(static_cast<Int128>(x) * y, ex + ey);
        return finishProduct(out, err);
    }
    if (a.isZero() || b.isZero()) {
        out = Decimal{};
        return true;
    }
    const Scaled sa = scaledOf(a), sb = scaledOf(b);
    out = decimalOfScaled(sa.coef * sb.coef, sa.exp10 + sb.exp10);
    return finishProduct(out, err);
}

bool divideDecimal(const Decimal& a, const Decimal& b, Decimal& out, OraError& err) {
    if (b.isZero()) {
        err = oraError(1476);
        return false;
    }
    if (a.isZero()) {
        out = Decimal{};
        return true;
    }
    const Scaled sa = scaledOf(a), sb = scaledOf(b);
    // At least 42 quotient digits, and a sticky last digit for an inexact remainder, so that
    // rounding at the 40th digit sees what lies beyond it.
    const long shift = std::max<long>(0, 42 + static_cast<long>(b.digits.size()) - static_cast<long>(a.digits.size()));
    mpz_class q, r;
    const mpz_class dividend = sa.coef * tenTo(static_cast<unsigned long>(shift));
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), dividend.get_mpz_t(), sb.coef.get_mpz_t());
    long exp10 = sa.exp10 - sb.exp10 - shift;
    if (r != 0) {
        q = q * 10 + ((sa.coef < 0) != (sb.coef < 0) ? -1 : 1);
        --exp10;
    }
    out = decimalOfScaled(q, exp10);
    return finish(out, err);
}

bool modDecimal(const Decimal& m, const Decimal& n, Decimal& out, OraError& err) {
    if (n.isZero()) {
        out = m;
        return finish(out, err);
    }
    Scaled sm = scaledOf(m), sn = scaledOf(n);
    align(sm, sn);
    mpz_class r;
    mpz_tdiv_r(r.get_mpz_t(), sm.coef.get_mpz_t(), sn.coef.get_mpz_t());
    out = decimalOfScaled(r, sm.exp10);
    return finish(out, err);
}

bool powerDecimal(const Decimal& m, std::int64_t n, Decimal& out, OraError& err) {
    Decimal one = decimalOf(std::int64_t{1});
    if (n == 0) {
        out = one;
        return true;
    }
    if (m.isZero()) {
        if (n < 0) {
            err = oraError(1428, "argument '" + std::to_string(n) + "' is out of range");
            return false;
        }
        out = Decimal{};
        return true;
    }
    unsigned long long k = n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    Decimal result = one, base = m;
    OraError overflow;
    bool ok = true;
    while (ok) {
        if (k & 1) ok = multiplyDecimal(result, base, result, overflow);
        k >>= 1;
        if (!k || !ok) break;
        ok = multiplyDecimal(base, base, base, overflow);
    }
    if (!ok) {
        // A magnitude beyond the range: too large for a positive power, below it (zero) for
        // a negative one.
        if (n < 0) {
            out = Decimal{};
            return true;
        }
        err = overflow;
        return false;
    }
    if (n < 0) return divideDecimal(one, result, out, err);
    out = result;
    return true;
}

void roundDecimal(Decimal& d, int places, bool round) { roundPlaces(d, places, round); }

Decimal negateDecimal(Decimal d) {
    if (!d.isZero()) d.negative = !d.negative;
    return d;
}

namespace {

Decimal towardInfinity(Decimal d, bool up) {
    Decimal cut = d;
    roundPlaces(cut, 0, false);
    if (cut == d) return d;
    // The fraction was dropped toward zero; move one further when that went the wrong way.
    if (d.negative != up) {
        OraError ignored;
        addDecimal(cut, decimalOf(std::int64_t{up ? 1 : -1}), cut, ignored);
    }
    return cut;
}

}  // namespace

Decimal ceilDecimal(Decimal d) { return towardInfinity(std::move(d), true); }
Decimal floorDecimal(Decimal d) { return towardInfinity(std::move(d), false); }

bool fitDecimal(Decimal& d, int precision, int scale, OraError& err) {
    if (precision < 0) return keepPrecision(d, err);
    roundPlaces(d, scale, true);
    if (!d.isZero() && d.exp > precision - scale) {
        err = oraError(1438);
        return false;
    }
    return keepPrecision(d, err);
}

void fitFloatDecimal(Decimal& d, int binaryPrecision) {
    if (binaryPrecision <= 0) binaryPrecision = 126;
    keepDigits(d, static_cast<int>(std::ceil(binaryPrecision * 0.30103)), true);
}

int compareDecimal(const Decimal& a, const Decimal& b) {
    const int sa = a.isZero() ? 0 : (a.negative ? -1 : 1);
    const int sb = b.isZero() ? 0 : (b.negative ? -1 : 1);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    int magnitude = 0;
    if (a.exp != b.exp)
        magnitude = a.exp < b.exp ? -1 : 1;
    else
        magnitude = a.digits.compare(b.digits) < 0 ? -1 : (a.digits == b.digits ? 0 : 1);
    return sa * magnitude;
}

bool isIntegral(const Decimal& d) { return static_cast<int>(d.digits.size()) <= d.exp || d.isZero(); }

bool truncatedInt64(const Decimal& d, std::int64_t& out) {
    out = 0;
    if (d.isZero() || d.exp <= 0) return true;
    if (d.exp > 19) return false;
    UInt128 u = 0;
    for (int k = 0; k < d.exp; ++k)
        u = u * 10 + (k < static_cast<int>(d.digits.size()) ? static_cast<unsigned>(d.digits[static_cast<std::size_t>(k)] - '0') : 0u);
    const UInt128 limit = d.negative ? (static_cast<UInt128>(1) << 63)
                                               : (static_cast<UInt128>(1) << 63) - 1;
    if (u > limit) return false;
    out = d.negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(u)) : static_cast<std::int64_t>(u);
    return true;
}

}  // namespace localdb
