// The definition dialog's SQL text from the column list, the WHERE rows and the ORDER BY
// rows, the order of the column choices, and the shared fields of both dialogs.
#include "savedsql/sql_gen_text.h"

#include <gtest/gtest.h>

#include "savedsql/definition_fields.h"
#include "savedsql/leading_int.h"

namespace savedsql {
namespace {

// Columns A (NUMBER), B (VARCHAR2), C (DATE) of O.T.
const std::vector<ListColumn> kColumns = {{"1", "A", "NUMBER"}, {"2", "B", "VARCHAR2"}, {"3", "C", "DATE"}};
constexpr int A = 0, B = 1, C = 2;
const std::string kSelect = "SELECT \"A\"\r\n\t, \"B\"\r\n\t, \"C\"\r\n  FROM \"O\".\"T\"";

TEST(SqlGenText, TheTextOfTheRows) {
    struct Case {
        const char* what;
        SqlGenChoices choices;
        std::string tail;  // after kSelect
    };
    const auto where = [](std::initializer_list<WhereRow> rows) {
        SqlGenChoices c;
        std::size_t i = 0;
        for (const WhereRow& r : rows) c.where[i++] = r;
        return c;
    };
    const auto order = [](std::initializer_list<OrderRow> rows) {
        SqlGenChoices c;
        std::size_t i = 0;
        for (const OrderRow& r : rows) c.order[i++] = r;
        return c;
    };
    SqlGenChoices example = where({{"", B, "LIKE", "X%"}});
    example.order[0] = {A, "DESC"};
    SqlGenChoices kept = where({{"", B, "=", "x  "}});
    kept.trimValues = false;
    const Case cases[] = {
        {"nothing chosen", {}, ""},
        {"the example: B LIKE X%, ORDER BY A DESC", example,
         "\r\n WHERE \"B\" LIKE 'X%' \r\n ORDER BY \"A\" DESC "},
        {"a NUMBER value as typed, others quoted",
         where({{"", A, "IN", "(1,2)"}, {"AND", C, ">=", "2024/01/01"}, {"OR", B, "=", "O'Brien"}}),
         "\r\n WHERE \"A\" IN (1,2)\r\n   AND \"C\" >= '2024/01/01' \r\n   OR \"B\" = 'O'Brien' "},
        {"a null test takes its value as typed", where({{"", B, "IS NOT", "NULL"}}),
         "\r\n WHERE \"B\" IS NOT NULL"},
        {"row 2 with the empty conjunction adds nothing", where({{"", A, "=", "1"}, {"", B, "=", "x"}}),
         "\r\n WHERE \"A\" = 1"},
        {"row 1 empty, row 2 with AND: no WHERE", where({{}, {"AND", B, "=", "x"}}),
         "\r\n   AND \"B\" = 'x' "},
        {"a row without column, operator or value adds nothing",
         where({{"", kNoColumn, "=", "1"}, {"AND", A, "", "1"}, {"AND", A, "=", ""}, {"AND", B, "=", "   "}}),
         ""},
        {"trailing blanks of a value dropped", where({{"", B, "=", "x \t"}}), "\r\n WHERE \"B\" = 'x' "},
        {"and kept while the trim is off", kept, "\r\n WHERE \"B\" = 'x  ' "},
        {"ORDER BY row 1 empty, row 2 set", order({{}, {B, "ASC"}}), "\r\n ORDER BY \"B\" ASC "},
        {"ORDER BY rows 2 and 4 set", order({{}, {C, ""}, {}, {A, "DESC"}}),
         "\r\n ORDER BY \"C\" \r\n\t, \"A\" DESC "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildSqlGenText("O", "T", kColumns, c.choices), kSelect + c.tail) << c.what;
}

TEST(SqlGenText, SelectsEveryListedColumnInListOrderWithQuotedNames) {
    const std::vector<ListColumn> reordered = {{"3", "C", "DATE"}, {"1", "A\"X", "NUMBER"}};
    EXPECT_EQ(buildSqlGenText("S\"O", "売上", reordered, {}),
              "SELECT \"C\"\r\n\t, \"A\"\"X\"\r\n  FROM \"S\"\"O\".\"売上\"");
}

TEST(SqlGenText, ColumnChoicesByNameOrByNumber) {
    const std::vector<ListColumn> columns = {
        {"10", "beta", "NUMBER"}, {"2", "ALPHA", "DATE"}, {"1", "Gamma", "CHAR"}, {"2", "AAA", "DATE"}};
    EXPECT_EQ(columnChoiceOrder(columns, true), (std::vector<int>{3, 1, 0, 2}));
    // Column number 2 before 10 (not as text), ties by name.
    EXPECT_EQ(columnChoiceOrder(columns, false), (std::vector<int>{2, 3, 1, 0}));
}

TEST(DefinitionFields, DateFormatNameAndCount) {
    struct Case {
        const char* combo;
        const char* stored;
    };
    for (const Case& c : {Case{"実行時", ""}, Case{"  実行時 ", ""}, Case{" YY/MM/DD\t", "YY/MM/DD"},
                          Case{"", ""}, Case{"   ", ""}, Case{"DD 実行時", "DD 実行時"}})
        EXPECT_EQ(storedDateFormat(c.combo), c.stored) << c.combo;
    EXPECT_EQ(shownDateFormat(""), "実行時");
    EXPECT_EQ(shownDateFormat("YYYY"), "YYYY");
    EXPECT_EQ(proposedName(2), "SQL2");
    EXPECT_EQ(leadingInt(""), 0);
    EXPECT_EQ(leadingInt("000000042"), 42);
    EXPECT_EQ(leadingInt(" -7x"), -7);
    EXPECT_EQ(leadingInt("99999999999999"), 2147483647);
}

}  // namespace
}  // namespace savedsql
