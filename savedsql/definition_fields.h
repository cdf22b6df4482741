// The fields that both saved-query definition dialogs share, between their controls' texts
// and the stored record: the name's byte limit, the date format with its run-time entry
// "実行時", and the limit count (its text is stored as leadingInt of it, leading_int.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace savedsql {

// The name edit takes at most this many bytes (UTF-8), cut at a character boundary.
inline constexpr std::size_t kNameBytes = 80;
// The limit count edit: digits only, at most this many.
inline constexpr int kLimitCountDigits = 9;

// The combo's text as stored: white space off both ends; "実行時" (the run-time choice)
// becomes the empty text.
std::string storedDateFormat(std::string_view comboText);
// A stored date format as the combo shows it: the empty text as "実行時".
std::string shownDateFormat(std::string_view stored);
// The name proposed for a new saved query in `slot`: "SQL%d".
std::string proposedName(int slot);

}  // namespace savedsql
