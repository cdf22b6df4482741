// The condition dialog's clause builder and the order of its column choices.
#include "grid/condition_clause.h"

#include <gtest/gtest.h>

namespace grid {
namespace {

const std::vector<ConditionColumn> kColumns = {
    {"1", "ID", "NUMBER"}, {"2", "NAME", "VARCHAR2"}, {"3", "HIRED", "DATE"}, {"4", "CODE", "CHAR"}};

// Combo index of an operator, a connective and a column.
int op(const char* text) {
    for (std::size_t i = 0; i < kConditionOperators.size(); ++i)
        if (std::string(kConditionOperators[i]) == text) return static_cast<int>(i);
    return -1;
}
constexpr int kAnd = 1, kOr = 2;
constexpr int kId = 1, kName = 2, kHired = 3, kCode = 4;

ConditionChoices row(ConditionChoices c, int k, int connective, int column, const char* oper,
                     std::string value) {
    c.connective[static_cast<std::size_t>(k)] = connective;
    c.column[static_cast<std::size_t>(k)] = column;
    c.op[static_cast<std::size_t>(k)] = op(oper);
    c.value[static_cast<std::size_t>(k)] = std::move(value);
    return c;
}

TEST(ConditionClause, TheWrittenExample) {
    ConditionChoices c = row({}, 0, -1, kName, "LIKE", "A%");
    c = row(c, 1, kAnd, kId, "IN", "(1,2)");
    c.sortColumn[0] = kId;
    c.sortDirection[0] = 1;
    EXPECT_EQ(buildWherePart(c, kColumns, true) + buildOrderByPart(c, kColumns),
              " WHERE \"NAME\" LIKE 'A%'  AND \"ID\" IN (1,2)  ORDER BY \"ID\" DESC ");
}

TEST(ConditionClause, RowsThatContributeAndRowsThatDoNot) {
    struct Case {
        const char* what;
        ConditionChoices choices;
        bool trim;
        std::string where;
    };
    const ConditionChoices first = row({}, 0, -1, kId, ">", "5");
    const Case cases[] = {
        {"all rows empty", {}, true, ""},
        {"row 2 without its connective", row(first, 1, 0, kName, "=", "X"), true, " WHERE \"ID\" > 5 "},
        {"row 2 with no connective selected", row(first, 1, -1, kName, "=", "X"), true, " WHERE \"ID\" > 5 "},
        {"row 2 with OR", row(first, 1, kOr, kName, "=", "X"), true, " WHERE \"ID\" > 5  OR \"NAME\" = 'X' "},
        {"a number column with an empty value", row({}, 0, -1, kId, "=", ""), true, ""},
        {"a date column with an empty value", row({}, 0, -1, kHired, "=", ""), true, ""},
        {"a VARCHAR2 column with an empty value", row({}, 0, -1, kName, "=", ""), true,
         " WHERE \"NAME\" = '' "},
        {"a CHAR column with an empty value", row({}, 0, -1, kCode, "!=", ""), true,
         " WHERE \"CODE\" != '' "},
        {"quotes doubled", row({}, 0, -1, kName, "=", "O'Brien"), true, " WHERE \"NAME\" = 'O''Brien' "},
        {"a date is a literal", row({}, 0, -1, kHired, ">=", "2020/01/01"), true,
         " WHERE \"HIRED\" >= '2020/01/01' "},
        {"IS NULL as typed", row({}, 0, -1, kName, "IS", "NULL"), true, " WHERE \"NAME\" IS NULL "},
        {"IS NOT NULL as typed", row({}, 0, -1, kHired, "IS NOT", "NULL"), true,
         " WHERE \"HIRED\" IS NOT NULL "},
        {"IN on a number", row({}, 0, -1, kId, "IN", "(1,2,3)"), true, " WHERE \"ID\" IN (1,2,3) "},
        {"trailing blanks dropped", row({}, 0, -1, kName, "=", "A  "), true, " WHERE \"NAME\" = 'A' "},
        {"trailing blanks kept", row({}, 0, -1, kName, "=", "A  "), false, " WHERE \"NAME\" = 'A  ' "},
        {"no column", row({}, 0, -1, 0, "=", "1"), true, ""},
        {"no operator", row({}, 0, -1, kId, "", "1"), true, ""},
        // Row 1 empty and row 2 filled leaves the text without WHERE; the server refuses it.
        {"row 2 without row 1", row({}, 1, kAnd, kId, "=", "1"), true, " AND \"ID\" = 1 "},
    };
    for (const Case& c : cases) EXPECT_EQ(buildWherePart(c.choices, kColumns, c.trim), c.where) << c.what;
}

TEST(ConditionClause, OrderByStartsWithTheKeywordWhateverRowComesFirst) {
    ConditionChoices c;
    c.sortColumn[0] = 0;
    c.sortColumn[1] = kId;
    c.sortDirection[1] = 1;
    c.sortColumn[3] = kName;
    EXPECT_EQ(buildOrderByPart(c, kColumns), " ORDER BY \"ID\" DESC  , \"NAME\" ");
    EXPECT_EQ(buildOrderByPart({}, kColumns), "");
}

TEST(ConditionClause, ColumnChoicesOrder) {
    const std::vector<ConditionColumn> columns = {
        {"10", "ZED", "NUMBER"}, {"2", "BETA", "DATE"}, {"1", "ALPHA", "CHAR"}};
    const auto names = [](const std::vector<ConditionColumn>& cs) {
        std::vector<std::string> out;
        for (const auto& c : cs) out.push_back(c.name);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(orderColumnChoices(columns, true)), (V{"ALPHA", "BETA", "ZED"}));
    // By position as a number: 2 before 10.
    EXPECT_EQ(names(orderColumnChoices(columns, false)), (V{"ALPHA", "BETA", "ZED"}));
    const std::vector<ConditionColumn> reversed = {{"2", "A", "CHAR"}, {"10", "B", "CHAR"}};
    EXPECT_EQ(names(orderColumnChoices(reversed, false)), (V{"A", "B"}));
    EXPECT_EQ(orderColumnChoices(columns, true)[0].dataType, "CHAR") << "the type follows its name";
}

TEST(ConditionClause, RowLimit) {
    EXPECT_EQ(rowLimitOf(0, "25"), -1);
    EXPECT_EQ(rowLimitOf(1, "25"), 25);
    EXPECT_EQ(rowLimitOf(1, "0"), 0);
    EXPECT_EQ(rowLimitOf(1, ""), 0);
}

}  // namespace
}  // namespace grid
