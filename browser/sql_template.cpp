// Template filling with literal-safe values.
#include "browser/sql_template.h"

#include <algorithm>
#include <vector>

#include "db/oci_session.h"

namespace browser {

std::string fillLiterals(std::string_view format, std::initializer_list<std::string_view> values) {
    std::vector<std::string> quoted;
    quoted.reserve(values.size());
    for (std::string_view v : values) quoted.push_back(COciSession::QuoteLiteral(v));

    std::string out;
    out.reserve(format.size() + 64);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && !quoted.empty()) {
            out += quoted[std::min(next++, quoted.size() - 1)];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace browser
