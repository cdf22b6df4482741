// SQL literals, identifiers and template filling.
#include "base/sql_text.h"

#include <algorithm>
#include <vector>

namespace ruko {

namespace {

void appendDoubling(std::string& out, std::string_view text, char quote) {
    for (char c : text) {
        out += c;
        if (c == quote) out += quote;
    }
}

std::string enclosed(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    appendDoubling(out, text, quote);
    out += quote;
    return out;
}

}  // namespace

std::string sqlLiteralBody(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    appendDoubling(out, text, '\'');
    return out;
}

std::string sqlLiteral(std::string_view text) { return enclosed(text, '\''); }

std::string sqlIdentifier(std::string_view name) { return enclosed(name, '"'); }

std::string sqlNumber(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if ((c < '0' || c > '9') && c != '-' && c != '+' && c != 'E' && c != 'e') {
            c = '.';
            break;
        }
    }
    return out;
}

std::string fillLiterals(std::string_view format, std::initializer_list<std::string_view> values) {
    return fillLiterals(format, std::span<const std::string_view>(values.begin(), values.size()));
}

std::string fillLiterals(std::string_view format, std::span<const std::string_view> values) {
    std::vector<std::string> bodies;
    bodies.reserve(values.size());
    for (std::string_view v : values) bodies.push_back(sqlLiteralBody(v));

    std::string out;
    out.reserve(format.size() + 64);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && !bodies.empty()) {
            out += bodies[std::min(next++, bodies.size() - 1)];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace ruko
