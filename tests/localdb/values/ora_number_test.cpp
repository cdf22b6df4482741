// NUMBER: reading texts, TO_CHAR without and with a model, rounding, NUMBER(p,s), TO_NUMBER.
#include "localdb/types/ora_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "localdb/types/number_format.h"

namespace localdb {
namespace {

OraNumber num(std::string_view text) {
    OraNumber n;
    OraError err;
    EXPECT_TRUE(parseOraNumber(text, n, err)) << text << ": " << err.text();
    return n;
}

TEST(OraNumber, ReadsOracleNumberTexts) {
    struct Case {
        const char* text;
        const char* printed;
        bool integer;
    };
    const Case cases[] = {
        {"0", "0", true},
        {"  42  ", "42", true},
        {"+7", "7", true},
        {"-0", "0", true},
        {"-12", "-12", true},
        {".5", ".5", false},
        {"5.", "5", true},
        {"-.5", "-.5", false},
        {"1e3", "1000", true},
        {"1.5E-3", ".0015", false},
        {"12.500", "12.5", false},
        {"007", "7", true},
        {"9223372036854775807", "9223372036854775807", true},
        {"-9223372036854775808", "-9223372036854775808", true},
        // Beyond 64 bits a double keeps 17 digits.
        {"9223372036854775808", "9223372036854776000", false},
        {"123456789012345678901234567890", "123456789012345680000000000000", false},
        {"\t3.25\n", "3.25", false},
    };
    for (const Case& c : cases) {
        const OraNumber n = num(c.text);
        EXPECT_EQ(numberText(n), c.printed) << c.text;
        EXPECT_EQ(n.isInteger, c.integer) << c.text;
    }
}

TEST(OraNumber, RejectsTextsThatAreNotNumbers) {
    for (const char* bad : {"", " ", "abc", "1a", "1 2", "--1", "+-1", ".", "1e", "1e+", "e5", "1..2", "1,5",
                            "0x10", "- 1", "1-"}) {
        OraNumber n;
        OraError err;
        EXPECT_FALSE(parseOraNumber(bad, n, err)) << bad;
        EXPECT_EQ(err.text(), "ORA-01722: invalid number") << bad;
    }
}

TEST(OraNumber, HugeExponentOverflows) {
    OraNumber n;
    OraError err;
    EXPECT_FALSE(parseOraNumber("1e400", n, err));
    EXPECT_EQ(err.code, 1426);
    ASSERT_TRUE(parseOraNumber("1e-400", n, err));
    EXPECT_EQ(numberText(n), "0");
}

TEST(OraNumber, PrintsShortestTextOfDoubles) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {
        {0.1 + 0.2, ".30000000000000004"},
        {1.0 / 3.0, ".3333333333333333"},
        {-0.5, "-.5"},
        {123.456, "123.456"},
        {1e20, "100000000000000000000"},
        {1e39, "1000000000000000000000000000000000000000"},
        {1e40, "1E+40"},
        {-1.5e45, "-1.5E+45"},
        {1e-5, ".00001"},
        {1e-39, ".000000000000000000000000000000000000001"},
        {1.25e-40, "1.25E-40"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(c.v), c.text) << c.v;
}

TEST(OraNumber, PrintedDoublesReadBackExactly) {
    // A spread of magnitudes and digit patterns: the text reads back as the same double, has
    // no zero before the point and no trailing zero after it.
    std::uint64_t seed = 88172645463325252u;
    for (int k = 0; k < 20000; ++k) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        const double mantissa = static_cast<double>(seed % 1000000007) / 1000000007.0;
        const double v = (k % 2 ? -1 : 1) * mantissa * std::pow(10.0, static_cast<int>(seed % 60) - 30);
        const std::string text = numberText(v);
        OraNumber back;
        OraError err;
        ASSERT_TRUE(parseOraNumber(text, back, err)) << text;
        ASSERT_EQ(back.toDouble(), OraNumber::ofDouble(v).toDouble()) << text;
        ASSERT_NE(text.rfind("0.", 0), 0u) << text;
        ASSERT_NE(text.rfind("-0.", 0), 0u) << text;
        if (text.find('.') != std::string::npos && text.find('E') == std::string::npos) {
            ASSERT_NE(text.back(), '0') << text;
        }
    }
}

TEST(OraNumber, IntegralDoublesBecomeIntegers) {
    EXPECT_TRUE(OraNumber::ofDouble(3.0).isInteger);
    EXPECT_EQ(OraNumber::ofDouble(-3.0).i, -3);
    EXPECT_FALSE(OraNumber::ofDouble(9223372036854775808.0).isInteger);
    EXPECT_FALSE(OraNumber::ofDouble(std::numeric_limits<double>::quiet_NaN()).isInteger);
    EXPECT_EQ(numberText(OraNumber::ofInt(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
}

TEST(OraNumber, RoundsAndTruncatesDecimally) {
    struct Case {
        const char* value;
        int places;
        const char* rounded;
        const char* truncated;
    };
    const Case cases[] = {
        {"2.675", 2, "2.68", "2.67"},   {"-2.5", 0, "-3", "-2"},
        {"2.5", 0, "3", "2"},           {"1234.5678", -2, "1200", "1200"},
        {"1250", -2, "1300", "1200"},   {"-1250", -2, "-1300", "-1200"},
        {"0.0049", 2, "0", "0"},        {"0.005", 2, ".01", "0"},
        {"999.96", 1, "1000", "999.9"}, {"55", -2, "100", "0"},
        {"45", -2, "0", "0"},           {"12345", 3, "12345", "12345"},
        {"9.99", -5, "0", "0"},         {"1.5", 100000, "1.5", "1.5"},
        {"1.5", -100000, "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(roundNumber(num(c.value), c.places)), c.rounded) << c.value << " " << c.places;
        EXPECT_EQ(numberText(truncNumber(num(c.value), c.places)), c.truncated) << c.value << " " << c.places;
    }
}

TEST(OraNumber, FitsColumnPrecisionAndScale) {
    struct Case {
        const char* value;
        int precision, scale;
        const char* result;  // nullptr: ORA-01438
    };
    const Case cases[] = {
        {"123.89", 3, 0, "124"},
        {"123.89", 6, 1, "123.9"},
        {"123.89", 4, 2, nullptr},
        {"123.89", 6, -2, "100"},
        {"999.5", 3, 0, nullptr},
        {"-999.4", 3, 0, "-999"},
        {"0.00012", 2, 5, ".00012"},
        {"0.0012", 2, 5, nullptr},
        {"0", 1, 0, "0"},
        {"1e30", 38, 0, "1000000000000000000000000000000"},
        {"1e38", 38, 0, nullptr},
        {"12.345", -1, 0, "12.345"},
        {"5.5", 38, 0, "6"},
    };
    for (const Case& c : cases) {
        OraNumber out;
        OraError err;
        const bool ok = fitNumber(num(c.value), c.precision, c.scale, out, err);
        if (c.result) {
            ASSERT_TRUE(ok) << c.value << " " << err.text();
            EXPECT_EQ(numberText(out), c.result) << c.value;
        } else {
            ASSERT_FALSE(ok) << c.value;
            EXPECT_EQ(err.text(), "ORA-01438: value larger than specified precision allowed for this column");
        }
    }
}

TEST(OraNumber, FitsFloatToDecimalDigits) {
    EXPECT_EQ(numberText(fitFloat(num("123.456"), 5)), "120");  // FLOAT(5): 2 decimal digits
    EXPECT_EQ(numberText(fitFloat(num("1.23456789"), 126)), "1.23456789");
}

TEST(OraNumber, FormatsWithModels) {
    struct Case {
        const char* value;
        const char* model;
        const char* text;
    };
    const Case cases[] = {
        {"5", "99", "  5"},
        {"-5", "99", " -5"},
        {"123", "99", "###"},
        {"1234.5", "9,999.99", " 1,234.50"},
        {"-1234.5", "9,999.99", "-1,234.50"},
        {"12.5", "9,999.99", "    12.50"},
        {"1234567", "9G999G999", " 1,234,567"},
        {"0.5", "99.99", "   .50"},
        {"0.5", "90.99", "  0.50"},
        {"0", "999", "   0"},
        {"7", "0999", " 0007"},
        {"1.5", "FM99.99", "1.5"},
        {"1", "FM99.99", "1."},
        {"1.5", "FM99.00", "1.50"},
        {"-1234", "$9,999", "-$1,234"},
        {"1234", "$9,999", " $1,234"},
        {"5", "S99", " +5"},
        {"-5", "99S", " 5-"},
        {"-5", "99MI", " 5-"},
        {"5", "99MI", " 5 "},
        {"5", "FM99MI", "5"},
        {"-5", "99PR", " <5>"},
        {"5", "99PR", "  5 "},
        {"1234.5", "9.99EEEE", " 1.23E+03"},
        {"-0.00012", "9.9EEEE", "-1.2E-04"},
        {"255", "XX", " FF"},
        {"255", "FMxx", "ff"},
        {"10", "0XXX", " 000A"},
        {"256", "XX", "###"},
        {"-1", "XX", "###"},
        {"1.005", "9.99", " 1.01"},
        {"12.5", "99V9", " 125"},
        {"0", "B999", "    "},
        {"1234.5", "TM9", "1234.5"},
    };
    for (const Case& c : cases) {
        std::string out;
        OraError err;
        ASSERT_TRUE(formatNumber(num(c.value), c.model, out, err)) << c.model << ": " << err.text();
        EXPECT_EQ(out, c.text) << c.value << " with " << c.model;
    }
}

TEST(OraNumber, RejectsBadModels) {
    for (const char* bad :
         {"", "abc", "9.9.9", ",999", "99S9", "9MI9", "9,", "99.9,9", "$$9", "X9", "99EEEE9"}) {
        std::string out;
        OraError err;
        EXPECT_FALSE(formatNumber(OraNumber::ofInt(1), bad, out, err)) << bad;
        EXPECT_EQ(err.text(), "ORA-01481: invalid number format model") << bad;
    }
}

TEST(OraNumber, ReadsTextsWithModels) {
    struct Case {
        const char* text;
        const char* model;
        const char* value;  // nullptr: ORA-01722
    };
    const Case cases[] = {
        {"1,234.50", "9,999.99", "1234.5"},
        {"$1,234", "$9,999", "1234"},
        {"-12", "99", "-12"},
        {"12-", "99MI", "-12"},
        {"<12>", "99PR", "-12"},
        {"+12", "S99", "12"},
        {"FF", "XX", "255"},
        {"ff", "XX", "255"},
        {"123", "99", nullptr},
        {"1.234", "9.99", nullptr},
        {"abc", "999", nullptr},
        {"1,2", "999", nullptr},
        {" 42 ", "999", "42"},
    };
    for (const Case& c : cases) {
        OraNumber n;
        OraError err;
        const bool ok = parseNumberWithFormat(c.text, c.model, n, err);
        if (c.value) {
            ASSERT_TRUE(ok) << c.text << " " << c.model << ": " << err.text();
            EXPECT_EQ(numberText(n), c.value) << c.text;
        } else {
            EXPECT_FALSE(ok) << c.text << " " << c.model;
            EXPECT_EQ(err.code, 1722);
        }
    }
}

}  // namespace
}  // namespace localdb
