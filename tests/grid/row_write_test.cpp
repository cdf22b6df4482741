// The write-back statements, the plain-number rule and the clipboard text, without a database.
#include "grid/row_write.h"

#include <gtest/gtest.h>

#include "grid/clipboard_text.h"

namespace grid {
namespace {

// Checks the SQL text built to write rows back and the text exchanged with the clipboard,
// comparing plain strings. A cell passes through the same steps in an update and an insert:
// trailing blanks are cut if the target asks for it, an empty result becomes NULL, and the rest is
// written as a bare number or a quoted literal. This helper supplies a target with one numeric and
// two text columns, so both forms appear.
WriteTarget staff(bool trim = true) {
    return {"HR", "STAFF", {{"ID", true}, {"NAME", false}, {"HIRED", false}}, trim};
}

TEST(RowWrite, UpdateAndInsertWriteEveryColumnInOrder) {
    const std::vector<std::string> cells{"7", "O'Neil", "2003/04/01 00:00:00"};
    EXPECT_EQ(
        updateStatement(staff(), cells, "AAAB2cAAEAAAAAaAAA"),
        "UPDATE \"HR\".\"STAFF\" SET \"ID\" = 7 , \"NAME\" = 'O''Neil' , \"HIRED\" = '2003/04/01 00:00:00' "
        "WHERE ROWID = 'AAAB2cAAEAAAAAaAAA'");
    // The cell of two blanks is trimmed to nothing and therefore written as NULL, while "x  "
    // keeps its letter.
    EXPECT_EQ(insertStatement(staff(), std::vector<std::string>{"", "x  ", "  "}),
              "INSERT INTO \"HR\".\"STAFF\" VALUES ( NULL , 'x' , NULL )");
    EXPECT_EQ(
        updateStatement(staff(), std::vector<std::string>{"", "a", ""}, "R"),
        "UPDATE \"HR\".\"STAFF\" SET \"ID\" = NULL  , \"NAME\" = 'a' , \"HIRED\" = NULL  WHERE ROWID = 'R'");
    // A quote in a ROWID or a name cannot end its literal or identifier.
    EXPECT_EQ(deleteStatement({"A\"B", "T", {}, true}, "x' OR '1'='1"),
              "DELETE FROM \"A\"\"B\".\"T\" WHERE ROWID = 'x'' OR ''1''=''1'");
}

TEST(RowWrite, ValuesByColumnKindAndTrimming) {
    struct Case {
        const char* cell;
        bool numeric;
        bool trim;
        const char* written;  // null: NULL
    } cases[] = {
        {"12", true, true, "12"},       {"-1.5e+3", true, true, "-1.5e+3"}, {"+.5", true, true, "+.5"},
        {"1,5", true, true, "'1,5'"},   {"1.2.3", true, true, "'1.2.3'"},   {"1e", true, true, "'1e'"},
        {"abc", true, true, "'abc'"},   {"12", false, true, "'12'"},        {"a  ", false, true, "'a'"},
        {"a  ", false, false, "'a  '"}, {"   ", false, true, nullptr},      {"   ", false, false, "'   '"},
        {"", true, false, nullptr},     {"it's", false, true, "'it''s'"},
    };
    // A numeric column takes a bare value only when the text is a complete plain number with sign,
    // point or exponent. "1,5", "1.2.3" and "1e" are quoted, which leaves the verdict to the
    // server. Blanks become NULL only when trimming is on.
    for (const Case& c : cases) {
        const auto value = writtenValue({"C", c.numeric}, c.cell, c.trim);
        if (c.written == nullptr) {
            EXPECT_FALSE(value.has_value()) << c.cell;
        } else {
            EXPECT_EQ(value.value_or("NULL"), c.written) << c.cell;
        }
    }
}

TEST(RowWrite, LongValuesAreWrittenWhole) {
    const std::string value(20000, 'x');
    const std::string sql =
        insertStatement({"S", "T", {{"C", false}}, true}, std::vector<std::string>{value});
    // The quotes are part of the search, so a value that was cut short or split would not be
    // found.
    EXPECT_NE(sql.find("'" + value + "'"), std::string::npos);
}

TEST(ClipboardText, CopyJoinsFieldsByTabAndRowsByCrLf) {
    // No line end follows the last row, but its empty second field still leaves the tab.
    EXPECT_EQ(copyText({{"1", "a"}, {"2", ""}}), "1\ta\r\n2\t");
    EXPECT_EQ(copyText({{"x"}}), "x");
    // A separator only after text: an empty first row adds none.
    EXPECT_EQ(copyText({{""}, {"b"}}), "b");
    EXPECT_EQ(copyText({}), "");
}

TEST(ClipboardText, PasteFillsRowsFromColumnOne) {
    using Steps = std::vector<std::tuple<int, int, std::string>>;
    struct Case {
        const char* text;
        int columns;
        Steps steps;
    } cases[] = {
        {"a\tb\tc\r\nd\te\tf",
         3,
         {{0, 1, "a"}, {0, 2, "b"}, {0, 3, "c"}, {1, 1, "d"}, {1, 2, "e"}, {1, 3, "f"}}},
        {"a\tb\tc\n", 3, {{0, 1, "a"}, {0, 2, "b"}, {0, 3, "c"}}},
        // More fields than columns go on in column 1 of the next row.
        {"a\tb\tc", 2, {{0, 1, "a"}, {0, 2, "b"}, {1, 1, "c"}}},
        // Empty fields empty their cells.
        {"\tb\t\n\tx", 3, {{0, 1, ""}, {0, 2, "b"}, {0, 3, ""}, {1, 1, ""}, {1, 2, "x"}}},
        {"one", 4, {{0, 1, "one"}}},
        {"\r\n", 2, {{0, 1, ""}}},
    };
    // Row offsets count from 0 and columns from 1. With two columns, the third field "c" lands at
    // row 1, column 1. A final line end adds no row, and a line with fewer fields than columns
    // gives no step for the rest.
    for (const Case& c : cases) {
        Steps got;
        // The steps are turned into tuples so that a whole sequence, including its order, is
        // compared at once.
        for (const PasteStep& s : pasteSteps(c.text, c.columns))
            got.emplace_back(s.rowOffset, s.column, s.value);
        EXPECT_EQ(got, c.steps) << c.text;
    }
}

}  // namespace
}  // namespace grid
