// The test-parse form of saved queries.
#include "browser/saved_query_probe.h"

#include <gtest/gtest.h>

namespace browser {
namespace {

TEST(SavedQueryProbe, Cases) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM EMP WHERE ENAME = '&NAME'", "SELECT * FROM EMP"},
        {"SELECT DEPTNO, COUNT(*) FROM EMP WHERE SAL > &MIN GROUP BY DEPTNO",
         "SELECT DEPTNO, COUNT(*) FROM EMP GROUP BY DEPTNO"},
        {"SELECT *\r\nFROM EMP\tWHERE X = 1", "SELECT *  FROM EMP"},
        {"SELECT * FROM EMP where X = &A", "SELECT * FROM EMP where X = &A"},
        {" WHERE X", " WHERE X"},  // at the first character: not a clause to remove
        {"SELECT 1 FROM DUAL", "SELECT 1 FROM DUAL"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(prepareForTestParse(in), out) << in;
}

}  // namespace
}  // namespace browser
