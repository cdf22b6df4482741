// The test-parse form of a saved query's text.
#include "browser/saved_query_probe.h"

namespace browser {

std::string prepareForTestParse(std::string_view sql) {
    std::string text(sql);
    for (char& c : text)
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';

    const std::size_t where = text.find(" WHERE ", 1);
    if (where == std::string::npos) return text;
    const std::size_t group = text.find(" GROUP ", 1);
    if (group != std::string::npos) {
        // The GROUP part is taken from wherever it stands in the text.
        return text.substr(0, where) + text.substr(group);
    }
    return text.substr(0, where);
}

}  // namespace browser
