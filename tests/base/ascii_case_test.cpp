// ASCII case folding: letters a-z and A-Z change, every other byte (UTF-8 parts included) stays.
#include "base/ascii_case.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ruko {
namespace {

TEST(AsciiCase, FoldsTheTwentySixLettersAndLeavesEveryOtherByte) {
    const std::string_view upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string_view lower = "abcdefghijklmnopqrstuvwxyz";
    for (std::size_t k = 0; k < upper.size(); ++k) {
        EXPECT_EQ(asciiUpper(lower[k]), upper[k]);
        EXPECT_EQ(asciiUpper(upper[k]), upper[k]);
        EXPECT_EQ(asciiLower(upper[k]), lower[k]);
        EXPECT_EQ(asciiLower(lower[k]), lower[k]);
    }
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (upper.find(c) != std::string_view::npos || lower.find(c) != std::string_view::npos) continue;
        EXPECT_EQ(asciiUpper(c), c) << b;
        EXPECT_EQ(asciiLower(c), c) << b;
    }
}

TEST(AsciiCase, TextsKeepNonAsciiBytes) {
    struct Case {
        std::string text;
        std::string upper;
        std::string lower;
    };
    const Case cases[] = {
        {"select Ename", "SELECT ENAME", "select ename"},
        {"a_1$#z", "A_1$#Z", "a_1$#z"},
        {"d\xC3\xA9j\xC3\xA0", "D\xC3\xA9J\xC3\xA0", "d\xC3\xA9j\xC3\xA0"},     // déjà: é and à stay
        {"\xC3\x80\xC3\x89 AB", "\xC3\x80\xC3\x89 AB", "\xC3\x80\xC3\x89 ab"},  // ÀÉ stay
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"\xFF\xE0\xC0", "\xFF\xE0\xC0", "\xFF\xE0\xC0"},  // Latin-1 letters as bytes stay
        {std::string("a\0b", 3), std::string("A\0B", 3), std::string("a\0b", 3)},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asciiUpperText(c.text), c.upper) << c.text;
        EXPECT_EQ(asciiLowerText(c.text), c.lower) << c.text;
        std::string appended = "x:";
        appendAsciiUpper(appended, c.text);
        EXPECT_EQ(appended, "x:" + c.upper) << c.text;
    }
}

TEST(AsciiCase, ComparesIgnoringAsciiCaseOnly) {
    struct Case {
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    const Case cases[] = {
        {"LEADING", "leading", true},
        {"Nls_Date_Format", "NLS_DATE_FORMAT", true},
        {"", "", true},
        {"ABC", "ABCD", false},
        {"ABC", "ABD", false},
        {"\xC3\xA9", "\xC3\x89", false},  // é against É: no folding outside ASCII
        {"\xC3\xA9", "\xC3\xA9", true},
        {"@", "`", false},  // 0x40 and 0x60 differ by the case bit but are no letters
        {"[", "{", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equalsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(equalsIgnoringCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(AsciiCase, StartsWithIgnoringCase) {
    EXPECT_TRUE(startsWithIgnoringCase("fmDD-MON", "FM"));
    EXPECT_TRUE(startsWithIgnoringCase("Tm9", "TM"));
    EXPECT_TRUE(startsWithIgnoringCase("anything", ""));
    EXPECT_TRUE(startsWithIgnoringCase("FM", "fm"));
    EXPECT_FALSE(startsWithIgnoringCase("F", "FM"));
    EXPECT_FALSE(startsWithIgnoringCase("", "F"));
    EXPECT_FALSE(startsWithIgnoringCase("\xC6M", "FM"));  // 0xC6 carries F's low bits, is no F
    EXPECT_FALSE(startsWithIgnoringCase("{x", "[X"));
}

}  // namespace
}  // namespace ruko
