// NUMBER's byte form: the decimal digits are laid out in base-100 pairs aligned on even
// powers of ten, and read back the same way with every canonical rule checked.
#include "localdb/types/number_bytes.h"

#include "localdb/types/number_internal.h"

namespace localdb {

using numeric::Decimal;

namespace {

int floorHalf(int p) { return p >= 0 ? p / 2 : -((-p + 1) / 2); }

constexpr std::uint8_t kZero = 0x80;
constexpr std::uint8_t kNegativeEnd = 0x66;

}  // namespace

NumberBytes encodeNumber(const Decimal& d) {
    NumberBytes out;
    if (d.isZero()) return out;
    const int e = floorHalf(d.exp - 1);
    // The first pair starts at place 2e + 1; the leading digit sits there or one below.
    const int pad = 2 * e + 2 - d.exp;
    const int n = static_cast<int>(d.digits.size()) + pad;
    const int pairs = (n + 1) / 2;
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
        if ((k == 1 || k == end - 1) && v == 0) return false;
        out.digits.push_back(static_cast<char>('0' + v / 10));
        out.digits.push_back(static_cast<char>('0' + v % 10));
    }
    out.negative = negative;
    out.exp = 2 * e + 2;
    numeric::normalize(out);
    return true;
}

}  // namespace localdb
