// DATE texts formed in the client agree with the server's conversion, and cost no query per
// value for the models the client forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "db/date_text.h"
#include "db/oci_session.h"
#include "tests/support/temp_folder.h"

namespace {

class SessionDatesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(session.Logon("SCOTT", "tiger", folder.service().c_str()), 0) << session.GetErrorText();
        ASSERT_EQ(session.Execute("CREATE TABLE DATES (ID NUMBER, D DATE)"), 0) << session.GetErrorText();
        const int years[] = {1,    9,    10,   99,   100,  999,  1000, 1600, 1899, 1900,
                             1949, 1950, 1999, 2000, 2003, 2049, 2050, 2099, 2100, 9999};
        const char* times[] = {"00:00:00", "23:59:59", "12:34:56", "01:02:03"};
        int id = 0;
        for (int year : years) {
            for (int month = 1; month <= 12; ++month) {
                char sql[200];
                std::snprintf(
                    sql, sizeof sql,
                    "INSERT INTO DATES VALUES (%d, TO_DATE('%04d-%02d-%02d %s', 'YYYY-MM-DD HH24:MI:SS'))",
                    id, year, month, 1 + (id * 7) % 28, times[id % 4]);
                ++id;
                ASSERT_EQ(session.Execute(sql), 0) << sql << ": " << session.GetErrorText();
            }
        }
        rows = id;
        ASSERT_EQ(session.Commit(), 0);
    }

    // Reads every date both ways in the session's current format; returns the rows compared.
    int compareAll(const std::string& model) {
        COciCursor c;
        EXPECT_EQ(session.OpenCursor("SELECT D, TO_CHAR(D) FROM DATES ORDER BY ID", c), 0)
            << session.GetErrorText();
        int compared = 0;
        while (session.Fetch(c) == 0) {
            std::string server = session.GetText(c, 1);
            std::string client = session.GetText(c, 0);
            EXPECT_EQ(client, server) << model << " row " << compared;
            ++compared;
        }
        EXPECT_EQ(session.GetStatus(), oci::OCI_NO_DATA) << session.GetErrorText();
        session.CloseCursor(c);
        return compared;
    }

    ruko::test::TempFolder folder;
    COciSession session;
    int rows = 0;
};

TEST_F(SessionDatesTest, ClientTextsAgreeWithTheServerWithoutAQueryPerValue) {
    for (std::string_view m : ruko::db::clientDateModels()) {
        const std::string model(m);
        ASSERT_EQ(session.Execute("ALTER SESSION SET NLS_DATE_FORMAT = '" + model + "'"), 0)
            << session.GetErrorText();
        const int before = session.GetDateConversionQueries();
        EXPECT_EQ(compareAll(model), rows);
        // At most the one probe that confirms a model with a month name.
        EXPECT_LE(session.GetDateConversionQueries() - before, 1) << model;
    }
}

TEST_F(SessionDatesTest, OtherModelsAreConvertedByTheServer) {
    for (std::string model : {"DD.MM.YYYY", "YYYYMMDDHH24MISS", "Mon DD, YYYY", "yyyy/mm/dd hh24:mi:ss"}) {
        ASSERT_EQ(session.Execute("ALTER SESSION SET NLS_DATE_FORMAT = '" + model + "'"), 0)
            << session.GetErrorText();
        const int before = session.GetDateConversionQueries();
        EXPECT_EQ(compareAll(model), rows);
        const int queries = session.GetDateConversionQueries() - before;
        if (ruko::db::isClientDateModel(model))
            EXPECT_EQ(queries, 0) << model;
        else
            EXPECT_GE(queries, rows) << model;
    }
}

// Before any ALTER SESSION the session learns the server's default model with one probe.
TEST_F(SessionDatesTest, DefaultModelIsLearnedOnce) {
    ASSERT_EQ(session.Logon(), 0) << session.GetErrorText();
    EXPECT_EQ(compareAll("default"), rows);
    EXPECT_EQ(session.GetDateConversionQueries(), 1);
}

}  // namespace
