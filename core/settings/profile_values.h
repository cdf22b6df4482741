// The value encodings of the stored options and the date-format list.
//
// The CSV options are stored as small integers (section "Settings" for the defaults, section
// "SQL" per saved query, where one more value stands for "asked when the query runs").
// The date-format list is what every date-format combo box offers; any text is accepted.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace ruko {

namespace header_option {
inline constexpr int kWith = 0;
inline constexpr int kWithout = 1;
inline constexpr int kRunTime = 2;
}  // namespace header_option

namespace separate_option {
inline constexpr int kComma = 0;
inline constexpr int kTab = 1;
inline constexpr int kRunTime = 2;
}  // namespace separate_option

namespace enclosed_option {
inline constexpr int kDoubleQuote = 0;
inline constexpr int kSingleQuote = 1;
inline constexpr int kNone = 2;
inline constexpr int kRunTime = 3;
}  // namespace enclosed_option

namespace limit_option {
inline constexpr int kAllRows = 0;
inline constexpr int kCount = 1;
inline constexpr int kRunTime = 2;
}  // namespace limit_option

namespace priority_option {
inline constexpr int kHeaderNames = 0;
inline constexpr int kScreenOrder = 1;
}  // namespace priority_option

namespace commit_option {
inline constexpr int kAtEnd = 0;
inline constexpr int kEvery100Rows = 1;
}  // namespace commit_option

// A saved query's date format stored empty is chosen when the query runs; the dialogs that
// define a saved query offer this entry first.
inline constexpr const char* kDateFormatRunTimeChoice = "実行時";

inline constexpr std::array<const char*, 4> kDateFormatPrefixes = {"YYYY/MM/DD", "YYYY-MM-DD", "YY/MM/DD",
                                                                   "YY-MM-DD"};
inline constexpr std::array<const char*, 4> kDateFormatTimes = {"", " HH24", " HH24:MI", " HH24:MI:SS"};

// The sixteen formats: each date prefix followed by each time part, in that order.
inline std::vector<std::string> dateFormatList() {
    std::vector<std::string> formats;
    formats.reserve(kDateFormatPrefixes.size() * kDateFormatTimes.size());
    for (const char* date : kDateFormatPrefixes) {
        for (const char* time : kDateFormatTimes) formats.push_back(std::string(date) + time);
    }
    return formats;
}

}  // namespace ruko
