// The options of one CSV file, as the export writes it and the load reads it, and the file
// encodings the setting "CsvEncoding" names.
//
// Index values are those of the settings store: header 0 = with (export) or "names on the
// first line" (load), 1 = without; separator 0 = comma, 1 = TAB; delimiter 0 = double quote,
// 1 = single quote, 2 = none.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace csv {

enum class Encoding { Utf8, Utf8Bom, Cp932 };

// The setting's texts, in Encoding order; the first is the default.
inline constexpr std::array<const char*, 3> kEncodingNames = {"UTF-8", "UTF-8 BOM", "CP932"};
// The UTF-8 byte-order mark.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The encoding a setting's text names; UTF-8 for anything else (an empty or unknown text).
Encoding encodingFromName(std::string_view name);
const char* encodingName(Encoding encoding);

struct CsvFormat {
    int header = 0;
    int separator = 0;
    int delimiter = 0;
    Encoding encoding = Encoding::Utf8;
};

inline char separatorChar(const CsvFormat& f) { return f.separator == 1 ? '\t' : ','; }
// The delimiter character; none for delimiter 2 (or an index out of range).
inline std::optional<char> delimiterChar(const CsvFormat& f) {
    if (f.delimiter == 0) return '"';
    if (f.delimiter == 1) return '\'';
    return std::nullopt;
}

}  // namespace csv
