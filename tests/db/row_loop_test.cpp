// The row loop against the local provider: the end of the rows, a fetch that fails after some
// rows, a query that cannot be opened and a row function that throws; in each case the cursor
// is closed afterwards and a failure keeps the server's error in the session.
#include "db/row_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

class RowLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        const std::string service = folder.service();
        ASSERT_EQ(session.Logon("SCOTT", "tiger", service.c_str()), 0) << session.GetErrorText();
        // The third value is no number: TO_NUMBER over it fails when that row is fetched.
        for (const char* sql : {"CREATE TABLE R (K NUMBER, V VARCHAR2(5))", "INSERT INTO R VALUES (1, '1')",
                                "INSERT INTO R VALUES (2, '2')", "INSERT INTO R VALUES (3, 'x')"})
            ASSERT_EQ(session.Execute(sql), 0) << sql << ": " << session.GetErrorText();
        ASSERT_EQ(session.Commit(), 0) << session.GetErrorText();
    }

    // Runs the loop over a cursor of the test's own, collecting column 0 of each row.
    int run(const char* sql, std::vector<std::string>& seen) {
        return ruko::db::forEachRow(session, sql, cursor,
                                    [&](COciCursor& c) { seen.emplace_back(session.GetText(c, 0)); });
    }

    void expectClosed() const {
        EXPECT_EQ(cursor.statement, nullptr);
        EXPECT_EQ(cursor.columnCount, 0);
        EXPECT_TRUE(cursor.rowBuffer.empty());
    }

    ruko::test::TempFolder folder;
    COciSession session;
    COciCursor cursor;
};

TEST_F(RowLoopTest, EndOfRowsIsSuccess) {
    std::vector<std::string> seen;
    EXPECT_EQ(run("SELECT V FROM R ORDER BY K", seen), 0) << session.GetErrorText();
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "x"}));
    expectClosed();

    seen.clear();
    EXPECT_EQ(run("SELECT V FROM R WHERE K > 9", seen), 0) << session.GetErrorText();
    EXPECT_TRUE(seen.empty());
    expectClosed();
}

TEST_F(RowLoopTest, FetchFailureAfterSomeRowsIsFailureWithTheErrorKept) {
    std::vector<std::string> seen;
    EXPECT_EQ(run("SELECT TO_NUMBER(V) FROM R", seen), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"})) << "the rows before the failing one are read";
    EXPECT_EQ(session.GetStatus(), oci::OCI_ERROR);
    EXPECT_EQ(session.GetErrorCode(), 1722);
    EXPECT_EQ(std::string(session.GetErrorText()).rfind("ORA-01722", 0), 0u) << session.GetErrorText();
    expectClosed();

    // The session goes on: the next loop reads all rows.
    seen.clear();
    EXPECT_EQ(run("SELECT K FROM R ORDER BY K", seen), 0) << session.GetErrorText();
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(RowLoopTest, QueryThatCannotBeOpenedIsFailureWithoutRows) {
    std::vector<std::string> seen;
    EXPECT_EQ(run("SELECT V FROM NO_SUCH_TABLE", seen), 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(session.GetErrorCode(), 942) << session.GetErrorText();
    expectClosed();
}

TEST_F(RowLoopTest, ThrowingRowFunctionStillClosesTheCursor) {
    int calls = 0;
    EXPECT_THROW(ruko::db::forEachRow(session, "SELECT V FROM R ORDER BY K", cursor,
                                      [&](COciCursor&) {
                                          if (++calls == 2) throw std::runtime_error("stop");
                                      }),
                 std::runtime_error);
    EXPECT_EQ(calls, 2);
    expectClosed();
}

}  // namespace
