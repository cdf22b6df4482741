// Values of the later Oracle types read through the session and cursor as text: the whole
// text, whatever size the server describes the column with.
#include <gtest/gtest.h>

#include <string>

#include "db/oci_session.h"
#include "tests/support/temp_folder.h"

namespace {

class SessionTypesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(session.Logon("SCOTT", "tiger", folder.service().c_str()), 0) << session.GetErrorText();
    }

    void run(const char* sql) { ASSERT_EQ(session.Execute(sql), 0) << sql << ": " << session.GetErrorText(); }

    // The first row of `sql`, column by column, and the type names of its columns.
    void firstRow(const char* sql, std::vector<std::string>& texts, std::vector<std::string>& types) {
        COciCursor c;
        ASSERT_EQ(session.OpenCursor(sql, c), 0) << sql << ": " << session.GetErrorText();
        ASSERT_EQ(session.Fetch(c), 0) << session.GetErrorText();
        for (int i = 0; i < c.columnCount; ++i) {
            texts.push_back(session.GetText(c, i));
            types.push_back(session.GetTypeName(c, i));
        }
        session.CloseCursor(c);
    }

    ruko::test::TempFolder folder;
    COciSession session;
};

TEST_F(SessionTypesTest, TimestampsReadInTheSessionsTimestampFormat) {
    run("CREATE TABLE T (TS TIMESTAMP(9), T3 TIMESTAMP(3))");
    run("INSERT INTO T VALUES (TIMESTAMP '2024-02-29 23:59:59.123456789', TIMESTAMP '2024-01-02 "
        "03:04:05.5')");
    std::vector<std::string> texts, types;
    firstRow("SELECT TS, T3 FROM T", texts, types);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"29-FEB-24 11.59.59.123456789 PM", "02-JAN-24 03.04.05.500 AM"}));
    EXPECT_EQ(types, (std::vector<std::string>{"TIMESTAMP", "TIMESTAMP"}));

    run("ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'FMDAY, DD MONTH YYYY HH24:MI:SSXFF'");
    texts.clear();
    types.clear();
    firstRow("SELECT TS FROM T", texts, types);
    EXPECT_EQ(texts, (std::vector<std::string>{"THURSDAY, 29 FEBRUARY 2024 23:59:59.123456789"}));
}

TEST_F(SessionTypesTest, IntervalsReadAsOraclePrintsThem) {
    run("CREATE TABLE T (DS INTERVAL DAY(9) TO SECOND(9), YM INTERVAL YEAR(9) TO MONTH)");
    run("INSERT INTO T VALUES (INTERVAL '-999999999 23:59:59.999999999' DAY(9) TO SECOND(9), "
        "INTERVAL '999999999-11' YEAR(9) TO MONTH)");
    std::vector<std::string> texts, types;
    firstRow("SELECT DS, YM FROM T", texts, types);
    EXPECT_EQ(texts, (std::vector<std::string>{"-999999999 23:59:59.999999999", "+999999999-11"}));
    EXPECT_EQ(types, (std::vector<std::string>{"INTERVAL DAY TO SECOND", "INTERVAL YEAR TO MONTH"}));
}

TEST_F(SessionTypesTest, TimestampsWithTimeZoneReadWithTheirZone) {
    run("ALTER SESSION SET TIME_ZONE = '-03:30'");
    run("ALTER SESSION SET NLS_TIMESTAMP_TZ_FORMAT = 'YYYY-MM-DD HH24:MI:SS.FF TZR'");
    std::vector<std::string> texts, types;
    firstRow(
        "SELECT CURRENT_TIMESTAMP(9), TO_CHAR(CURRENT_TIMESTAMP(9), 'YYYY-MM-DD HH24:MI:SS.FF TZR') FROM "
        "DUAL",
        texts, types);
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(texts[0].size(), std::string("2024-01-01 00:00:00.123456789 -03:30").size()) << texts[0];
    EXPECT_TRUE(texts[0].ends_with(" -03:30")) << texts[0];
    EXPECT_EQ(types[0], "TIMESTAMP WITH TIME ZONE");
}

TEST_F(SessionTypesTest, TimestampWithTimeZoneColumnsReadWithTheirOwnOffset) {
    run("ALTER SESSION SET TIME_ZONE = '+09:00'");
    // X, the radix character, is left out before an FF of no digits.
    run("ALTER SESSION SET NLS_TIMESTAMP_TZ_FORMAT = 'YYYY-MM-DD HH24:MI:SSXFF TZR'");
    run("CREATE TABLE Z (A TIMESTAMP(3) WITH TIME ZONE, B TIMESTAMP(0) WITH TIME ZONE)");
    run("INSERT INTO Z VALUES ('2024-02-29 23:59:59.1234 -03:30', TO_DATE('2024-01-02', 'YYYY-MM-DD'))");
    std::vector<std::string> texts, types;
    firstRow("SELECT A, B FROM Z", texts, types);
    EXPECT_EQ(texts, (std::vector<std::string>{"2024-02-29 23:59:59.123 -03:30", "2024-01-02 00:00:00 +09:00"}));
    EXPECT_EQ(types, (std::vector<std::string>{"TIMESTAMP WITH TIME ZONE", "TIMESTAMP WITH TIME ZONE"}));
}

TEST_F(SessionTypesTest, TimestampWithLocalTimeZoneReadInTheSessionsTimeZone) {
    run("ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'YYYY-MM-DD HH24:MI:SS.FF'");
    run("ALTER SESSION SET TIME_ZONE = '+02:00'");
    run("CREATE TABLE L (A TIMESTAMP(3) WITH LOCAL TIME ZONE)");
    run("INSERT INTO L VALUES ('2024-03-01 00:30:00.25')");
    run("ALTER SESSION SET TIME_ZONE = '-03:30'");
    std::vector<std::string> texts, types;
    firstRow("SELECT A FROM L", texts, types);
    EXPECT_EQ(texts, (std::vector<std::string>{"2024-02-29 19:00:00.250"}));
    EXPECT_EQ(types, (std::vector<std::string>{"TIMESTAMP WITH LOCAL TIME ZONE"}));
}

TEST_F(SessionTypesTest, BinaryFloatsAndDoublesReadAsTheServersText) {
    run("CREATE TABLE F (F BINARY_FLOAT, D BINARY_DOUBLE)");
    run("INSERT INTO F VALUES (-1.17549435E-38, -2.2250738585072014E-308D)");
    std::vector<std::string> texts, types;
    // The longest texts there are, whole; and NaN and infinity as Oracle spells them.
    firstRow("SELECT F, D, BINARY_FLOAT_NAN, -BINARY_DOUBLE_INFINITY FROM F", texts, types);
    EXPECT_EQ(texts, (std::vector<std::string>{"-1.17549435E-038", "-2.2250738585072014E-308", "Nan", "-Inf"}));
    EXPECT_EQ(types, (std::vector<std::string>{"BINARY_FLOAT", "BINARY_DOUBLE", "BINARY_FLOAT", "BINARY_DOUBLE"}));
}

TEST_F(SessionTypesTest, LobsReadWholeAsTextAndBlobsInHexadecimal) {
    run("CREATE TABLE L (C CLOB, B BLOB)");
    // 40,000 characters: past 32,767, the most a LONG column's buffer holds.
    std::string insert = "INSERT INTO L VALUES (TO_CLOB(RPAD('a', 4000, 'a'))";
    for (int k = 0; k < 9; ++k)
        insert += " || RPAD('" + std::string(1, static_cast<char>('b' + k)) + "', 4000, 'x')";
    insert += ", HEXTORAW('00FF7A'))";
    run(insert.c_str());
    std::vector<std::string> texts, types;
    firstRow("SELECT C, B FROM L", texts, types);
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts[0].size(), 40000U);
    EXPECT_EQ(texts[0].substr(36000, 2), "jx");
    EXPECT_EQ(texts[0].back(), 'x');
    EXPECT_EQ(texts[1], "00FF7A");
    EXPECT_EQ(types, (std::vector<std::string>{"CLOB", "BLOB"}));
}

}  // namespace
