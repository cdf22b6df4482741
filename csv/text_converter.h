// Converting CSV text between the program's UTF-8 and a file's encoding, with glibc's iconv.
//
// A converter works on whole lines: the callers cut lines at LF, which in UTF-8 and in CP932
// never stands inside a character, so no character is ever split between two calls. A text
// that cannot be converted (a character CP932 lacks, a byte sequence that is not valid in
// the source encoding) makes convert() fail; nothing is replaced or dropped silently.
// Reading a UTF-8 file still checks its bytes (a file must hold valid UTF-8); writing UTF-8
// passes the program's text through.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

#include "csv/csv_format.h"

namespace csv {

class TextConverter {
  public:
    enum class Direction { ToFile, FromFile };

    TextConverter(Encoding encoding, Direction direction);
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    // Appends `text` converted to `out`; false (out then holds what was converted before the
    // fault) when `text` holds what the target cannot take or the source does not allow.
    bool convert(std::string_view text, std::string& out);

  private:
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
    bool passThrough_ = false;
    bool checkUtf8_ = false;
};

}  // namespace csv
