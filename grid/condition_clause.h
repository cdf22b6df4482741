// The condition dialog's logic without a window: the column choices, the choices the user
// made, and the condition clause (a WHERE part and an ORDER BY part) built from them.
//
// A condition row's value goes into the clause as typed only for a NUMBER column or a null
// test (IS, IS NOT); every other value becomes a string literal with its quotes doubled, so a
// typed value can never end its literal. Column names are written as quoted identifiers.
// Combo indexes count the empty first item: 0 (or -1, no selection) stands for "nothing".
#pragma once

#include <array>
#include <string>
#include <vector>

namespace grid {

// One column of the object list as the dialog copies it.
struct ConditionColumn {
    std::string position;  // COLUMN_ID text
    std::string name;
    std::string dataType;  // "VARCHAR2", "NUMBER", "DATE", ...
};

inline constexpr int kConditionRows = 5;
inline constexpr int kSortRows = 5;

// The operator and direction items of the dialog, in combo order.
inline constexpr std::array<const char*, 11> kConditionOperators = {
    "=", "!=", ">", ">=", "<", "<=", "IN", "NOT IN", "IS", "IS NOT", "LIKE"};
inline constexpr std::array<const char*, 2> kSortDirections = {"ASC", "DESC"};
inline constexpr std::array<const char*, 3> kConnectives = {"", "AND", "OR"};

// The default row count text and date format of a first showing.
inline constexpr const char* kAllRowsCountText = "999999999";

// Everything the dialog exchanges with its controls, and remembers after an OK.
struct ConditionChoices {
    // Per condition row: connective index (row 0 has none), column index (0: none), operator
    // index (-1: none) and value text.
    std::array<int, kConditionRows> connective{-1, -1, -1, -1, -1};
    std::array<int, kConditionRows> column{-1, -1, -1, -1, -1};
    std::array<int, kConditionRows> op{-1, -1, -1, -1, -1};
    std::array<std::string, kConditionRows> value;
    // Per sort row: column index (0: none) and direction index (-1: none).
    std::array<int, kSortRows> sortColumn{-1, -1, -1, -1, -1};
    std::array<int, kSortRows> sortDirection{-1, -1, -1, -1, -1};
    int header = 0;
    int separate = 0;
    int enclosed = 0;
    std::string dateFormat;
    bool comment = false;
    int limit = 0;  // 0 all rows, 1 the count
    std::string countText = kAllRowsCountText;
    int encoding = 0;  // the CSV file's encoding (csv::Encoding order)
};

// The column choices in the order the dialog offers them: alphabetical when `alphabetical`,
// otherwise by the position read as a decimal number, ties by name.
std::vector<ConditionColumn> orderColumnChoices(std::vector<ConditionColumn> columns, bool alphabetical);

// The WHERE part and the ORDER BY part of `choices` over `columns` (the choices, in the
// dialog's order; combo index i stands for columns[i - 1]). `trimValues`: trailing white
// space of a value is dropped.
std::string buildWherePart(const ConditionChoices& choices, const std::vector<ConditionColumn>& columns,
                           bool trimValues);
std::string buildOrderByPart(const ConditionChoices& choices, const std::vector<ConditionColumn>& columns);

// The row limit of a limit index and count text: -1 for all rows, else the count read as a
// decimal integer (0 when it holds no digits).
int rowLimitOf(int limitIndex, const std::string& countText);

}  // namespace grid
