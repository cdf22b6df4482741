// The condition clause builder: see the header.
#include "grid/condition_clause.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/sql_text.h"

namespace grid {

namespace {

// Choices count from 1, so index 1 is columns[0], and 0 or a number past the end means no column.
// The pointer is valid only while the vector is unchanged.
const ConditionColumn* columnAt(const std::vector<ConditionColumn>& columns, int index) {
    if (index <= 0 || index > static_cast<int>(columns.size())) return nullptr;
    return &columns[static_cast<std::size_t>(index - 1)];
}

std::string trimRight(std::string text) {
    const auto end = text.find_last_not_of(" \t\r\n\f\v");
    // Text of nothing but white space has no last character to keep and is erased from position 0.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Builds one condition in piece and returns it only when connective, column, operator and value
// are all usable. Each early return drops what was gathered, so a half-filled row never leaves a
// fragment in the clause.
std::string conditionRow(const ConditionChoices& c, int k, const std::vector<ConditionColumn>& columns,
                         bool trimValues) {
    const std::size_t i = static_cast<std::size_t>(k);
    std::string piece;
    if (k == 0) {
        piece = " WHERE ";
    } else {
        const int connective = c.connective[i];
        if (connective <= 0 || connective >= static_cast<int>(kConnectives.size())) return {};
        piece = std::string(" ") + kConnectives[static_cast<std::size_t>(connective)] + " ";
    }
    const ConditionColumn* column = columnAt(columns, c.column[i]);
    if (column == nullptr || column->name.empty()) return {};
    piece += ruko::sqlIdentifier(column->name) + " ";
    const int op = c.op[i];
    if (op < 0 || op >= static_cast<int>(kConditionOperators.size())) return {};
    const std::string opText = kConditionOperators[static_cast<std::size_t>(op)];
    piece += opText + " ";
    const bool nullTest = opText == "IS" || opText == "IS NOT";
    const std::string value = trimValues ? trimRight(c.value[i]) : c.value[i];
    // An empty value is a legitimate comparison only for the two text types; for a NUMBER or DATE
    // column it would leave the operator without an operand.
    if (value.empty() && column->dataType != "VARCHAR2" && column->dataType != "CHAR") return {};
    // NUMBER values and the operand of IS or IS NOT go in as typed, because NULL has to stay a
    // keyword there. Other values pass through sqlLiteral.
    if (column->dataType == "NUMBER" || nullTest)
        piece += value + " ";
    else
        piece += ruko::sqlLiteral(value) + " ";
    return piece;
}

}  // namespace

std::vector<ConditionColumn> orderColumnChoices(std::vector<ConditionColumn> columns, bool alphabetical) {
    if (alphabetical) {
        std::stable_sort(columns.begin(), columns.end(),
                         [](const ConditionColumn& a, const ConditionColumn& b) { return a.name < b.name; });
        return columns;
    }
    // The key "%08d%s" of position and name, compared as text.
    const auto key = [](const ConditionColumn& c) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08d", std::atoi(c.position.c_str()));
        return std::string(digits) + c.name;
    };
    std::stable_sort(columns.begin(), columns.end(),
                     [&](const ConditionColumn& a, const ConditionColumn& b) { return key(a) < key(b); });
    return columns;
}

std::string buildWherePart(const ConditionChoices& choices, const std::vector<ConditionColumn>& columns,
                           bool trimValues) {
    std::string where;
    for (int k = 0; k < kConditionRows; ++k) where += conditionRow(choices, k, columns, trimValues);
    return where;
}

// The prefix changes to a comma only after a column has been written, so unused sort rows may lie
// anywhere. With only the first and third rows set to A and B, A follows ORDER BY and B follows
// the comma.
std::string buildOrderByPart(const ConditionChoices& choices, const std::vector<ConditionColumn>& columns) {
    std::string orderBy;
    std::string prefix = " ORDER BY ";
    for (int k = 0; k < kSortRows; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const ConditionColumn* column = columnAt(columns, choices.sortColumn[i]);
        if (column == nullptr || column->name.empty()) continue;
        orderBy += prefix + ruko::sqlIdentifier(column->name) + " ";
        prefix = " , ";
        const int direction = choices.sortDirection[i];
        // A direction outside the list adds no word, which SQL reads as ascending.
        if (direction >= 0 && direction < static_cast<int>(kSortDirections.size()))
            orderBy += std::string(kSortDirections[static_cast<std::size_t>(direction)]) + " ";
    }
    return orderBy;
}

// Choice 0 gives -1 whatever the count text holds. For other choices "100" gives 100, and empty or
// non-numeric text gives 0.
int rowLimitOf(int limitIndex, const std::string& countText) {
    if (limitIndex == 0) return -1;
    return std::atoi(countText.c_str());
}

}  // namespace grid
