// The SQL text that the saved-query definition dialog (CSqlGenDlg) builds from a table's
// column list, its five WHERE rows and its five ORDER BY rows, and the order in which it
// offers the columns.
//
// The text, with CR LF line breaks:
//   SELECT "C1"\r\n\t, "C2" ...      every listed column, in list order, marked or not
//   \r\n  FROM "OWNER"."TABLE"
//   \r\n WHERE "C" OP value          row 1; rows 2-5 "\r\n   AND|OR " instead of the keyword
//   \r\n ORDER BY "C" [ASC|DESC]     the first row with a column; later ones "\r\n\t, "
// A WHERE row yields text only when all of its parts are there (conjunction for rows 2-5,
// column, operator, a value not empty after the trim); otherwise it yields nothing, so row 2
// filled while row 1 is empty gives a text with "AND" and no "WHERE". A value is written as
// typed for a column whose type is exactly "NUMBER", and as typed for the null tests "IS" and
// "IS NOT" (it is NULL or NOT NULL); any other goes between single quotes, its own quotes
// left as typed: the value is the user's own SQL, a runtime name ('&CODE') included. Names
// are double-quoted identifiers (an inner double quote doubled).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace savedsql {

// One row of the object list showing a table's or view's columns.
struct ListColumn {
    std::string number;  // list column 0: the column number, as text
    std::string name;    // list column 1
    std::string type;    // list column 2: "NUMBER", "VARCHAR2", "DATE", ...
};

inline constexpr int kNoColumn = -1;

struct WhereRow {
    std::string conjunction;  // rows 2-5: "AND" or "OR"; empty: the row yields nothing
    int column = kNoColumn;   // index into the column list
    std::string op;           // "=", "LIKE", ...; empty: none chosen
    std::string value;
};

struct OrderRow {
    int column = kNoColumn;  // index into the column list
    std::string direction;   // "ASC", "DESC" or empty
};

struct SqlGenChoices {
    std::array<WhereRow, 5> where;
    std::array<OrderRow, 5> order;
    bool trimValues = true;  // trailing white space off each value ("RTrim")
};

// The column indexes in the order the column lists offer them: alphabetical by name, else by
// the column number (its integer value), ties by name. Names compare without regard to ASCII
// letter case, then byte by byte.
std::vector<int> columnChoiceOrder(const std::vector<ListColumn>& columns, bool alphabetical);

// The SELECT text for `owner`.`table` with `columns` and `choices`.
std::string buildSqlGenText(const std::string& owner, const std::string& table,
                            const std::vector<ListColumn>& columns, const SqlGenChoices& choices);

}  // namespace savedsql
