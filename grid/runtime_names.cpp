// Runtime names and their substitution: see the header.
#include "grid/runtime_names.h"

#include "base/sql_text.h"

namespace grid {

namespace {

// Finds the ampersand names in a SQL text and puts values in their place; names and values are
// matched by position, so both lists must keep the order of the scan.
bool endsName(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\''; }

}  // namespace

std::vector<std::string> findRuntimeNames(const std::string& sql) {
    std::vector<std::string> names;
    std::size_t i = 0;
    while ((i = sql.find('&', i)) != std::string::npos) {
        std::size_t end = i + 1;
        while (end < sql.size() && !endsName(sql[end])) ++end;
        names.push_back(sql.substr(i + 1, end - i - 1));
        // At the end of the text i becomes size() + 1, where find gives npos.
        i = end + 1;
    }
    return names;
}

std::string substituteRuntimeValues(std::string sql, const std::vector<std::string>& names,
                                    const std::vector<std::string>& values, bool trimValues) {
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (names[k].empty()) continue;
        std::string value = k < values.size() ? values[k] : std::string();
        if (trimValues) {
            const auto end = value.find_last_not_of(" \t\r\n\f\v");
            // A value of white space alone becomes empty.
            value.erase(end == std::string::npos ? 0 : end + 1);
        }
        const std::string replacement = ruko::sqlLiteralBody(value);
        const std::string pattern = "&" + names[k];
        std::size_t at = 0;
        while ((at = sql.find(pattern, at)) != std::string::npos) {
            sql.replace(at, pattern.size(), replacement);
            // Going on behind the inserted text keeps a value that contains its own "&name" from
            // being replaced endlessly.
            at += replacement.size();
        }
    }
    return sql;
}

}  // namespace grid
