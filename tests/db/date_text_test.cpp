// Client-side DATE texts and the reading of ALTER SESSION statements.
#include "db/date_text.h"

#include <gtest/gtest.h>

#include "db/oci_session.h"

namespace {

using ruko::db::DateFormatChange;

std::string format(const OciDateParts& d, std::string_view model) {
    char out[64];
    ruko::db::formatClientDate(d, model, out, sizeof out);
    return out;
}

TEST(ClientDateText, EveryOfferedModel) {
    const OciDateParts d{2003, 12, 31, 23, 59, 58};
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"YYYY/MM/DD", "2003/12/31"},
        {"YYYY/MM/DD HH24", "2003/12/31 23"},
        {"YYYY/MM/DD HH24:MI", "2003/12/31 23:59"},
        {"YYYY/MM/DD HH24:MI:SS", "2003/12/31 23:59:58"},
        {"YYYY-MM-DD", "2003-12-31"},
        {"YYYY-MM-DD HH24", "2003-12-31 23"},
        {"YYYY-MM-DD HH24:MI", "2003-12-31 23:59"},
        {"YYYY-MM-DD HH24:MI:SS", "2003-12-31 23:59:58"},
        {"YY/MM/DD", "03/12/31"},
        {"YY/MM/DD HH24", "03/12/31 23"},
        {"YY/MM/DD HH24:MI", "03/12/31 23:59"},
        {"YY/MM/DD HH24:MI:SS", "03/12/31 23:59:58"},
        {"YY-MM-DD", "03-12-31"},
        {"YY-MM-DD HH24", "03-12-31 23"},
        {"YY-MM-DD HH24:MI", "03-12-31 23:59"},
        {"YY-MM-DD HH24:MI:SS", "03-12-31 23:59:58"},
        {"DD-MON-RR", "31-DEC-03"},
        {"RR-MM-DD", "03-12-31"},
    };
    ASSERT_EQ(std::size(cases), ruko::db::clientDateModels().size());
    for (const auto& [model, text] : cases) {
        EXPECT_TRUE(ruko::db::isClientDateModel(model)) << model;
        EXPECT_EQ(format(d, model), text) << model;
    }
}

TEST(ClientDateText, PaddingCaseAndOtherModels) {
    EXPECT_EQ(format({7, 1, 2, 3, 4, 5}, "YYYY-MM-DD HH24:MI:SS"), "0007-01-02 03:04:05");
    EXPECT_EQ(format({2100, 5, 9, 0, 0, 0}, "yy/mm/dd"), "00/05/09");
    EXPECT_EQ(format({1999, 3, 1, 0, 0, 0}, "dd-mon-rr"), "01-mar-99");
    EXPECT_EQ(format({1999, 3, 1, 0, 0, 0}, "Dd-Mon-RR"), "01-Mar-99");
    EXPECT_TRUE(ruko::db::isClientDateModel("yyyy/mm/dd hh24:mi:ss"));
    for (std::string_view other :
         {"DD.MM.YYYY", "YYYYMMDD", "YYYY/MM/DD HH:MI:SS AM", "DD-MONTH-YYYY", "", "YYYY/MM/DD "})
        EXPECT_FALSE(ruko::db::isClientDateModel(other)) << other;
    EXPECT_TRUE(ruko::db::dateModelHasMonthName("DD-MON-RR"));
    EXPECT_FALSE(ruko::db::dateModelHasMonthName("YYYY-MM-DD"));
}

TEST(ClientDateText, CutToTheBuffer) {
    char out[5];
    ruko::db::formatClientDate({2003, 12, 31, 0, 0, 0}, "YYYY-MM-DD", out, sizeof out);
    EXPECT_STREQ(out, "2003");
}

TEST(DateFormatChange, ReadsAlterSession) {
    struct Case {
        std::string_view sql;
        DateFormatChange change;
        std::string_view model;
    };
    const Case cases[] = {
        {"ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY/MM/DD'", DateFormatChange::Set, "YYYY/MM/DD"},
        {"  alter   session set nls_date_format='yy-mm-dd hh24'  ", DateFormatChange::Set, "yy-mm-dd hh24"},
        {"/* c */ ALTER -- x\n SESSION SET NLS_DATE_FORMAT = 'DD\"''\"MM'", DateFormatChange::Set,
         "DD\"'\"MM"},
        {"ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY' NLS_LANGUAGE = 'JAPANESE'", DateFormatChange::Unknown,
         ""},
        {"ALTER SESSION SET NLS_TERRITORY = 'JAPAN'", DateFormatChange::Unknown, ""},
        {"ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY", DateFormatChange::Unknown, ""},
        {"ALTER SESSION SET NLS_DATE_FORMAT = YYYY", DateFormatChange::Unknown, ""},
        {"ALTER SESSION SET NLS_DATE_FORMAT = 'A'; DROP TABLE T", DateFormatChange::Unknown, ""},
        {"BEGIN DBMS_SESSION.SET_NLS('NLS_DATE_FORMAT', '''YYYY'''); END;", DateFormatChange::Unknown, ""},
        {"ALTER TABLE T ADD (C DATE)", DateFormatChange::None, ""},
        {"SELECT 'ALTER SESSION SET NLS_DATE_FORMAT = ''X''' FROM DUAL", DateFormatChange::None, ""},
        {"UPDATE T SET D = SYSDATE", DateFormatChange::None, ""},
        {"", DateFormatChange::None, ""},
    };
    for (const Case& c : cases) {
        std::string model;
        EXPECT_EQ(ruko::db::dateFormatChangeOf(c.sql, model), c.change) << c.sql;
        EXPECT_EQ(model, c.model) << c.sql;
    }
}

}  // namespace
