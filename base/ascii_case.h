// Letter case of ASCII letters only, for SQL words, format models and names.
//
// Nothing here depends on the process locale (std::toupper does, and the UI sets one), and
// bytes outside ASCII (the parts of UTF-8 characters among them) are left as they are and
// compare only with themselves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ruko {

constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Appends `text` to `out` with its ASCII letters upper-cased.
inline void appendAsciiUpper(std::string& out, std::string_view text) {
    for (char c : text) out.push_back(asciiUpper(c));
}

inline std::string asciiUpperText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendAsciiUpper(out, text);
    return out;
}

inline std::string asciiLowerText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) out.push_back(asciiLower(c));
    return out;
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

inline bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace ruko
