// UTF-8 cutting: a cut at any byte count ends on a character boundary, never inside one.
#include "base/utf8_cut.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace ruko {
namespace {

TEST(Utf8Cut, CutsAtEveryLengthOnACharacterBoundary) {
    // A, é (2 bytes), 日 (3 bytes), 😀 (4 bytes), B
    const std::string text =
        "A\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"
        "B";
    const std::size_t expected[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 11, 11, 11};
    for (std::size_t max = 0; max < std::size(expected); ++max) {
        const std::string_view cut = utf8Prefix(text, max);
        EXPECT_EQ(cut.size(), expected[max]) << max;
        // What follows the cut starts a character.
        if (cut.size() < text.size()) {
            EXPECT_FALSE(isUtf8Continuation(static_cast<unsigned char>(text[cut.size()]))) << max;
        }
        EXPECT_EQ(utf8Cut(text, max), std::string(cut)) << max;
    }
}

TEST(Utf8Cut, ShortTextsAndPlainAsciiStayWhole) {
    EXPECT_EQ(utf8Prefix("", 0), "");
    EXPECT_EQ(utf8Prefix("", 5), "");
    EXPECT_EQ(utf8Prefix("SCOTT", 5), "SCOTT");
    EXPECT_EQ(utf8Prefix("SCOTT", 3), "SCO");
    EXPECT_EQ(utf8Cut("\xE6\x97\xA5\xE6\x9C\xAC", 5), "\xE6\x97\xA5");
    EXPECT_EQ(utf8Cut("\xE6\x97\xA5\xE6\x9C\xAC", 2), "");
    // Stray continuation bytes have no lead byte to stop at: nothing of them is kept.
    EXPECT_EQ(utf8Prefix("\x80\x80\x80", 2), "");
}

TEST(Utf8Cut, ContinuationBytesAreExactlyTenXxxxxx) {
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(isUtf8Continuation(static_cast<unsigned char>(b)), b >= 0x80 && b < 0xC0) << b;
}

}  // namespace
}  // namespace ruko
