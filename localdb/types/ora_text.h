// Oracle's character semantics over UTF-8 texts.
//
// Lengths and positions count characters (the *Bytes functions count bytes). A byte that does
// not begin a valid UTF-8 sequence counts as one character, so no text makes these functions
// fail or read out of bounds. Oracle's empty text is NULL: every function that builds a text
// returns std::nullopt where Oracle's result would be NULL, the empty text included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"

namespace localdb {

using OptText = std::optional<std::string>;

// Byte length of the UTF-8 character starting at `p` (1 for an invalid byte).
std::size_t utf8CharLength(std::string_view s, std::size_t p);
// Number of characters.
std::int64_t charLength(std::string_view s);

// SUBSTR(s, pos[, len]): position 0 is 1, a negative position counts from the end, a length
// below 1 (or a position beyond the text) gives NULL; len < 0 as `hasLen` false means "to the end".
OptText substrChars(std::string_view s, std::int64_t pos, bool hasLen, std::int64_t len);
// SUBSTRB: the same in bytes; a character cut at either end is replaced by blanks, one per
// byte kept, so that the result never holds a broken UTF-8 sequence.
OptText substrBytes(std::string_view s, std::int64_t pos, bool hasLen, std::int64_t len);

// INSTR(s, sub, pos, occurrence): the character position of the occurrence-th match, searching
// backwards from the end for a negative position; 0 when not found or pos is 0. ORA-01428 for
// an occurrence below 1.
bool instrChars(std::string_view s, std::string_view sub, std::int64_t pos, std::int64_t occurrence,
                std::int64_t& result, OraError& err);

// LPAD/RPAD(s, n[, pad]): s cut or padded to n characters.
OptText padText(std::string_view s, std::int64_t n, std::string_view pad, bool left);

// LTRIM/RTRIM(s[, set]): removes the characters of `set` from the left or right end.
OptText trimSet(std::string_view s, std::string_view set, bool left, bool right);

// UPPER, LOWER, INITCAP for ASCII and the Latin letters of U+00C0 to U+017F.
std::string upperText(std::string_view s);
std::string lowerText(std::string_view s);
std::string initcapText(std::string_view s);

// Oracle's limit on a character result in bytes.
constexpr std::size_t kMaxTextBytes = 32767;
// ORA-01489 unless a result of `bytes` bytes is within kMaxTextBytes; checked before a result
// is built so that no text of more than the limit is ever held.
bool textLengthFits(std::size_t bytes, OraError& err);

// REPLACE(s, search[, replacement]): an empty search leaves s unchanged; ORA-01489 when the
// result would be longer than kMaxTextBytes.
bool replaceText(std::string_view s, std::string_view search, std::string_view replacement, OptText& out,
                 OraError& err);

// TRANSLATE(s, from, to): each character of s found in `from` becomes the character at the
// same place in `to`, or goes when `to` is shorter; characters are UTF-8 sequences. Empty
// result: NULL.
OptText translateText(std::string_view s, std::string_view from, std::string_view to);

// A CHAR(n) value: s padded with blanks to `bytes` bytes (s unchanged when as long or longer).
std::string padChar(std::string_view s, std::size_t bytes);
// Blank-padded comparison (CHAR semantics): the shorter text is compared as if padded with
// blanks. Negative, zero or positive.
int compareBlankPadded(std::string_view a, std::string_view b);

}  // namespace localdb
