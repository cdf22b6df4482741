// COciSession and COciCursor against the local provider, on a database in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "db/oci_session.h"
#include "tests/support/temp_folder.h"

namespace {

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        service = folder.service();
        ASSERT_EQ(session.Logon("SCOTT", "tiger", service.c_str()), 0) << session.GetErrorText();
        for (const char* sql : {
                 "CREATE TABLE T (ID NUMBER(6), NAME VARCHAR2(20), CODE CHAR(3), D DATE)",
                 "INSERT INTO T VALUES (1, 'Alpha', 'A', TO_DATE('2003-12-31 23:59:58', 'YYYY-MM-DD "
                 "HH24:MI:SS'))",
                 "INSERT INTO T VALUES (2, NULL, NULL, NULL)",
                 "INSERT INTO T VALUES (NULL, 'Gamma', 'G', NULL)",
             })
            ASSERT_EQ(session.Execute(sql), 0) << sql << ": " << session.GetErrorText();
        ASSERT_EQ(session.Commit(), 0) << session.GetErrorText();
    }

    std::int32_t count(const char* sql) {
        std::int32_t n = -1;
        EXPECT_EQ(session.SelectInt(sql, n), 0) << sql << ": " << session.GetErrorText();
        return n;
    }

    ruko::test::TempFolder folder;
    std::string service;
    COciSession session;
};

void expectEmpty(const COciCursor& c) {
    EXPECT_EQ(c.statement, nullptr);
    EXPECT_EQ(c.columnCount, 0);
    EXPECT_TRUE(c.columns.empty());
    EXPECT_TRUE(c.names.empty());
    EXPECT_TRUE(c.rowBuffer.empty());
    EXPECT_EQ(c.rowBufferSize, 0);
}

TEST_F(SessionTest, CursorOnNonQueryFailsWithServerTextAndLeavesNothing) {
    COciCursor c;
    EXPECT_EQ(session.OpenCursor("UPDATE T SET NAME = 'X'", c), 1);
    EXPECT_EQ(session.GetStatus(), oci::OCI_ERROR);
    EXPECT_NE(session.GetErrorCode(), 0);
    EXPECT_EQ(std::string(session.GetErrorText()).rfind("ORA-", 0), 0u) << session.GetErrorText();
    expectEmpty(c);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T WHERE NAME = 'X'"), 0) << "the UPDATE must not have run";

    EXPECT_EQ(session.OpenCursor("CREATE TABLE U (A NUMBER)", c), 1);
    expectEmpty(c);
    std::int32_t n = 0;
    EXPECT_EQ(session.SelectInt("SELECT COUNT(*) FROM U", n), 1);
    EXPECT_EQ(session.GetErrorCode(), 942);
    EXPECT_STREQ(session.GetErrorText(), "ORA-00942: table or view does not exist");

    EXPECT_EQ(session.OpenCursor("SELECT * FROM NO_SUCH_TABLE", c), 1);
    EXPECT_STREQ(session.GetErrorText(), "ORA-00942: table or view does not exist");
    expectEmpty(c);
}

TEST_F(SessionTest, ExecuteLogsOnAgainAfterLogoffButSelectIntDoesNot) {
    ASSERT_EQ(session.Logoff(), 0) << session.GetErrorText();
    EXPECT_FALSE(session.IsConnected());
    std::int32_t n = -1;
    EXPECT_EQ(session.SelectInt("SELECT COUNT(*) FROM T", n), 1);
    EXPECT_FALSE(session.IsConnected());
    EXPECT_EQ(n, -1);

    EXPECT_EQ(session.Execute("INSERT INTO T (ID) VALUES (4)"), 0) << session.GetErrorText();
    EXPECT_TRUE(session.IsConnected());
    EXPECT_STREQ(session.GetUser(), "SCOTT");
    EXPECT_EQ(session.GetService(), service);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T"), 4);

    ASSERT_EQ(session.Logoff(), 0);
    COciCursor c;
    EXPECT_EQ(session.OpenCursor("SELECT ID FROM T", c), 0) << session.GetErrorText();
    EXPECT_TRUE(session.IsConnected());
    EXPECT_EQ(session.CloseCursor(c), 0);
    // The logoff rolled the uncommitted insert back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T"), 3);
}

TEST_F(SessionTest, NullsReadAsEmptyTextWithIsNull) {
    COciCursor c;
    ASSERT_EQ(session.OpenCursor("SELECT ID, NAME, CODE, D FROM T ORDER BY ID", c), 0)
        << session.GetErrorText();
    ASSERT_EQ(session.Fetch(c), 0) << session.GetErrorText();
    EXPECT_STREQ(session.GetText(c, 0), "1");
    EXPECT_STREQ(session.GetText(c, 1), "Alpha");
    EXPECT_STREQ(session.GetText(c, 2), "A  ");
    for (int col = 0; col < 4; ++col) EXPECT_FALSE(session.IsNull(c, col)) << col;

    ASSERT_EQ(session.Fetch(c), 0) << session.GetErrorText();
    EXPECT_STREQ(session.GetText(c, 0), "2");
    for (int col = 1; col < 4; ++col) {
        EXPECT_TRUE(session.IsNull(c, col)) << col;
        EXPECT_STREQ(session.GetText(c, col), "") << col;
    }
    ASSERT_EQ(session.Fetch(c), 0) << session.GetErrorText();
    EXPECT_TRUE(session.IsNull(c, 0));
    EXPECT_STREQ(session.GetText(c, 0), "");
    EXPECT_STREQ(session.GetText(c, 1), "Gamma");

    EXPECT_EQ(session.Fetch(c), 1);
    EXPECT_EQ(session.GetStatus(), oci::OCI_NO_DATA);
    EXPECT_STREQ(session.GetErrorText(), "OCI_NODATA");
    EXPECT_EQ(session.GetErrorCode(), 0);
    EXPECT_EQ(session.CloseCursor(c), 0);
    expectEmpty(c);
}

TEST_F(SessionTest, SelectIntFailsOnNullAndOnNoRow) {
    std::int32_t n = 7;
    EXPECT_EQ(session.SelectInt("SELECT ID FROM T WHERE NAME = 'Gamma'", n), 1);
    EXPECT_EQ(session.GetErrorCode(), 1405);
    EXPECT_EQ(session.SelectInt("SELECT ID FROM T WHERE 1 = 0", n), 1);
    EXPECT_EQ(session.GetStatus(), oci::OCI_NO_DATA);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(session.SelectInt("SELECT MAX(ID) FROM T", n), 0) << session.GetErrorText();
    EXPECT_EQ(n, 2);
}

TEST_F(SessionTest, DateDecodedFormattedAndFallingBack) {
    ASSERT_EQ(session.Execute("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD HH24:MI:SS'"), 0)
        << session.GetErrorText();
    COciCursor c;
    ASSERT_EQ(session.OpenCursor("SELECT D FROM T WHERE ID = 1", c), 0) << session.GetErrorText();
    ASSERT_EQ(session.Fetch(c), 0) << session.GetErrorText();
    OciDateParts d = session.GetDate(c, 0);
    EXPECT_EQ(d.year, 2003);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 31);
    EXPECT_EQ(d.hour, 23);
    EXPECT_EQ(d.minute, 59);
    EXPECT_EQ(d.second, 58);
    EXPECT_STREQ(session.GetTypeName(c, 0), "DATE");
    EXPECT_STREQ(session.GetText(c, 0), "2003-12-31 23:59:58");

    ASSERT_EQ(session.Execute("ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-RR'"), 0)
        << session.GetErrorText();
    EXPECT_STREQ(session.GetText(c, 0), "31-DEC-03");

    // A model the client does not form goes to the server, value by value.
    ASSERT_EQ(session.Execute("ALTER SESSION SET NLS_DATE_FORMAT = 'DD.MM.YYYY HH24\"h\"MI'"), 0)
        << session.GetErrorText();
    int before = session.GetDateConversionQueries();
    EXPECT_STREQ(session.GetText(c, 0), "31.12.2003 23h59");
    EXPECT_EQ(session.GetDateConversionQueries(), before + 1);

    // Without a server to convert it, the text falls back to the fixed model.
    ASSERT_EQ(session.Logoff(), 0);
    EXPECT_STREQ(session.GetText(c, 0), "2003/12/31 23:59:58");
    EXPECT_EQ(session.Fetch(c), 1) << "the cursor's handle went with the logoff";
    EXPECT_EQ(session.CloseCursor(c), 0);
    expectEmpty(c);
}

TEST_F(SessionTest, DescribesColumnsAndFindsThemIgnoringCase) {
    COciCursor c;
    ASSERT_EQ(session.OpenCursor("SELECT ID, NAME, CODE, D, ROWID, ID * 2 AS Twice FROM T", c), 0)
        << session.GetErrorText();
    ASSERT_EQ(session.GetColumnCount(c), 6);
    const char* names[] = {"ID", "NAME", "CODE", "D", "ROWID", "TWICE"};
    const char* types[] = {"NUMBER", "VARCHAR2", "CHAR", "DATE", "ROWID", "NUMBER"};
    // A NUMBER's text buffer holds Oracle's longest text of a number (-.333... with 40 digits).
    const int sizes[] = {64, 20, 3, 7, 22, 64};
    int slot = 0;
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(session.GetColumnName(c, i), names[i]) << i;
        EXPECT_STREQ(session.GetTypeName(c, i), types[i]) << i;
        EXPECT_EQ(c.columns[static_cast<std::size_t>(i)].bufferSize, sizes[i]) << i;
        EXPECT_EQ(c.columns[static_cast<std::size_t>(i)].slot, slot) << i;
        slot += sizes[i] + 5;
    }
    EXPECT_EQ(c.rowBufferSize, slot);
    EXPECT_EQ(session.FindColumn(c, "name"), 1);
    EXPECT_EQ(session.FindColumn(c, "Twice"), 5);
    EXPECT_EQ(session.FindColumn(c, "rowid"), 4);
    EXPECT_EQ(session.FindColumn(c, "MISSING"), 0);
    EXPECT_EQ(session.FindColumn(c, "NAM"), 0);
    EXPECT_EQ(session.CloseCursor(c), 0);
}

TEST_F(SessionTest, NumbersAsIntegersAndDoubles) {
    COciCursor c;
    ASSERT_EQ(session.OpenCursor("SELECT -4.5, 123, 0.25, 'x', 99999999999 FROM DUAL", c), 0)
        << session.GetErrorText();
    ASSERT_EQ(session.Fetch(c), 0) << session.GetErrorText();
    EXPECT_STREQ(session.GetText(c, 0), "-4.5");
    EXPECT_EQ(session.GetInt(c, 0), -4);
    EXPECT_DOUBLE_EQ(session.GetDouble(c, 0), -4.5);
    EXPECT_EQ(session.GetInt(c, 1), 123);
    EXPECT_STREQ(session.GetText(c, 2), ".25");
    EXPECT_DOUBLE_EQ(session.GetDouble(c, 2), 0.25);
    EXPECT_EQ(session.GetInt(c, 3), 0);
    EXPECT_EQ(session.GetInt(c, 4), 2147483647);
    EXPECT_STREQ(session.GetText(c, 9), "") << "a column out of range reads as empty";
    EXPECT_EQ(session.CloseCursor(c), 0);
}

// After NLS_NUMERIC_CHARACTERS the server writes its decimal character; the numbers read the same.
TEST_F(SessionTest, NumbersWithTheSessionsDecimalCharacter) {
    ASSERT_EQ(session.Execute("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ',.'"), 0) << session.GetErrorText();
    COciCursor c;
    ASSERT_EQ(session.OpenCursor("SELECT -4.5, 1234.25, 1E-5, 7 FROM DUAL", c), 0) << session.GetErrorText();
    ASSERT_EQ(session.Fetch(c), 0) << session.GetErrorText();
    EXPECT_STREQ(session.GetText(c, 0), "-4,5");
    EXPECT_DOUBLE_EQ(session.GetDouble(c, 0), -4.5);
    EXPECT_EQ(session.GetInt(c, 0), -4);
    EXPECT_DOUBLE_EQ(session.GetDouble(c, 1), 1234.25);
    EXPECT_STREQ(session.GetText(c, 2), ",00001");
    EXPECT_DOUBLE_EQ(session.GetDouble(c, 2), 1e-5);
    EXPECT_EQ(session.GetInt(c, 3), 7);
    EXPECT_EQ(session.CloseCursor(c), 0);
}

TEST_F(SessionTest, QuoteLiteralDoublesQuotes) {
    char out[2 * 7 + 1];
    EXPECT_STREQ(COciSession::QuoteLiteral("O'Brien", out), "O''Brien");
    EXPECT_EQ(COciSession::QuoteLiteral("''"), "''''");
    EXPECT_EQ(COciSession::QuoteLiteral(""), "");
    std::string sql = "INSERT INTO T (ID, NAME) VALUES (9, '" + COciSession::QuoteLiteral("O'Brien") + "')";
    ASSERT_EQ(session.Execute(sql), 0) << session.GetErrorText();
    COciCursor c;
    ASSERT_EQ(session.OpenCursor("SELECT NAME FROM T WHERE ID = 9", c), 0) << session.GetErrorText();
    ASSERT_EQ(session.Fetch(c), 0);
    EXPECT_STREQ(session.GetText(c, 0), "O'Brien");
    session.CloseCursor(c);
}

TEST_F(SessionTest, ExecuteReturningRowidGivesTheNewRow) {
    std::string rowid;
    ASSERT_EQ(session.ExecuteReturningRowid("INSERT INTO T (ID, NAME) VALUES (10, 'Delta')", rowid), 0)
        << session.GetErrorText();
    ASSERT_EQ(rowid.size(), 18u) << rowid;
    COciCursor c;
    ASSERT_EQ(session.OpenCursor("SELECT NAME, ROWID FROM T WHERE ROWID = '" + rowid + "'", c), 0)
        << session.GetErrorText();
    ASSERT_EQ(session.Fetch(c), 0) << session.GetErrorText();
    EXPECT_STREQ(session.GetText(c, 0), "Delta");
    EXPECT_EQ(session.GetText(c, 1), rowid);
    EXPECT_EQ(session.Fetch(c), 1);
    session.CloseCursor(c);

    std::string untouched = "unchanged";
    EXPECT_EQ(session.ExecuteReturningRowid("INSERT INTO T (ID) SELECT ID + 100 FROM T", untouched), 1);
    EXPECT_EQ(session.GetStatus(), oci::OCI_ERROR);
    EXPECT_EQ(std::string(session.GetErrorText()).rfind("ORA-", 0), 0u) << session.GetErrorText();
    EXPECT_EQ(untouched, "unchanged");
    EXPECT_EQ(count("SELECT COUNT(*) FROM T WHERE ID > 100"), 0);
}

TEST_F(SessionTest, WrongPasswordLeavesTheSessionUnconnected) {
    COciSession other;
    EXPECT_EQ(other.Logon("SCOTT", "wrong", service.c_str()), 1);
    EXPECT_FALSE(other.IsConnected());
    EXPECT_EQ(other.GetErrorCode(), 1017);
    EXPECT_STREQ(other.GetErrorText(), "ORA-01017: invalid username/password; logon denied");
    // The next statement retries with the remembered credentials and reports the same.
    EXPECT_EQ(other.Execute("SELECT 1 FROM DUAL"), 1);
    EXPECT_EQ(other.GetErrorCode(), 1017);
    EXPECT_FALSE(other.IsConnected());
    EXPECT_EQ(other.Logon(nullptr, "tiger"), 0) << other.GetErrorText();
    EXPECT_TRUE(other.IsConnected());
}

TEST_F(SessionTest, TransactionsStayApartUntilCommit) {
    COciSession other;
    ASSERT_EQ(other.Logon("SCOTT", "tiger", service.c_str()), 0) << other.GetErrorText();
    ASSERT_EQ(session.Execute("INSERT INTO T (ID) VALUES (20)"), 0) << session.GetErrorText();
    std::int32_t n = -1;
    ASSERT_EQ(other.SelectInt("SELECT COUNT(*) FROM T", n), 0) << other.GetErrorText();
    EXPECT_EQ(n, 3);
    ASSERT_EQ(session.Rollback(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T"), 3);
    ASSERT_EQ(session.Execute("INSERT INTO T (ID) VALUES (21)"), 0);
    ASSERT_EQ(session.Commit(), 0);
    ASSERT_EQ(other.SelectInt("SELECT COUNT(*) FROM T", n), 0) << other.GetErrorText();
    EXPECT_EQ(n, 4);
}

TEST_F(SessionTest, CursorsStayOpenBesideOtherStatements) {
    COciCursor a;
    COciCursor b;
    ASSERT_EQ(session.OpenCursor("SELECT ID FROM T WHERE ID IS NOT NULL ORDER BY ID", a), 0)
        << session.GetErrorText();
    ASSERT_EQ(session.OpenCursor("SELECT NAME FROM T WHERE NAME IS NOT NULL ORDER BY NAME", b), 0)
        << session.GetErrorText();
    ASSERT_EQ(session.Fetch(a), 0);
    ASSERT_EQ(session.Fetch(b), 0);
    ASSERT_EQ(session.Execute("INSERT INTO T (ID) VALUES (30)"), 0) << session.GetErrorText();
    EXPECT_STREQ(session.GetText(a, 0), "1");
    EXPECT_STREQ(session.GetText(b, 0), "Alpha");
    ASSERT_EQ(session.Fetch(a), 0);
    EXPECT_STREQ(session.GetText(a, 0), "2");
    ASSERT_EQ(session.Fetch(b), 0);
    EXPECT_STREQ(session.GetText(b, 0), "Gamma");
    EXPECT_EQ(session.CloseCursor(a), 0);

    // A moved cursor keeps reading; the one it came from has nothing left to close.
    COciCursor moved = std::move(b);
    expectEmpty(b);
    EXPECT_EQ(session.CloseCursor(b), 0);
    EXPECT_STREQ(session.GetText(moved, 0), "Gamma");
    EXPECT_EQ(session.Fetch(moved), 1);
    EXPECT_EQ(session.GetStatus(), oci::OCI_NO_DATA);
    EXPECT_EQ(session.CloseCursor(moved), 0);
}

TEST_F(SessionTest, SyntaxErrorsCarryTheServerText) {
    EXPECT_EQ(session.Execute("SELEC 1 FROM DUAL"), 1);
    EXPECT_EQ(session.GetErrorCode(), 900);
    EXPECT_STREQ(session.GetErrorText(), "ORA-00900: invalid SQL statement");
}

// The password must not stay in the object's memory once it is replaced or the object is gone.
TEST(SessionPassword, OverwrittenWhenReplacedAndWhenGone) {
    ruko::test::TempFolder folder;
    std::string service = folder.service();
    alignas(COciSession) unsigned char storage[sizeof(COciSession)];
    auto contains = [&storage](std::string_view secret) {
        return std::search(std::begin(storage), std::end(storage), secret.begin(), secret.end()) !=
               std::end(storage);
    };
    auto* s = new (storage) COciSession;
    s->Logon("SCOTT", "averylongsecret#1", service.c_str());
    EXPECT_TRUE(contains("averylongsecret#1"));
    s->Logon(nullptr, "new#pw", nullptr);
    EXPECT_FALSE(contains("longsecret#1"));
    EXPECT_TRUE(contains("new#pw"));
    s->~COciSession();
    EXPECT_FALSE(contains("averylongsecret#1"));
    EXPECT_FALSE(contains("new#pw"));
}

// "local" names local.db in the per-user data folder; a database already there is used as it is.
TEST(SessionDefaultDatabase, LocalIsTheDatabaseInTheUserDataFolder) {
    ruko::test::TempFolder folder;
    ASSERT_EQ(::setenv("XDG_DATA_HOME", folder.path().c_str(), 1), 0);
    const std::string file = folder.path() + "/DERN/Ruko/local.db";
    std::filesystem::create_directories(folder.path() + "/DERN/Ruko");
    {
        COciSession first;
        ASSERT_EQ(first.Logon("OWNER", "secret", ("local:" + file).c_str()), 0) << first.GetErrorText();
        ASSERT_EQ(first.Execute("CREATE TABLE MARK (N NUMBER)"), 0) << first.GetErrorText();
    }
    COciSession s;
    EXPECT_EQ(s.Logon("OWNER", "secret", "local"), 0) << s.GetErrorText();
    std::int32_t n = -1;
    EXPECT_EQ(s.SelectInt("SELECT COUNT(*) FROM MARK", n), 0) << s.GetErrorText();
    EXPECT_EQ(n, 0);
    ::unsetenv("XDG_DATA_HOME");
}

TEST(SessionDefaultDatabase, FirstLogonBuildsTheSampleDatabase) {
    ruko::test::TempFolder folder;
    ASSERT_EQ(::setenv("XDG_DATA_HOME", folder.path().c_str(), 1), 0);
    COciSession scott;
    ASSERT_EQ(scott.Logon("SCOTT", "tiger", "local"), 0) << scott.GetErrorText();
    std::int32_t n = 0;
    EXPECT_EQ(scott.SelectInt("SELECT COUNT(*) FROM EMP", n), 0) << scott.GetErrorText();
    EXPECT_GT(n, 0);
    COciSession system;
    EXPECT_EQ(system.Logon("SYSTEM", "manager", "local"), 0) << system.GetErrorText();
    ::unsetenv("XDG_DATA_HOME");
}

TEST(SessionProvider, UnreachableLocalFileFailsWithServerText) {
    COciSession s;
    EXPECT_EQ(s.Logon("SCOTT", "tiger", "local:"), 1);
    EXPECT_FALSE(s.IsConnected());
    EXPECT_EQ(s.GetErrorCode(), 12154);
}

}  // namespace
