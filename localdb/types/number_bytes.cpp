// NUMBER's byte form: the decimal digits are laid out in base-100 pairs aligned on even
// powers of ten, and read back the same way with every canonical rule checked.
#include "localdb/types/number_bytes.h"

#include <string_view>

#include "localdb/types/number_internal.h"

namespace localdb {

using numeric::Decimal;

namespace {

// Rounds toward minus infinity, where plain division goes toward zero: -3 gives -2, not -1. Values
// below 1 need this to land in the right pair.
int floorHalf(int p) { return p >= 0 ? p / 2 : -((-p + 1) / 2); }

constexpr std::uint8_t kZero = 0x80;
constexpr std::uint8_t kNegativeEnd = 0x66;

}  // namespace

// The place of the leading digit fixes the pair exponent e, and the digits are cut into pairs from
// there. 12.5 has digits 125 and exp 2, so e is 0 and the pairs 12 and 50 give C1 0D 33; 5 has exp
// 1, so one zero goes in front and the pair 05 gives C1 06.
NumberBytes encodeNumber(const Decimal& d) {
    NumberBytes out;
    if (d.isZero()) return out;
    const int e = floorHalf(d.exp - 1);
    // The first pair starts at place 2e + 1; the leading digit sits there or one below.
    const int pad = 2 * e + 2 - d.exp;
    const int n = static_cast<int>(d.digits.size()) + pad;
    const int pairs = (n + 1) / 2;
    // Positions outside the digits read as 0, which fills the tens of the first pair when pad is 1
    // and the units of a half-filled last pair.
    auto digitAt = [&](int k) {
        const int i = k - pad;
        return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] - '0' : 0;
    };
    out.bytes[0] = static_cast<std::uint8_t>(d.negative ? 0x3E - e : 0xC1 + e);
    for (int p = 0; p < pairs; ++p) {
        const int v = digitAt(2 * p) * 10 + digitAt(2 * p + 1);
        out.bytes[1 + p] = static_cast<std::uint8_t>(d.negative ? 101 - v : v + 1);
    }
    out.size = static_cast<std::uint8_t>(1 + pairs);
    // 0x66 is above the highest negative digit byte, 101, so -12 (3E 59 66) sorts after -12.5 (3E
    // 59 33 66). With 20 pairs the 21 bytes are full.
    if (d.negative && pairs < 20) out.bytes[out.size++] = kNegativeEnd;
    return out;
}

bool decodeNumber(const unsigned char* p, std::size_t n, Decimal& out) {
    out = Decimal{};
    if (n == 0 || n > 21) return false;
    if (n == 1) return p[0] == kZero;
    const bool negative = p[0] < kZero;
    std::size_t end = n;
    if (negative) {
        // 0x66 cannot be a digit, as it would stand for -1, so a negative may lack it only when
        // all 21 bytes are in use.
        if (p[n - 1] == kNegativeEnd)
            --end;
        else if (n != 21)
            return false;
    }
    const std::size_t pairs = end - 1;
    if (pairs == 0 || pairs > 20) return false;
    const int e = negative ? 0x3E - p[0] : p[0] - 0xC1;
    out.digits.reserve(2 * pairs);
    for (std::size_t k = 1; k < end; ++k) {
        const int v = negative ? 101 - p[k] : p[k] - 1;
        if (v < 0 || v > 99) return false;
        // A zero pair at either end would be a second spelling of one value: C1 06 01 would be 5
        // again.
        if ((k == 1 || k == end - 1) && v == 0) return false;
        out.digits.push_back(static_cast<char>('0' + v / 10));
        out.digits.push_back(static_cast<char>('0' + v % 10));
    }
    out.negative = negative;
    // exp counts both places of the first pair, so 5 is held here as digits 05 with exp 2 until it
    // is normalized.
    out.exp = 2 * e + 2;
    numeric::normalize(out);
    return true;
}

bool decodeSmallNumber(const unsigned char* p, std::size_t n, std::int64_t& coef, int& scale) {
    if (n == 1 && p[0] == kZero) {
        coef = 0;
        scale = 0;
        return true;
    }
    if (n < 2) return false;
    const bool negative = p[0] < kZero;
    const std::size_t end = negative ? n - 1 : n;
    if (negative && p[n - 1] != kNegativeEnd) return false;
    const std::size_t pairs = end - 1;
    // Nine pairs stay below 10^18, so c cannot overflow; with e at most 8 the scaling loop below
    // stays under that bound too.
    if (pairs == 0 || pairs > 9) return false;
    const int e = negative ? 0x3E - p[0] : p[0] - 0xC1;
    if (e > 8) return false;
    std::int64_t c = 0;
    for (std::size_t k = 1; k < end; ++k) {
        const int v = negative ? 101 - p[k] : p[k] - 1;
        if (v < 0 || v > 99 || (v == 0 && (k == 1 || k == end - 1))) return false;
        c = c * 100 + v;
    }
    // The last digit's place is 100^(e - pairs + 1).
    int last = e - static_cast<int>(pairs) + 1;
    if (last < -9) return false;
    for (; last > 0; --last) c *= 100;
    coef = negative ? -c : c;
    // The scale is even because pairs are kept whole: 12.5 comes out as 1250 with scale 2, not 125
    // with scale 1.
    scale = -2 * last;
    return true;
}

NumberBytes encodeSmallNumber(std::int64_t coef, int scale) {
    NumberBytes out;
    if (coef == 0) return out;
    const bool negative = coef < 0;
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(coef) : static_cast<std::uint64_t>(coef);
    // Align the last digit on an even power of ten, then drop zero pairs at the end.
    if (scale % 2) u *= 10, ++scale;
    // 125 with scale 1 has become 1250 with scale 2, so last is -1; its two pairs then give e = 0.
    int last = -scale / 2;  // pair exponent of the last pair
    while (u % 100 == 0) u /= 100, ++last;
    std::uint8_t pairs[10];
    int count = 0;
    while (u) {
        pairs[count++] = static_cast<std::uint8_t>(u % 100);
        u /= 100;
    }
    const int e = last + count - 1;
    out.bytes[0] = static_cast<std::uint8_t>(negative ? 0x3E - e : 0xC1 + e);
    for (int k = 0; k < count; ++k) {
        const int v = pairs[count - 1 - k];
        out.bytes[1 + k] = static_cast<std::uint8_t>(negative ? 101 - v : v + 1);
    }
    out.size = static_cast<std::uint8_t>(1 + count);
    if (negative) out.bytes[out.size++] = kNegativeEnd;
    return out;
}

bool parseSmallNumber(std::string_view s, std::int64_t& coef, int& scale) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::int64_t c = 0;
    int digits = 0, decimals = 0;
    bool point = false, any = false;
    for (char ch : s) {
        if (ch == '.' && !point) {
            point = true;
            continue;
        }
        if (ch < '0' || ch > '9') return false;
        any = true;
        // Zeros leading the integer part do not use up the 18 digits, but those after the point
        // do, since they count as decimals: 0.05 gives coef 5, scale 2.
        if (c == 0 && ch == '0' && !point) continue;
        if (++digits > 18) return false;
        c = c * 10 + (ch - '0');
        if (point) ++decimals;
    }
    if (!any) return false;
    coef = negative ? -c : c;
    scale = decimals;
    return true;
}

}  // namespace localdb
