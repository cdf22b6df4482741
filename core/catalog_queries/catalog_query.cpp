// Writing a query's name lists out as one literal placeholder per name.
#include "core/catalog_queries/catalog_query.h"

namespace catalog {

std::string withNameLists(std::string_view text, std::size_t names) {
    constexpr std::string_view kList = "IN ( %s )";
    std::string items;
    for (std::size_t i = 0; i < names; ++i) items += i == 0 ? "'%s'" : " , '%s'";
    const std::string expanded = "IN ( " + items + " )";

    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(kList, from)) != std::string_view::npos; from = at + kList.size()) {
        out.append(text.substr(from, at - from));
        out += expanded;
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace catalog
