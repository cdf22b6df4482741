// One catalog query the program sends: its name, its text and the columns it returns.
//
// Texts are sent byte for byte as written here. Each "%s" written between single quotes
// takes an owner or object name as a string literal's content (ruko::fillLiterals of base/sql_text.h doubles
// its quotes); each "IN ( %s )" takes a name list, which withNameLists turns into one such
// literal per name before the filling. Column names are listed in the order of the select
// list, so a caller reads a column by a named index (columnIndex) instead of a number; a
// query whose names its caller reads positionally lists the roles of its columns instead.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace catalog {

// What the column names of a query stand for.
enum class ColumnNaming {
    Described,  // the names the server describes for the select list
    Roles,      // the roles the caller gives the columns by position (the folder queries)
    Unread,     // none: the caller only asks whether the query opens
};

struct CatalogQuery {
    const char* name;
    const char* text;
    std::span<const std::string_view> columns;
    ColumnNaming naming = ColumnNaming::Described;
};

// The index of a query's column by its name; a name the query does not return fails to
// compile.
consteval int columnIndex(const CatalogQuery& query, std::string_view column) {
    for (std::size_t i = 0; i < query.columns.size(); ++i)
        if (query.columns[i] == column) return static_cast<int>(i);
    throw "no such column in this catalog query";
}

// The text with each "IN ( %s )" written for `names` names: "IN ( '%s' , '%s' )" for two,
// so that the filling quotes every name as a literal of its own. `names` is at least 1 (a
// writer with an empty name list sends no query).
std::string withNameLists(std::string_view text, std::size_t names);

}  // namespace catalog
