// DATE: calendar, storage and internal forms, TO_CHAR and TO_DATE with every element and
// error, and the date functions.
#include "localdb/types/ora_date.h"

#include <gtest/gtest.h>

#include <cstring>

namespace localdb {
namespace {

DateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime{y, mo, d, h, mi, s}; }

std::string show(const DateTime& d) { return dateText(d); }

DateFormat compiled(std::string_view model) {
    DateFormat f;
    OraError err;
    EXPECT_TRUE(compileDateFormat(model, f, err)) << model << ": " << err.text();
    return f;
}

TEST(OraDate, JulianDaysFollowOraclesCalendar) {
    EXPECT_EQ(julianDay(2000, 1, 1), 2451545);
    EXPECT_EQ(julianDay(1, 1, 1), 1721424);
    EXPECT_EQ(julianDay(9999, 12, 31), 5373484);
    EXPECT_EQ(julianDay(1582, 10, 4), 2299160);
    EXPECT_EQ(julianDay(1582, 10, 15), 2299161);  // the day after 4 October 1582
    EXPECT_TRUE(isValidDate(dt(1500, 2, 29)));    // Julian leap year
    EXPECT_FALSE(isValidDate(dt(1900, 2, 29)));
    EXPECT_FALSE(isValidDate(dt(1582, 10, 10)));
    for (std::int64_t jd = 1721424; jd <= 5373484; jd += 37) {
        DateTime d;
        ASSERT_TRUE(fromJulianDay(jd, d));
        ASSERT_TRUE(isValidDate(d)) << jd;
        ASSERT_EQ(julianDay(d.year, d.month, d.day), jd) << show(d);
    }
    DateTime d;
    EXPECT_FALSE(fromJulianDay(1721423, d));
    EXPECT_FALSE(fromJulianDay(5373485, d));
}

TEST(OraDate, StorageTextAndInternalForm) {
    const DateTime d = dt(1992, 11, 30, 15, 17, 0);
    EXPECT_EQ(dateText(d), "1992-11-30 15:17:00");
    unsigned char b[7];
    toDate7(d, b);
    const unsigned char want[7] = {119, 192, 11, 30, 16, 18, 1};
    EXPECT_EQ(std::memcmp(b, want, 7), 0);
    DateTime back;
    ASSERT_TRUE(fromDate7(b, back));
    EXPECT_EQ(back, d);
    ASSERT_TRUE(parseDateText("0001-01-01 00:00:00", back));
    EXPECT_EQ(back, dt(1, 1, 1));
    for (const char* bad : {"2020-02-30 00:00:00", "2020-1-01 00:00:00", "2020-01-01", "2020-01-01T00:00:00",
                            "0000-01-01 00:00:00", "2020-01-01 24:00:00", "2020-01-01 00:00:0x"})
        EXPECT_FALSE(parseDateText(bad, back)) << bad;
    const unsigned char bad7[7] = {120, 120, 2, 30, 1, 1, 1};
    EXPECT_FALSE(fromDate7(bad7, back));
}

TEST(OraDate, FormatsEveryElement) {
    const DateTime d = dt(2020, 3, 5, 14, 7, 9);  // a Thursday
    struct Case {
        const char* model;
        const char* text;
    };
    const Case cases[] = {
        {"YYYY-MM-DD HH24:MI:SS", "2020-03-05 14:07:09"},
        {"RR-MM-DD", "20-03-05"},
        {"YY/MM/DD", "20/03/05"},
        {"RRRR YYY Y", "2020 020 0"},
        {"DD-MON-YYYY", "05-MAR-2020"},
        {"DD-Mon-YYYY", "05-Mar-2020"},
        {"dd-mon-yyyy", "05-mar-2020"},
        {"MONTH", "MARCH    "},
        {"Month", "March    "},
        {"FMMonth DD", "March 5"},
        {"FMMonth FMDD", "March 05"},
        {"DY DAY D", "THU THURSDAY  5"},
        {"Dy fmDay", "Thu Thursday"},
        {"DDD J", "065 2458914"},
        {"HH HH12 AM", "02 02 PM"},
        {"HH:MI A.M.", "02:07 P.M."},
        {"hh:mi a.m.", "02:07 p.m."},
        {"HH24 pm", "14 pm"},
        {"SSSSS", "50829"},
        {"\"Year\" YYYY", "Year 2020"},
        {"YYYY\"年\"MM\"月\"", "2020年03月"},
        {"Q CC WW IW W RM|", "1 21 10 10 1 III |"},
        {"fmrm", "iii"},
        {"SYYYY", " 2020"},
        {"YYYY;MM:DD,HH.MI", "2020;03:05,02.07"},
        {"FMDD.MM.YYYY HH24:MI", "5.3.2020 14:7"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatDate(d, compiled(c.model)), c.text) << c.model;

    EXPECT_EQ(formatDate(dt(2020, 3, 5, 0, 30), compiled("HH12:MI AM")), "12:30 AM");
    EXPECT_EQ(formatDate(dt(2020, 3, 5, 12, 0), compiled("HH12 AM")), "12 PM");
    EXPECT_EQ(formatDate(dt(7, 9, 1), compiled("YYYY FMYYYY")), "0007 7");
    EXPECT_EQ(formatDate(dt(2021, 1, 1), compiled("IW WW")), "53 01");
    EXPECT_EQ(formatDate(dt(2020, 9, 30), compiled("MONTH|DAY|")), "SEPTEMBER|WEDNESDAY|");
}

TEST(OraDate, RejectsUnknownFormatElements) {
    for (const char* bad : {"", "YYYYX", "ABC", "\"unterminated", "YYYY-MM-DDTHH24", "HH:MI:SSE", "年"}) {
        DateFormat f;
        OraError err;
        EXPECT_FALSE(compileDateFormat(bad, f, err)) << bad;
        EXPECT_EQ(err.text(), "ORA-01821: date format not recognized") << bad;
    }
}

const DateTime kNow = dt(2026, 12, 20, 10, 11, 12);

TEST(OraDate, ParsesLeniently) {
    struct Case {
        const char* text;
        const char* model;
        const char* date;
    };
    const Case cases[] = {
        {"2020-03-05 14:07:09", "YYYY-MM-DD HH24:MI:SS", "2020-03-05 14:07:09"},
        {"2020/03/05", "YYYY-MM-DD", "2020-03-05 00:00:00"},
        {"20200305", "YYYY-MM-DD", "2020-03-05 00:00:00"},
        {"20200305143000", "YYYYMMDDHH24MISS", "2020-03-05 14:30:00"},
        {"2020-03-05", "YYYY-MM-DD HH24:MI:SS", "2020-03-05 00:00:00"},
        {"2020-03-05 10", "YYYY-MM-DD HH24:MI:SS", "2020-03-05 10:00:00"},
        {"  2020 - 3 - 5  ", "YYYY-MM-DD", "2020-03-05 00:00:00"},
        {"15/ JAN /1998", "DD-MON-YYYY", "1998-01-15 00:00:00"},
        {"05-MAR-2020", "DD-MON-YYYY", "2020-03-05 00:00:00"},
        {"05-march-2020", "DD-MON-YYYY", "2020-03-05 00:00:00"},
        {"05-Mar-2020", "DD-MONTH-YYYY", "2020-03-05 00:00:00"},
        {"2020-MAR-05", "YYYY-MM-DD", "2020-03-05 00:00:00"},
        {"5 March 2020", "DD MONTH YYYY", "2020-03-05 00:00:00"},
        {"20-03-05", "RR-MM-DD", "2020-03-05 00:00:00"},
        {"99-03-05", "RR-MM-DD", "1999-03-05 00:00:00"},
        {"49-03-05", "RR-MM-DD", "2049-03-05 00:00:00"},
        {"99-03-05", "YY-MM-DD", "2099-03-05 00:00:00"},
        {"2020-03-05", "RR-MM-DD", "2020-03-05 00:00:00"},
        {"1999/03/05", "YY/MM/DD", "1999-03-05 00:00:00"},
        {"200305", "YYMMDD", "2020-03-05 00:00:00"},
        {"2020", "YYYY", "2020-12-01 00:00:00"},
        {"15", "DD", "2026-12-15 00:00:00"},
        {"03", "MM", "2026-03-01 00:00:00"},
        {"7", "Y", "2027-12-01 00:00:00"},
        {"2:30 PM", "HH:MI AM", "2026-12-01 14:30:00"},
        {"2:30 p.m.", "HH:MI A.M.", "2026-12-01 14:30:00"},
        {"12:05 AM", "HH12:MI PM", "2026-12-01 00:05:00"},
        {"12:05 PM", "HH12:MI AM", "2026-12-01 12:05:00"},
        {"2458914", "J", "2020-03-05 00:00:00"},
        {"2020 065", "YYYY DDD", "2020-03-05 00:00:00"},
        {"2020 366", "YYYY DDD", "2020-12-31 00:00:00"},
        {"50829", "SSSSS", "2026-12-01 14:07:09"},
        {"Year 2020", "\"Year\" YYYY", "2020-12-01 00:00:00"},
        {"Thu 05-03-2020", "DY DD-MM-YYYY", "2020-03-05 00:00:00"},
        {"III-2020", "RM-YYYY", "2020-03-01 00:00:00"},
        {"2020-03-05", "FXYYYY-MM-DD", "2020-03-05 00:00:00"},
        {"2020-3-5", "FXYYYY-FMMM-DD", "2020-03-05 00:00:00"},
        {"1500-02-29", "YYYY-MM-DD", "1500-02-29 00:00:00"},
    };
    for (const Case& c : cases) {
        DateTime d;
        OraError err;
        ASSERT_TRUE(parseDate(c.text, compiled(c.model), kNow, d, err))
            << c.text << " / " << c.model << ": " << err.text();
        EXPECT_EQ(show(d), c.date) << c.text << " / " << c.model;
    }
}

TEST(OraDate, ParseErrorsHaveOraclesNumbers) {
    struct Case {
        const char* text;
        const char* model;
        const char* error;
    };
    const Case cases[] = {
        {"2020-03-05x", "YYYY-MM-DD",
         "ORA-01830: date format picture ends before converting entire input string"},
        {"2020-03-05 10:00", "YYYY-MM-DD",
         "ORA-01830: date format picture ends before converting entire input string"},
        {"2020-03", "YYYY-MM-DD", "ORA-01840: input value not long enough for date format"},
        {"2020-13-05", "YYYY-MM-DD", "ORA-01843: not a valid month"},
        {"2020-00-05", "YYYY-MM-DD", "ORA-01843: not a valid month"},
        {"05-03-2020", "DD-MON-YYYY", "ORA-01843: not a valid month"},
        {"05-XYZ-2020", "DD-MON-YYYY", "ORA-01843: not a valid month"},
        {"2021-02-29", "YYYY-MM-DD", "ORA-01839: date not valid for month specified"},
        {"2020-04-31", "YYYY-MM-DD", "ORA-01839: date not valid for month specified"},
        {"1582-10-10", "YYYY-MM-DD", "ORA-01839: date not valid for month specified"},
        {"2020-03-32", "YYYY-MM-DD", "ORA-01847: day of month must be between 1 and last day of month"},
        {"2020-03-00", "YYYY-MM-DD", "ORA-01847: day of month must be between 1 and last day of month"},
        {"0000-03-05", "YYYY-MM-DD", "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"abcd-03-05", "YYYY-MM-DD",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"2020-03-xx", "YYYY-MM-DD",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"XX-03-05", "RR-MM-DD", "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"2020x03x05", "YYYY-MM-DD", "ORA-01861: literal does not match format string"},
        {"2020/03/05", "FXYYYY-MM-DD", "ORA-01861: literal does not match format string"},
        {"Yr 2020", "\"Year\" YYYY", "ORA-01861: literal does not match format string"},
        {"13:00", "HH:MI", "ORA-01849: hour must be between 1 and 12"},
        {"00:00", "HH12:MI", "ORA-01849: hour must be between 1 and 12"},
        {"24:00", "HH24:MI", "ORA-01850: hour must be between 0 and 23"},
        {"10:60", "HH24:MI", "ORA-01851: minutes must be between 0 and 59"},
        {"10:00:60", "HH24:MI:SS", "ORA-01852: seconds must be between 0 and 59"},
        {"2020 2020", "YYYY YYYY", "ORA-01810: format code appears twice"},
        {"2020-3-05", "FXYYYY-MM-DD",
         "ORA-01862: the numeric value does not match the length of the format item"},
        {"2021 366", "YYYY DDD", "ORA-01848: day of year must be between 1 and 365 (366 for leap year)"},
        {"0", "J", "ORA-01854: julian date must be between 1 and 5373484"},
        {"86400", "SSSSS", "ORA-01853: seconds in day must be between 0 and 86399"},
        {"10 XM", "HH AM", "ORA-01855: AM/A.M. or PM/P.M. required"},
        {"Xyz 05", "DY DD", "ORA-01846: not a valid day of the week"},
        {"1", "Q", "ORA-01820: format code cannot appear in date input format"},
    };
    for (const Case& c : cases) {
        DateTime d;
        OraError err;
        EXPECT_FALSE(parseDate(c.text, compiled(c.model), kNow, d, err)) << c.text << " / " << c.model;
        EXPECT_EQ(err.text(), c.error) << c.text << " / " << c.model;
    }
}

TEST(OraDate, FormatThenParseRoundTrips) {
    const char* models[] = {
        "YYYY/MM/DD HH24:MI:SS", "DD-MON-RR HH:MI:SS AM",        "FMMonth DD, YYYY HH24:MI:SS", "J SSSSS",
        "YYYYMMDDHH24MISS",      "DY DD.MM.YYYY HH12.MI.SS P.M."};
    for (const char* m : models) {
        const DateFormat f = compiled(m);
        for (std::int64_t jd = julianDay(1951, 1, 1); jd < julianDay(2049, 12, 31); jd += 97) {
            DateTime d;
            ASSERT_TRUE(fromJulianDay(jd, d));
            d.hour = static_cast<int>(jd % 24);
            d.minute = static_cast<int>(jd % 60);
            d.second = static_cast<int>(jd / 7 % 60);
            const std::string text = formatDate(d, f);
            DateTime back;
            OraError err;
            ASSERT_TRUE(parseDate(text, f, kNow, back, err)) << m << ": " << text << " " << err.text();
            ASSERT_EQ(back, d) << m << ": " << text;
        }
    }
}

TEST(OraDate, Arithmetic) {
    DateTime r;
    OraError err;
    ASSERT_TRUE(addDays(dt(2020, 3, 5, 14, 7, 9), 0.5, r, err));
    EXPECT_EQ(show(r), "2020-03-06 02:07:09");
    ASSERT_TRUE(addDays(dt(2020, 3, 1), -1, r, err));
    EXPECT_EQ(show(r), "2020-02-29 00:00:00");
    ASSERT_TRUE(addDays(dt(2020, 3, 1), 1.0 / 86400 * 3, r, err));
    EXPECT_EQ(show(r), "2020-03-01 00:00:03");
    EXPECT_FALSE(addDays(dt(9999, 12, 31), 1, r, err));
    EXPECT_EQ(err.code, 1841);
    EXPECT_FALSE(addDays(dt(2020, 1, 1), 1e300, r, err));
    EXPECT_DOUBLE_EQ(daysBetween(dt(2020, 3, 6, 12), dt(2020, 3, 5)), 1.5);
    EXPECT_DOUBLE_EQ(daysBetween(dt(2020, 1, 1), dt(2021, 1, 1)), -366);
}

TEST(OraDate, AddMonthsKeepsMonthEnds) {
    struct Case {
        DateTime from;
        int months;
        const char* to;
    };
    const Case cases[] = {
        {dt(2020, 1, 31), 1, "2020-02-29 00:00:00"},    {dt(2020, 2, 29), 1, "2020-03-31 00:00:00"},
        {dt(2020, 1, 15, 8), 1, "2020-02-15 08:00:00"}, {dt(2020, 3, 31), -1, "2020-02-29 00:00:00"},
        {dt(2020, 5, 30), 1, "2020-06-30 00:00:00"},    {dt(2020, 6, 30), 1, "2020-07-31 00:00:00"},
        {dt(2020, 11, 10), 14, "2022-01-10 00:00:00"},  {dt(2020, 1, 10), -13, "2018-12-10 00:00:00"},
    };
    for (const Case& c : cases) {
        DateTime r;
        OraError err;
        ASSERT_TRUE(addMonths(c.from, c.months, r, err));
        EXPECT_EQ(show(r), c.to) << show(c.from) << " + " << c.months;
    }
    DateTime r;
    OraError err;
    EXPECT_FALSE(addMonths(dt(9999, 12, 1), 1, r, err));
    EXPECT_EQ(err.code, 1841);
    EXPECT_FALSE(addMonths(dt(1, 1, 1), -1, r, err));
    EXPECT_FALSE(addMonths(dt(2020, 1, 1), std::int64_t{1} << 40, r, err));
}

TEST(OraDate, MonthsBetweenAndLastDay) {
    EXPECT_DOUBLE_EQ(monthsBetween(dt(2020, 3, 31), dt(2020, 2, 29)), 1);
    EXPECT_DOUBLE_EQ(monthsBetween(dt(2020, 2, 15, 10), dt(2020, 1, 15)), 1);
    EXPECT_DOUBLE_EQ(monthsBetween(dt(2020, 2, 16), dt(2020, 1, 15)), 1 + 1.0 / 31);
    EXPECT_DOUBLE_EQ(monthsBetween(dt(2020, 1, 15), dt(2020, 2, 16)), -1 - 1.0 / 31);
    EXPECT_DOUBLE_EQ(monthsBetween(dt(2020, 1, 1, 12), dt(2020, 1, 1)), 0);
    EXPECT_DOUBLE_EQ(monthsBetween(dt(2020, 1, 2, 12), dt(2020, 1, 1)), 1.5 / 31);
    EXPECT_EQ(show(lastDay(dt(2020, 2, 3, 4, 5, 6))), "2020-02-29 04:05:06");
    EXPECT_EQ(show(lastDay(dt(2100, 2, 3))), "2100-02-28 00:00:00");
}

TEST(OraDate, RoundAndTruncByUnit) {
    const DateTime d = dt(2020, 8, 19, 14, 37, 41);  // a Wednesday
    struct Case {
        const char* unit;
        const char* trunc;
        const char* round;
    };
    const Case cases[] = {
        {"", "2020-08-19 00:00:00", "2020-08-20 00:00:00"},
        {"DD", "2020-08-19 00:00:00", "2020-08-20 00:00:00"},
        {"yyyy", "2020-01-01 00:00:00", "2021-01-01 00:00:00"},
        {"YEAR", "2020-01-01 00:00:00", "2021-01-01 00:00:00"},
        {"CC", "2001-01-01 00:00:00", "2001-01-01 00:00:00"},
        {"Q", "2020-07-01 00:00:00", "2020-10-01 00:00:00"},
        {"MM", "2020-08-01 00:00:00", "2020-09-01 00:00:00"},
        {"MON", "2020-08-01 00:00:00", "2020-09-01 00:00:00"},
        {"DAY", "2020-08-16 00:00:00", "2020-08-23 00:00:00"},
        {"D", "2020-08-16 00:00:00", "2020-08-23 00:00:00"},
        {"IW", "2020-08-17 00:00:00", "2020-08-17 00:00:00"},
        {"WW", "2020-08-19 00:00:00", "2020-08-19 00:00:00"},
        {"W", "2020-08-15 00:00:00", "2020-08-22 00:00:00"},
        {"HH", "2020-08-19 14:00:00", "2020-08-19 15:00:00"},
        {"HH24", "2020-08-19 14:00:00", "2020-08-19 15:00:00"},
        {"MI", "2020-08-19 14:37:00", "2020-08-19 14:38:00"},
        {"IYYY", "2019-12-30 00:00:00", "2021-01-04 00:00:00"},
    };
    for (const Case& c : cases) {
        DateTime t, r;
        OraError err;
        ASSERT_TRUE(truncDate(d, c.unit, t, err)) << c.unit;
        ASSERT_TRUE(roundDate(d, c.unit, r, err)) << c.unit;
        EXPECT_EQ(show(t), c.trunc) << "TRUNC " << c.unit;
        EXPECT_EQ(show(r), c.round) << "ROUND " << c.unit;
    }
    DateTime r;
    OraError err;
    EXPECT_TRUE(roundDate(dt(2020, 6, 30, 23), "YYYY", r, err));
    EXPECT_EQ(show(r), "2020-01-01 00:00:00");
    EXPECT_TRUE(roundDate(dt(1950, 1, 1), "CC", r, err));
    EXPECT_EQ(show(r), "1901-01-01 00:00:00");
    EXPECT_TRUE(roundDate(dt(1951, 1, 1), "CC", r, err));
    EXPECT_EQ(show(r), "2001-01-01 00:00:00");
    EXPECT_TRUE(roundDate(dt(2020, 8, 15, 23, 59, 59), "MM", r, err));
    EXPECT_EQ(show(r), "2020-08-01 00:00:00");
    EXPECT_FALSE(roundDate(dt(9999, 12, 31, 13), "DD", r, err));
    EXPECT_EQ(err.code, 1841);
    EXPECT_FALSE(truncDate(d, "XX", r, err));
    EXPECT_EQ(err.text(), "ORA-01821: date format not recognized");
}

TEST(OraDate, FormatCacheKeepsCompiledModels) {
    DateFormatCache cache(2);
    OraError err;
    const DateFormat* a = cache.get("YYYY", err);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.get("YYYY", err), a);
    ASSERT_NE(cache.get("MM", err), nullptr);
    EXPECT_EQ(cache.get("YYYY", err), a);      // still held: recently used
    ASSERT_NE(cache.get("DD", err), nullptr);  // drops MM
    EXPECT_EQ(cache.get("YYYY", err), a);
    EXPECT_EQ(cache.get("bogus", err), nullptr);
    EXPECT_EQ(err.code, 1821);
    EXPECT_EQ(formatDate(dt(2020, 1, 2), *cache.get("MM", err)), "01");
}

}  // namespace
}  // namespace localdb
