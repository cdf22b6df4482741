// SQL text from values: literals, identifiers and filled templates, with quotes inside values.
#include "base/sql_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ruko {
namespace {

TEST(SqlTemplate, Cases) {
    EXPECT_EQ(fillLiterals("A = '%s' AND B = '%s'", {"x", "O'BRIEN"}), "A = 'x' AND B = 'O''BRIEN'");
    EXPECT_EQ(fillLiterals("'%s' '%s' '%s'", {"SCOTT"}), "'SCOTT' 'SCOTT' 'SCOTT'");
    EXPECT_EQ(fillLiterals("'%s', 100%", {"a"}), "'a', 100%");
    EXPECT_EQ(fillLiterals("'%s'", {"'; DROP TABLE T --"}), "'''; DROP TABLE T --'");
}

TEST(SqlTemplate, FillsEachPlaceholderInOrderAndLeavesOtherPercentSigns) {
    struct Case {
        const char* format;
        std::initializer_list<std::string_view> values;
        const char* expected;
    };
    const Case cases[] = {
        {"WHERE O = '%s' AND N = '%s' AND T = '%s'",
         {"SCOTT", "EMP", "TABLE"},
         "WHERE O = 'SCOTT' AND N = 'EMP' AND T = 'TABLE'"},
        {"'%s' '%s'", {"A'", "'B"}, "'A''' '''B'"},
        {"'%s'", {"''"}, "''''''"},
        {"'%s' '%s' '%s'", {"X", "Y"}, "'X' 'Y' 'Y'"},
        {"'%s'", {""}, "''"},
        {"LIKE '%s%'", {"A%"}, "LIKE 'A%%'"},
        {"%d %% %", {"V"}, "%d %% %"},
        {"ends with %", {"V"}, "ends with %"},
        {"'%s'", {"%s"}, "'%s'"},
        {"'%s' = '%s'", {"%s", "two"}, "'%s' = 'two'"},
        {"'%s'", {"\xE6\x97\xA5'\xE6\x9C\xAC"}, "'\xE6\x97\xA5''\xE6\x9C\xAC'"},
        {"no placeholders", {"V"}, "no placeholders"},
        {"'%s'", {}, "'%s'"},
    };
    for (const Case& c : cases) EXPECT_EQ(fillLiterals(c.format, c.values), c.expected) << c.format;
}

TEST(SqlLiteral, DoublesEverySingleQuoteAndNothingElse) {
    struct Case {
        std::string text;
        std::string body;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"O'Brien", "O''Brien"},
        {"'", "''"},
        {"''", "''''"},
        {"'lead and trail'", "''lead and trail''"},
        {"say \"hi\"", "say \"hi\""},
        {"back\\slash", "back\\slash"},
        {std::string("nul\0byte'", 9), std::string("nul\0byte''", 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sqlLiteralBody(c.text), c.body) << c.text;
        EXPECT_EQ(sqlLiteral(c.text), "'" + c.body + "'") << c.text;
    }
}

TEST(SqlNumber, TheDecimalCharacterBecomesAPoint) {
    struct Case {
        const char* text;
        const char* sql;
    };
    const Case cases[] = {
        {"12", "12"},         {"-1,5", "-1.5"},       {",25", ".25"},      {"1.5", "1.5"},
        {"1;0E+40", "1.0E+40"}, {"-2 5E-07", "-2.5E-07"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(sqlNumber(c.text), c.sql) << c.text;
}

TEST(SqlIdentifier, EnclosesInDoubleQuotesDoublingInnerOnes) {
    struct Case {
        const char* name;
        const char* quoted;
    };
    const Case cases[] = {
        {"EMP", "\"EMP\""},
        {"a_lower", "\"a_lower\""},
        {"Mixed Case", "\"Mixed Case\""},
        {"", "\"\""},
        {"A\"B", "\"A\"\"B\""},
        {"\"", "\"\"\"\""},
        {"O'Brien", "\"O'Brien\""},
        {"\xC3\x84MTER", "\"\xC3\x84MTER\""},
    };
    for (const Case& c : cases) EXPECT_EQ(sqlIdentifier(c.name), c.quoted) << c.name;
}

}  // namespace
}  // namespace ruko
