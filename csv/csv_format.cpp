// Encoding names: see the header.
#include "csv/csv_format.h"

namespace csv {

// Converts between an encoding and its setting text by position in kEncodingNames; the match is
// exact, including upper and lower case.
Encoding encodingFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEncodingNames.size(); ++i)
        if (name == kEncodingNames[i]) return static_cast<Encoding>(i);
    return Encoding::Utf8;
}

const char* encodingName(Encoding encoding) { return kEncodingNames[static_cast<std::size_t>(encoding)]; }

}  // namespace csv
