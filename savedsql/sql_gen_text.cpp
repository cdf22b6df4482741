// Building the definition dialog's SQL text: see the header.
#include "savedsql/sql_gen_text.h"

#include <algorithm>
#include <cstdlib>

#include "base/ascii_case.h"
#include "base/sql_text.h"

namespace savedsql {

namespace {

// Names equal in upper case fall back to the byte order, so "EMP" comes before "emp" and only
// identical names tie.
bool nameBefore(const std::string& a, const std::string& b) {
    const std::string ua = ruko::asciiUpperText(a), ub = ruko::asciiUpperText(b);
    return ua != ub ? ua < ub : a < b;
}

std::string rightTrimmed(std::string text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
    // Text that is all white space gives npos and is erased from 0, leaving it empty; "AB  " is
    // erased from 2.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

const ListColumn* columnAt(const std::vector<ListColumn>& columns, int index) {
    // The sign is tested before the cast, so kNoColumn gives null instead of a huge index. The
    // pointer is into `columns` and holds only while that vector is unchanged.
    return index >= 0 && static_cast<std::size_t>(index) < columns.size()
               ? &columns[static_cast<std::size_t>(index)]
               : nullptr;
}

}  // namespace

std::vector<int> columnChoiceOrder(const std::vector<ListColumn>& columns, bool alphabetical) {
    std::vector<int> order(columns.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Indexes are sorted, not the columns, because the rows' `column` values refer to positions in
    // the original list.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const ListColumn& ca = columns[static_cast<std::size_t>(a)];
        const ListColumn& cb = columns[static_cast<std::size_t>(b)];
        if (!alphabetical) {
            // Comparing as integers puts "9" before "10", which a text comparison would reverse. A
            // number without digits counts as 0.
            const long na = std::strtol(ca.number.c_str(), nullptr, 10);
            const long nb = std::strtol(cb.number.c_str(), nullptr, 10);
            if (na != nb) return na < nb;
        }
        return nameBefore(ca.name, cb.name);
    });
    return order;
}

std::string buildSqlGenText(const std::string& owner, const std::string& table,
                            const std::vector<ListColumn>& columns, const SqlGenChoices& choices) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) sql += "\r\n\t, ";
        sql += ruko::sqlIdentifier(columns[i].name);
    }
    sql += "\r\n  FROM " + ruko::sqlIdentifier(owner) + "." + ruko::sqlIdentifier(table);

    for (std::size_t k = 0; k < choices.where.size(); ++k) {
        const WhereRow& row = choices.where[k];
        const ListColumn* column = columnAt(columns, row.column);
        const std::string value = choices.trimValues ? rightTrimmed(row.value) : row.value;
        // The first row's conjunction is ignored. The value is tested after trimming, so with
        // trimValues on a blank value drops the row, while with it off the blanks are kept as a
        // value.
        if ((k > 0 && row.conjunction.empty()) || column == nullptr || column->name.empty() ||
            row.op.empty() || value.empty())
            continue;
        sql += k == 0 ? std::string("\r\n WHERE ") : "\r\n   " + row.conjunction + " ";
        sql += ruko::sqlIdentifier(column->name) + " " + row.op + " ";
        const bool nullTest = row.op == "IS" || row.op == "IS NOT";
        // The condition covers both tests: a NUMBER column or a null test takes the value bare. A
        // VARCHAR2 column with "=" and SMITH gives = 'SMITH' plus a space, while IS with NULL
        // gives IS NULL.
        sql += column->type == "NUMBER" || nullTest ? value : "'" + value + "' ";
    }

    // The prefix changes only after a row has been written, so unused rows in front don't swallow
    // the keyword: with row 1 empty, row 2 still opens with ORDER BY and row 3 follows with a
    // comma.
    std::string prefix = "\r\n ORDER BY ";
    for (const OrderRow& row : choices.order) {
        const ListColumn* column = columnAt(columns, row.column);
        if (column == nullptr || column->name.empty()) continue;
        sql += prefix + ruko::sqlIdentifier(column->name) + " ";
        // Any other direction is left out, and the database then sorts ascending.
        if (row.direction == "ASC" || row.direction == "DESC") sql += row.direction + " ";
        prefix = "\r\n\t, ";
    }
    return sql;
}

}  // namespace savedsql
