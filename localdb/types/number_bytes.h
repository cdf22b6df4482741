// NUMBER's byte form, Oracle's own layout: memcmp order is numeric order and equal values have
// equal bytes, so a BLOB column of them sorts, groups, indexes and keeps unique keys as the
// numbers do.
//
//   zero       0x80
//   positive   0xC1 + e, then base-100 digits d as d + 1
//   negative   0x3E - e, then digits as 101 - d, then 0x66 when fewer than 20 digits
// where value = d1.d2d3... * 100^e (e in -65..62). The first and last digits are not zero; at
// most 20 digits, 21 bytes in all. Negative zero has no form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "localdb/types/decimal.h"

namespace localdb {

struct NumberBytes {
    std::uint8_t size = 1;
    std::uint8_t bytes[21] = {0x80};
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes), size}; }
};

// `d` must already be kept to Oracle's precision and range (keepPrecision).
NumberBytes encodeNumber(const numeric::Decimal& d);
// False when the bytes are not a NUMBER's canonical form.
bool decodeNumber(const unsigned char* p, std::size_t n, numeric::Decimal& out);
// The fast form of a canonical NUMBER of at most 9 base-100 digits and below 10^18 in
// magnitude: value = coef / 10^scale, 0 <= scale <= 18; false for any other bytes.
bool decodeSmallNumber(const unsigned char* p, std::size_t n, std::int64_t& coef, int& scale);
// The bytes of coef / 10^scale (|coef| < 10^18, 0 <= scale <= 18), exactly.
NumberBytes encodeSmallNumber(std::int64_t coef, int scale);
// Reads a plain number text ("-12", "3.25", blanks around) of at most 18 digits into
// coef / 10^scale; false for any other text (which the general reader takes).
bool parseSmallNumber(std::string_view text, std::int64_t& coef, int& scale);

}  // namespace localdb
