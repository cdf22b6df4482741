// Character functions over UTF-8, Japanese texts and invalid bytes included.
#include "localdb/types/ora_text.h"

#include <gtest/gtest.h>

namespace localdb {
namespace {

std::string orNull(const OptText& t) { return t ? "'" + *t + "'" : "NULL"; }

TEST(OraText, CountsCharactersAndBytes) {
    EXPECT_EQ(charLength("abc"), 3);
    EXPECT_EQ(charLength("日本語"), 3);
    EXPECT_EQ(charLength("aé日😀"), 4);
    EXPECT_EQ(charLength("\xE6\x97"), 2);      // a cut sequence: two stray bytes
    EXPECT_EQ(charLength("\xC0\x80"), 2);      // overlong form
    EXPECT_EQ(charLength("\xED\xA0\x80"), 3);  // surrogate
    EXPECT_EQ(charLength(""), 0);
}

TEST(OraText, SubstrCountsCharacters) {
    struct Case {
        const char* s;
        std::int64_t pos;
        bool hasLen;
        std::int64_t len;
        const char* result;
    };
    const Case cases[] = {
        {"ABCDEFG", 3, true, 4, "'CDEF'"},
        {"ABCDEFG", -3, true, 2, "'EF'"},
        {"ABCDEFG", 0, true, 2, "'AB'"},
        {"ABCDEFG", 1, true, 0, "NULL"},
        {"ABCDEFG", 1, true, -1, "NULL"},
        {"ABCDEFG", 8, false, 0, "NULL"},
        {"ABCDEFG", -8, false, 0, "NULL"},
        {"ABCDEFG", 5, false, 0, "'EFG'"},
        {"ABCDEFG", 6, true, 100, "'FG'"},
        {"日本語テキスト", 2, true, 3, "'本語テ'"},
        {"日本語", -1, false, 0, "'語'"},
        {"ABC", 2, true, std::int64_t{1} << 62, "'BC'"},
        {"ABC", -(std::int64_t{1} << 62), false, 0, "NULL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orNull(substrChars(c.s, c.pos, c.hasLen, c.len)), c.result)
            << c.s << " " << c.pos << " " << c.len;
}

TEST(OraText, SubstrbNeverBreaksACharacter) {
    // 日 本 語 are three bytes each.
    EXPECT_EQ(orNull(substrBytes("日本語", 1, true, 3)), "'日'");
    EXPECT_EQ(orNull(substrBytes("日本語", 1, true, 4)), "'日 '");
    EXPECT_EQ(orNull(substrBytes("日本語", 2, true, 5)), "'  本'");
    EXPECT_EQ(orNull(substrBytes("日本語", 3, true, 2)), "'  '");
    EXPECT_EQ(orNull(substrBytes("日本語", -3, false, 0)), "'語'");
    EXPECT_EQ(orNull(substrBytes("abc日", 2, false, 0)), "'bc日'");
    EXPECT_EQ(orNull(substrBytes("abc", 4, false, 0)), "NULL");
}

TEST(OraText, InstrFindsOccurrencesBothWays) {
    struct Case {
        const char* s;
        const char* sub;
        std::int64_t pos, occ, result;
    };
    const Case cases[] = {
        {"CORPORATE FLOOR", "OR", 3, 2, 14},
        {"CORPORATE FLOOR", "OR", -3, 2, 2},
        {"CORPORATE FLOOR", "OR", 1, 1, 2},
        {"CORPORATE FLOOR", "XX", 1, 1, 0},
        {"CORPORATE FLOOR", "OR", 0, 1, 0},
        {"日本語日本語", "本", 3, 1, 5},
        {"日本語日本語", "本語", -1, 1, 5},
        {"abc", "c", -1, 1, 3},
        {"abc", "abcd", 1, 1, 0},
        {"abc", "a", 100, 1, 0},
        {"abc", "a", -100, 1, 0},
    };
    for (const Case& c : cases) {
        std::int64_t r = -1;
        OraError err;
        ASSERT_TRUE(instrChars(c.s, c.sub, c.pos, c.occ, r, err));
        EXPECT_EQ(r, c.result) << c.s << " " << c.sub << " " << c.pos << " " << c.occ;
    }
    std::int64_t r = 0;
    OraError err;
    EXPECT_FALSE(instrChars("abc", "a", 1, 0, r, err));
    EXPECT_EQ(err.text(), "ORA-01428: argument '0' is out of range");
}

TEST(OraText, PadsAndCutsToCharacters) {
    EXPECT_EQ(orNull(padText("abc", 6, "*", true)), "'***abc'");
    EXPECT_EQ(orNull(padText("abc", 7, "xy", false)), "'abcxyxy'");
    EXPECT_EQ(orNull(padText("abcdef", 3, " ", true)), "'abc'");
    EXPECT_EQ(orNull(padText("日本", 4, "＊", true)), "'＊＊日本'");
    EXPECT_EQ(orNull(padText("日本語", 2, " ", false)), "'日本'");
    EXPECT_EQ(orNull(padText("abc", 0, " ", true)), "NULL");
    EXPECT_EQ(orNull(padText("abc", -5, " ", true)), "NULL");
    EXPECT_EQ(padText("a", std::int64_t{1} << 60, " ", true)->size(), 32767u);
}

TEST(OraText, TrimsSets) {
    EXPECT_EQ(orNull(trimSet("xxyabcyx", "xy", true, false)), "'abcyx'");
    EXPECT_EQ(orNull(trimSet("xxyabcyx", "xy", false, true)), "'xxyabc'");
    EXPECT_EQ(orNull(trimSet("  abc  ", " ", true, true)), "'abc'");
    EXPECT_EQ(orNull(trimSet("xxxx", "x", true, true)), "NULL");
    EXPECT_EQ(orNull(trimSet("　日本　", "　", true, true)), "'日本'");
    EXPECT_EQ(orNull(trimSet("abc", "", true, true)), "'abc'");
}

TEST(OraText, ChangesCaseOfLatinLetters) {
    EXPECT_EQ(upperText("abc déjà vu ÿ ß 日本"), "ABC DÉJÀ VU Ÿ ß 日本");
    EXPECT_EQ(lowerText("ÀÉÎÕÜ ŁŽ ABC"), "àéîõü łž abc");
    EXPECT_EQ(upperText("ąćęłńśźż"), "ĄĆĘŁŃŚŹŻ");
    EXPECT_EQ(initcapText("the sOUTH-east wind,o'neil 3rd"), "The South-East Wind,O'Neil 3rd");
    EXPECT_EQ(initcapText("élan vital"), "Élan Vital");
    EXPECT_EQ(upperText("a\xFF"
                        "b"),
              "A\xFF"
              "B");  // invalid bytes stay
}

std::string replaced(std::string_view s, std::string_view search, std::string_view replacement) {
    OptText out;
    OraError err;
    if (!replaceText(s, search, replacement, out, err)) return err.text();
    return orNull(out);
}

TEST(OraText, ReplacesAndPads) {
    EXPECT_EQ(replaced("JACK and JUE", "J", "BL"), "'BLACK and BLUE'");
    EXPECT_EQ(replaced("abcabc", "b", ""), "'acac'");
    EXPECT_EQ(replaced("bbb", "b", ""), "NULL");
    EXPECT_EQ(replaced("abc", "", "x"), "'abc'");
    // The result may reach the limit of a text but not pass it.
    const std::string a(kMaxTextBytes, 'a');
    EXPECT_EQ(replaced(std::string(kMaxTextBytes - 2, 'a') + "c", "c", "bb"), "'" + a.substr(2) + "bb'");
    EXPECT_EQ(replaced(std::string(kMaxTextBytes - 1, 'a') + "c", "c", "bb"),
              "ORA-01489: result of string concatenation is too long");
    EXPECT_EQ(replaced(a, "a", "bb"), "ORA-01489: result of string concatenation is too long");
    EXPECT_EQ(replaced(a, "a", a), "ORA-01489: result of string concatenation is too long");
    EXPECT_EQ(padChar("ab", 5), "ab   ");
    EXPECT_EQ(padChar("abcdef", 5), "abcdef");
    EXPECT_EQ(compareBlankPadded("a ", "a"), 0);
    EXPECT_EQ(compareBlankPadded("a", "a  "), 0);
    EXPECT_LT(compareBlankPadded("a", "ab"), 0);
    EXPECT_GT(compareBlankPadded("a", "a\t"), 0);
}

}  // namespace
}  // namespace localdb
