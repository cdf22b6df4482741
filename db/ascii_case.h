// Letter case of ASCII letters only, for SQL words, format models and column names.
//
// The comparisons never depend on the process locale, and bytes outside ASCII (the parts of
// UTF-8 characters among them) are left as they are and compare only with themselves.
#pragma once

#include <cstddef>
#include <string_view>

namespace ruko::db {

inline char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

}  // namespace ruko::db
