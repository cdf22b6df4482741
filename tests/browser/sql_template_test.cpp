// Filling SQL templates with literal-safe values.
#include "browser/sql_template.h"

#include <gtest/gtest.h>

namespace browser {
namespace {

TEST(SqlTemplate, Cases) {
    EXPECT_EQ(fillLiterals("A = '%s' AND B = '%s'", {"x", "O'BRIEN"}), "A = 'x' AND B = 'O''BRIEN'");
    EXPECT_EQ(fillLiterals("'%s' '%s' '%s'", {"SCOTT"}), "'SCOTT' 'SCOTT' 'SCOTT'");
    EXPECT_EQ(fillLiterals("'%s', 100%", {"a"}), "'a', 100%");
    EXPECT_EQ(fillLiterals("'%s'", {"'; DROP TABLE T --"}), "'''; DROP TABLE T --'");
}

}  // namespace
}  // namespace browser
