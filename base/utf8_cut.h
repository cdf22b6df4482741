// Cutting UTF-8 text to a number of bytes without splitting a character.
//
// Fixed-size texts of the program (login fields, tree node texts, catalog texts) hold at
// most N bytes; a cut that fell inside a multi-byte character would leave a broken sequence,
// so the cut moves back to the start of that character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ruko {

// Whether `byte` continues a multi-byte UTF-8 character (10xxxxxx) rather than starting one.
constexpr bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The longest prefix of `text` of at most `maxBytes` bytes that ends on a character boundary.
inline std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t cut = maxBytes;
    while (cut > 0 && isUtf8Continuation(static_cast<unsigned char>(text[cut]))) --cut;
    return text.substr(0, cut);
}

inline std::string utf8Cut(std::string_view text, std::size_t maxBytes) {
    return std::string(utf8Prefix(text, maxBytes));
}

}  // namespace ruko
