// The fast NUMBER paths: operands as int64 coefficients over a power of ten, results as a
// 128-bit coefficient laid straight into base-100 pairs. The bounds that make every result
// exact are in the comments at each operation.
#include "localdb/types/number_fast.h"

#include "localdb/types/number_arith.h"

namespace localdb {

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr std::uint8_t kZero = 0x80;
constexpr std::uint8_t kNegativeEnd = 0x66;

// The base-100 pairs of u from the lowest up, into `pairs`; with `odd` the lowest holds only
// u's last digit, in its tens. Gives the count.
template <typename U>
int lowPairs(U u, bool odd, std::uint8_t* pairs) {
    int count = 0;
    if (odd) {
        pairs[count++] = static_cast<std::uint8_t>(static_cast<unsigned>(u % 10) * 10);
        u /= 10;
    }
    while (u) {
        pairs[count++] = static_cast<std::uint8_t>(static_cast<unsigned>(u % 100));
        u /= 100;
    }
    return count;
}

// The bytes of coef / 10^scale for |coef| < 10^38 and 0 <= scale <= 36: at most 38 digits,
// so at most 20 pairs and no rounding, and a magnitude well inside 1E-130 .. 1E126.
NumberBytes encodeScaled(Int128 coef, int scale) {
    NumberBytes out;
    if (coef == 0) return out;
    const bool negative = coef < 0;
    UInt128 u = negative ? static_cast<UInt128>(0) - static_cast<UInt128>(coef) : static_cast<UInt128>(coef);
    // 128-bit division is a library call; most coefficients fit 64 bits, whose division by a
    // constant is a multiplication.
    std::uint8_t pairs[21];
    const bool odd = scale % 2 != 0;
    const int count = u >> 64 ? lowPairs(u, odd, pairs) : lowPairs(static_cast<std::uint64_t>(u), odd, pairs);
    int last = odd ? -(scale + 1) / 2 : -scale / 2;  // pair exponent of the lowest pair
    int low = 0;
    while (pairs[low] == 0) ++low, ++last;
    const int used = count - low;
    const int e = last + used - 1;
    out.bytes[0] = static_cast<std::uint8_t>(negative ? 0x3E - e : 0xC1 + e);
    for (int k = 0; k < used; ++k) {
        const int v = pairs[count - 1 - k];
        out.bytes[1 + k] = static_cast<std::uint8_t>(negative ? 101 - v : v + 1);
    }
    out.size = static_cast<std::uint8_t>(1 + used);
    if (negative && used < 20) out.bytes[out.size++] = kNegativeEnd;
    return out;
}

// Whether p[0..n) (n >= 2) is a canonical NUMBER other than zero, as decodeNumber reads one:
// its sign, `end` one past its last digit pair, every pair 0..99, the first and last not 0.
bool canonicalNonZero(const unsigned char* p, std::size_t n, bool& negative, std::size_t& end) {
    if (n < 2 || n > 21) return false;
    negative = p[0] < kZero;
    end = n;
    if (negative) {
        if (p[n - 1] == kNegativeEnd)
            --end;
        else if (n != 21)
            return false;
    }
    if (end < 2) return false;
    for (std::size_t k = 1; k < end; ++k) {
        const int v = negative ? 101 - p[k] : p[k] - 1;
        if (v < 0 || v > 99 || (v == 0 && (k == 1 || k == end - 1))) return false;
    }
    return true;
}

}  // namespace

bool decodeSmall(const unsigned char* p, std::size_t n, SmallNumber& out) {
    return decodeSmallNumber(p, n, out.coef, out.scale);
}

// Aligned to the larger scale, each term is below 2^63 * 10^18 < 10^37, the sum below 10^38.
NumberBytes addSmall(const SmallNumber& a, const SmallNumber& b) {
    const int scale = a.scale > b.scale ? a.scale : b.scale;
    const Int128 x = static_cast<Int128>(a.coef) * kPowersOfTen[scale - a.scale];
    const Int128 y = static_cast<Int128>(b.coef) * kPowersOfTen[scale - b.scale];
    return encodeScaled(x + y, scale);
}

NumberBytes subtractSmall(const SmallNumber& a, const SmallNumber& b) {
    const int scale = a.scale > b.scale ? a.scale : b.scale;
    const Int128 x = static_cast<Int128>(a.coef) * kPowersOfTen[scale - a.scale];
    const Int128 y = static_cast<Int128>(b.coef) * kPowersOfTen[scale - b.scale];
    return encodeScaled(x - y, scale);
}

// |a.coef * b.coef| <= 2^126 < 10^38, with at most 36 decimals.
NumberBytes multiplySmall(const SmallNumber& a, const SmallNumber& b) {
    return encodeScaled(static_cast<Int128>(a.coef) * b.coef, a.scale + b.scale);
}

NumberBytes negateSmall(const SmallNumber& a) { return encodeScaled(-static_cast<Int128>(a.coef), a.scale); }

bool fitsNumberColumn(const unsigned char* p, std::size_t n, int precision, int scale) {
    if (precision >= 0 && scale == -1) return false;
    if (n == 1) return p[0] == kZero;
    bool negative = false;
    std::size_t end = 0;
    if (!canonicalNonZero(p, n, negative, end)) return false;
    if (precision < 0 && scale == -1) return true;
    if (precision < 0) precision = 38;
    // The first pair holds places 2e + 1 and 2e, the last pair those 2 (e - pairs + 1) + 1 and
    // 2 (e - pairs + 1); a pair below 10 has its leading digit, one ending in 0 its last digit
    // in the upper place.
    const int e = negative ? 0x3E - p[0] : p[0] - 0xC1;
    const int first = negative ? 101 - p[1] : p[1] - 1;
    const int last = negative ? 101 - p[end - 1] : p[end - 1] - 1;
    const int leading = 2 * e + (first >= 10 ? 1 : 0);
    const int lowest = 2 * (e - static_cast<int>(end - 1) + 1) + (last % 10 == 0 ? 1 : 0);
    return lowest >= -scale && leading < precision - scale;
}

bool plainNumberText(const unsigned char* p, std::size_t n, std::string& out, char decimal) {
    out.clear();
    if (n == 1 && p[0] == 0x80) {
        out.push_back('0');
        return true;
    }
    bool negative = false;
    std::size_t end = 0;
    if (!canonicalNonZero(p, n, negative, end)) return false;
    char digits[40];
    int count = 0;
    for (std::size_t k = 1; k < end; ++k) {
        const int v = negative ? 101 - p[k] : p[k] - 1;
        digits[count++] = static_cast<char>('0' + v / 10);
        digits[count++] = static_cast<char>('0' + v % 10);
    }
    // value = 0.digits * 10^exp, with the one zero the first and last pairs may carry dropped.
    const int e = negative ? 0x3E - p[0] : p[0] - 0xC1;
    int exp = 2 * e + 2;
    int first = 0;
    if (digits[0] == '0') first = 1, --exp;
    if (digits[count - 1] == '0') --count;
    const int m = count - first;
    const int plainDigits = exp <= 0 ? m - exp : (exp >= m ? exp : m);
    if (plainDigits > 40) return false;
    if (negative) out.push_back('-');
    const char* d = digits + first;
    if (exp <= 0) {
        out.push_back(decimal);
        out.append(static_cast<std::size_t>(-exp), '0');
        out.append(d, static_cast<std::size_t>(m));
    } else if (exp >= m) {
        out.append(d, static_cast<std::size_t>(m));
        out.append(static_cast<std::size_t>(exp - m), '0');
    } else {
        out.append(d, static_cast<std::size_t>(exp));
        out.push_back(decimal);
        out.append(d + exp, static_cast<std::size_t>(m - exp));
    }
    return true;
}

}  // namespace localdb
