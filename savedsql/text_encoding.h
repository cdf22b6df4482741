// The text encoding of saved-query SQL files.
//
// Files are written in UTF-8. A file read is taken as UTF-8 when all of it is valid UTF-8 (a
// leading byte-order mark is dropped), and otherwise as CP932 (Shift_JIS with the Windows
// extensions), the encoding in which the Windows program wrote its files for Japanese users.
// The conversion is glibc's iconv; a byte that is valid in neither encoding becomes U+FFFD,
// so a damaged file still imports with everything else intact.
#pragma once

#include <string>
#include <string_view>

namespace savedsql {

// `bytes` of a file as UTF-8 text.
std::string decodeSqlFileBytes(std::string_view bytes);

// `text` when it is valid UTF-8 from its first to its last byte.
bool isValidUtf8(std::string_view text);

}  // namespace savedsql
