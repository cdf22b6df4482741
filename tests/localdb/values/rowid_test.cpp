// ROWID texts: known encodings, round trips at the group boundaries, malformed texts.
#include "localdb/types/rowid.h"

#include <gtest/gtest.h>

namespace localdb {
namespace {

TEST(Rowid, EncodesGroupsInOracleBase64) {
    EXPECT_EQ(encodeRowid(0, 0), "AAAAAAAAEAAAAAAAAA");
    EXPECT_EQ(encodeRowid(1, 1), "AAAAABAAEAAAAAAAAB");
    // 4096 rows per block: rid 4097 is block 1, slot 1.
    EXPECT_EQ(encodeRowid(63, 4097), "AAAAA/AAEAAAAABAAB");
}

TEST(Rowid, RoundTripsAtBoundaries) {
    const std::int64_t objects[] = {0, 1, 63, 64, 4095, 4096, 123456, (std::int64_t{1} << 36) - 1};
    const std::int64_t rids[] = {
        0, 1, 4095, 4096, 4097, 262143, 262144, 1000000007, (std::int64_t{1} << 48) - 1};
    for (std::int64_t o : objects) {
        for (std::int64_t r : rids) {
            const std::string text = encodeRowid(o, r);
            ASSERT_EQ(text.size(), 18u);
            std::int64_t o2 = -5, r2 = -5;
            ASSERT_TRUE(decodeRowid(text, o2, r2)) << text;
            EXPECT_EQ(o2, o) << text;
            EXPECT_EQ(r2, r) << text;
        }
    }
}

TEST(Rowid, RejectsMalformedTexts) {
    std::int64_t o = 0, r = 0;
    for (const char* bad : {"", "AAAPecAAFAAAABSAA", "AAAPecAAFAAAABSAAAA", "AAAPecAAFAAAABSAA*",
                            "AAAPecAAFAAAABSAA ", "AAAPec-AFAAAABSAAA"}) {
        EXPECT_FALSE(decodeRowid(bad, o, r)) << bad;
    }
}

TEST(Rowid, WellFormedForeignRowidMatchesNoRow) {
    std::int64_t o = 0, r = 0;
    ASSERT_TRUE(decodeRowid("AAAPecAAFAAAABSAAA", o, r));
    EXPECT_EQ(o, 63388);  // P=15, e=30, c=28: 15*4096 + 30*64 + 28
    EXPECT_EQ(r, -1);     // file 5 is not this engine's file
}

}  // namespace
}  // namespace localdb
