// The statements that write a grid's rows back: the UPDATE of an edited row by its ROWID, the
// INSERT of the new line and the DELETE of a row, and the plain-number rule of NUMBER columns.
//
// Every row is written whole, each column in list order (the table's order), so the INSERT
// gives no column list. A value goes as a string literal with its quotes doubled, except in a
// numeric column where a plain decimal number goes bare; an empty value (after trimming) goes
// as NULL. Names are written as quoted identifiers. Values are never cut: a value of any length
// is written whole, so the server keeps or refuses it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace grid {

// A data column of the grid as written: its header text and whether it is numeric (a
// right-aligned NUMBER column).
struct WriteColumn {
    std::string name;
    bool numeric = false;
};

// The table written to and how values are prepared.
struct WriteTarget {
    std::string owner;
    std::string object;
    std::vector<WriteColumn> columns;
    bool trimValues = true;
};

// An optional sign, digits with at most one decimal point (at least one digit), an optional
// exponent: the texts a NUMBER column takes bare.
bool isPlainNumber(std::string_view text);
// `text` without its trailing white space.
std::string_view trimTrailing(std::string_view text);

// The value of one cell as written: a bare number or a string literal; none for an empty value
// (written as NULL).
std::optional<std::string> writtenValue(const WriteColumn& column, std::string_view cell, bool trimValues);

// `cells` holds one text per column of `target` (a NULL cell as an empty text).
std::string updateStatement(const WriteTarget& target, std::span<const std::string> cells,
                            std::string_view rowid);
std::string insertStatement(const WriteTarget& target, std::span<const std::string> cells);
std::string deleteStatement(const WriteTarget& target, std::string_view rowid);

}  // namespace grid
