// Character functions: UTF-8 walking, SUBSTR/SUBSTRB, INSTR, padding, trimming, case.
#include "localdb/types/ora_text.h"

#include <vector>

#include "base/utf8_cut.h"

namespace localdb {

namespace {

// Byte offsets of each character's start, with s.size() at the end.
std::vector<std::size_t> charStarts(std::string_view s) {
    // The end entry lets a caller take character k as the bytes from starts[k] to starts[k + 1],
    // the last one included. The character count is starts.size() - 1, so 0 for an empty text.
    std::vector<std::size_t> starts;
    starts.reserve(s.size() + 1);
    for (std::size_t p = 0; p < s.size(); p += utf8CharLength(s, p)) starts.push_back(p);
    starts.push_back(s.size());
    return starts;
}

OptText nonEmpty(std::string s) {
    if (s.empty()) return std::nullopt;
    return s;
}

// Decodes the character at p (U+FFFD-free: an invalid byte decodes as itself, as Latin-1).
std::uint32_t decodeAt(std::string_view s, std::size_t p, std::size_t n) {
    // n must be utf8CharLength's result for the same p, since the later bytes are read unchecked.
    // C3 A9 gives 3 from the lead byte, then (3 << 6) | 0x29 = 0xE9.
    const unsigned char c = static_cast<unsigned char>(s[p]);
    if (n == 1) return c;
    std::uint32_t cp = n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[p + k]) & 0x3Fu);
    return cp;
}

void encode(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::uint32_t toUpper(std::uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    // Subtracting 32 would give 0xDF, a different letter; the capital lies outside Latin-1.
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x137 && (c & 1)) return c - 1;
    // Parity is reversed in this block: small letters are even, so 0x142 becomes 0x141.
    if (c >= 0x139 && c <= 0x148 && !(c & 1)) return c - 1;
    if (c >= 0x14A && c <= 0x177 && (c & 1)) return c - 1;
    if (c == 0x17A || c == 0x17C || c == 0x17E) return c - 1;
    return c;
}

std::uint32_t toLower(std::uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x137 && !(c & 1)) return c + 1;
    if (c >= 0x139 && c <= 0x148 && (c & 1)) return c + 1;
    if (c >= 0x14A && c <= 0x177 && !(c & 1)) return c + 1;
    if (c == 0x179 || c == 0x17B || c == 0x17D) return c + 1;
    return c;
}

// Everything from 0x80 up counts as part of a word, so the letter tests matter for ASCII. A blank,
// an apostrophe or an underscore ends a word in initcapText.
bool isWordChar(std::uint32_t c) {
    return (c >= '0' && c <= '9') || toUpper(c) != c || toLower(c) != c || c >= 0x80;
}

template <typename Map>
std::string mapCase(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t p = 0; p < s.size();) {
        const std::size_t n = utf8CharLength(s, p);
        // Decoding a lone E9 would give U+00E9, and encode would then write two bytes for it.
        if (n == 1 && static_cast<unsigned char>(s[p]) >= 0x80) {
            out.push_back(s[p]);  // an invalid byte stays as it is
        } else {
            encode(map(decodeAt(s, p, n)), out);
        }
        p += n;
    }
    return out;
}

// Resolves Oracle's position and length to [from, to) in units of `count` items.
bool resolveRange(std::int64_t count, std::int64_t pos, bool hasLen, std::int64_t len, std::int64_t& from,
                  std::int64_t& to) {
    // On success 0 <= from < to <= count holds, so callers index without further tests. With count
    // 5, pos -3 and len 2, pos becomes 3 and the range is [2, 4).
    if (hasLen && len < 1) return false;
    if (pos == 0) pos = 1;
    if (pos < 0) {
        if (pos < -count) return false;
        pos = count + pos + 1;
    }
    if (pos > count) return false;
    from = pos - 1;
    // Comparing len with what is left, before any addition, keeps a huge len from overflowing from
    // + len.
    to = !hasLen || len > count - from ? count : from + len;
    return true;
}

}  // namespace

// p must be below s.size(). The result is at least 1 and does not reach past the end, so loops
// that advance by it terminate exactly at s.size().
std::size_t utf8CharLength(std::string_view s, std::size_t p) {
    const unsigned char c = static_cast<unsigned char>(s[p]);
    std::size_t n = 1;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4;
    // A sequence cut off by the end of the text falls apart into one-byte characters: a final E2
    // 82 counts as two.
    if (n == 1 || p + n > s.size()) return 1;
    // Overlong forms, surrogates and code points past U+10FFFF are not characters.
    const unsigned char c1 = static_cast<unsigned char>(s[p + 1]);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) ||
        (c == 0xF4 && c1 > 0x8F))
        return 1;
    // The tests above look at one bound of the second byte; this loop checks that it and the later
    // bytes are continuation bytes at all.
    for (std::size_t k = 1; k < n; ++k)
        if (!ruko::isUtf8Continuation(static_cast<unsigned char>(s[p + k]))) return 1;
    return n;
}

std::int64_t charLength(std::string_view s) {
    std::int64_t n = 0;
    for (std::size_t p = 0; p < s.size(); p += utf8CharLength(s, p)) ++n;
    return n;
}

OptText substrChars(std::string_view s, std::int64_t pos, bool hasLen, std::int64_t len) {
    const std::vector<std::size_t> starts = charStarts(s);
    std::int64_t from = 0, to = 0;
    if (!resolveRange(static_cast<std::int64_t>(starts.size()) - 1, pos, hasLen, len, from, to))
        return std::nullopt;
    // For "añb" the starts are 0, 1, 3, 4; pos 2 and len 1 give from 1 and to 2, hence bytes 1 to
    // 3, the whole "ñ".
    const std::size_t b = starts[static_cast<std::size_t>(from)], e = starts[static_cast<std::size_t>(to)];
    return nonEmpty(std::string(s.substr(b, e - b)));
}

OptText substrBytes(std::string_view s, std::int64_t pos, bool hasLen, std::int64_t len) {
    std::int64_t from = 0, to = 0;
    if (!resolveRange(static_cast<std::int64_t>(s.size()), pos, hasLen, len, from, to)) return std::nullopt;
    const std::size_t b = static_cast<std::size_t>(from), e = static_cast<std::size_t>(to);
    std::string out;
    out.reserve(e - b);
    // Walks from byte 0 even when the range starts later, since character boundaries are found by
    // stepping from the start. The output has exactly e - b bytes: in 61 C3 A9 62 with pos 3, the
    // range [2, 4) gives a blank for A9, then "b".
    for (std::size_t p = 0; p < e;) {
        const std::size_t n = utf8CharLength(s, p);
        if (p + n <= b) {
            p += n;
            continue;
        }
        if (p >= b && p + n <= e) {
            out.append(s.substr(p, n));
        } else {
            // The character is cut by the range: each of its bytes inside the range is a blank.
            const std::size_t lo = p > b ? p : b, hi = p + n < e ? p + n : e;
            out.append(hi - lo, ' ');
        }
        p += n;
    }
    return nonEmpty(std::move(out));
}

bool instrChars(std::string_view s, std::string_view sub, std::int64_t pos, std::int64_t occurrence,
                std::int64_t& result, OraError& err) {
    // Checked before the early return below, so a bad occurrence is an error even for an empty
    // text or pos 0.
    if (occurrence < 1) {
        err = oraError(1428, "argument '" + std::to_string(occurrence) + "' is out of range");
        return false;
    }
    result = 0;
    if (pos == 0 || sub.empty() || s.empty()) return true;
    const std::vector<std::size_t> starts = charStarts(s);
    const std::int64_t count = static_cast<std::int64_t>(starts.size()) - 1;
    std::int64_t found = 0;
    if (pos > 0) {
        // Advances one character at a time, so matches may overlap: the second "aa" in "aaaa" is
        // at 2.
        for (std::int64_t k = pos - 1; k < count; ++k) {
            if (s.compare(starts[static_cast<std::size_t>(k)], sub.size(), sub) == 0 &&
                ++found == occurrence) {
                result = k + 1;
                return true;
            }
        }
    } else {
        // Position -1 starts at the last character. It limits where a match begins, not where it
        // ends: "bc" in "abc" from -1 is found at 2. A pos before the first character makes k
        // negative and leaves 0.
        for (std::int64_t k = count + pos; k >= 0; --k) {
            if (k < count && s.compare(starts[static_cast<std::size_t>(k)], sub.size(), sub) == 0 &&
                ++found == occurrence) {
                result = k + 1;
                return true;
            }
        }
    }
    return true;
}

OptText padText(std::string_view s, std::int64_t n, std::string_view pad, bool left) {
    if (n < 1) return std::nullopt;
    // Oracle's texts are at most 32767 bytes; a larger count would only exhaust memory.
    if (n > 32767) n = 32767;
    const std::vector<std::size_t> starts = charStarts(s);
    const std::int64_t have = static_cast<std::int64_t>(starts.size()) - 1;
    if (have >= n) return nonEmpty(std::string(s.substr(0, starts[static_cast<std::size_t>(n)])));
    // Returning here also keeps padCount from being 0 in the modulo below.
    if (pad.empty()) return nonEmpty(std::string(s));
    const std::vector<std::size_t> padStarts = charStarts(pad);
    const std::size_t padCount = padStarts.size() - 1;
    std::string fill;
    // On either side the fill begins with the first character of pad. For "ab", n = 7 and pad
    // "xyz" it is "xyzxy", giving "xyzxyab" or "abxyzxy".
    for (std::int64_t k = 0; k < n - have; ++k) {
        const std::size_t i = static_cast<std::size_t>(k) % padCount;
        fill.append(pad.substr(padStarts[i], padStarts[i + 1] - padStarts[i]));
    }
    return left ? fill + std::string(s) : std::string(s) + fill;
}

OptText translateText(std::string_view s, std::string_view from, std::string_view to) {
    const std::vector<std::size_t> fromStarts = charStarts(from), toStarts = charStarts(to);
    const std::size_t toCount = toStarts.size() - 1;
    std::string out;
    out.reserve(s.size());
    for (std::size_t p = 0; p < s.size();) {
        const std::size_t n = utf8CharLength(s, p);
        const std::string_view c = s.substr(p, n);
        p += n;
        std::size_t k = 0;
        // Stops at the first match, so for a character repeated in `from` its first place decides.
        while (k + 1 < fromStarts.size() &&
               from.substr(fromStarts[k], fromStarts[k + 1] - fromStarts[k]) != c)
            ++k;
        // Reaching the end of `from` means no match. With from "abc" and to "xy", "cab" gives
        // "xy": c is at place 2, beyond `to`, and is dropped.
        if (k + 1 == fromStarts.size())
            out.append(c);
        else if (k < toCount)
            out.append(to.substr(toStarts[k], toStarts[k + 1] - toStarts[k]));
    }
    return nonEmpty(std::move(out));
}

OptText trimSet(std::string_view s, std::string_view set, bool left, bool right) {
    auto inSet = [&](std::size_t p, std::size_t n) {
        const std::string_view c = s.substr(p, n);
        for (std::size_t q = 0; q < set.size(); q += utf8CharLength(set, q))
            if (set.substr(q, utf8CharLength(set, q)) == c) return true;
        return false;
    };
    const std::vector<std::size_t> starts = charStarts(s);
    // Both are character indexes, last being exclusive. Trimming x from both ends of "xxaxbx"
    // stops at 2 and 5, leaving "axb". A text wholly in the set ends with first == last, hence
    // NULL.
    std::size_t first = 0, last = starts.size() - 1;
    if (left)
        while (first < last && inSet(starts[first], starts[first + 1] - starts[first])) ++first;
    if (right)
        while (last > first && inSet(starts[last - 1], starts[last] - starts[last - 1])) --last;
    return nonEmpty(std::string(s.substr(starts[first], starts[last] - starts[first])));
}

std::string upperText(std::string_view s) { return mapCase(s, toUpper); }
std::string lowerText(std::string_view s) { return mapCase(s, toLower); }

// The case of a character depends on the one before it, which mapCase cannot express. "o'neil 2ND"
// becomes "O'Neil 2nd": the apostrophe ends a word, the digit does not.
std::string initcapText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool startOfWord = true;
    for (std::size_t p = 0; p < s.size();) {
        const std::size_t n = utf8CharLength(s, p);
        if (n == 1 && static_cast<unsigned char>(s[p]) >= 0x80) {
            out.push_back(s[p]);
            startOfWord = false;
        } else {
            const std::uint32_t c = decodeAt(s, p, n);
            encode(startOfWord ? toUpper(c) : toLower(c), out);
            startOfWord = !isWordChar(c);
        }
        p += n;
    }
    return out;
}

bool textLengthFits(std::size_t bytes, OraError& err) {
    if (bytes <= kMaxTextBytes) return true;
    err = oraError(1489, "result of string concatenation is too long");
    return false;
}

bool replaceText(std::string_view s, std::string_view search, std::string_view replacement, OptText& out,
                 OraError& err) {
    if (search.empty()) {
        out = nonEmpty(std::string(s));
        return true;
    }
    // Computes the result's size without building it. A hit's search bytes are still counted in
    // size when they are subtracted, so the unsigned value cannot wrap. Replacing "an" by "x" in
    // "banana" goes 6, 5, 4 for "bxxa".
    std::size_t size = s.size();
    for (std::size_t hit = s.find(search); hit != std::string_view::npos;
         hit = s.find(search, hit + search.size())) {
        size = size - search.size() + replacement.size();
        if (!textLengthFits(size, err)) return false;
    }
    std::string text;
    text.reserve(size);
    std::size_t p = 0;
    // Finds the same hits as the pass above, as both resume right after a match. The search runs
    // over s, so inserted text is not replaced again.
    for (;;) {
        const std::size_t hit = s.find(search, p);
        if (hit == std::string_view::npos) break;
        text.append(s.substr(p, hit - p));
        text.append(replacement);
        p = hit + search.size();
    }
    text.append(s.substr(p));
    out = nonEmpty(std::move(text));
    return true;
}

std::string padChar(std::string_view s, std::size_t bytes) {
    std::string out(s);
    // The width is in bytes: "é" padded to 4 gets two blanks.
    if (out.size() < bytes) out.append(bytes - out.size(), ' ');
    return out;
}

int compareBlankPadded(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() > b.size() ? a.size() : b.size();
    for (std::size_t k = 0; k < n; ++k) {
        // The unsigned cast sorts bytes from 0x80 up after ASCII. A longer text is not always
        // greater: "ab" followed by a tab sorts below "ab", since 0x09 is less than a blank.
        const unsigned char x = k < a.size() ? static_cast<unsigned char>(a[k]) : ' ';
        const unsigned char y = k < b.size() ? static_cast<unsigned char>(b[k]) : ' ';
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace localdb
