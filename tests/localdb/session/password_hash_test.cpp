// Password hashes: round trip, salting, the older PBKDF2 texts, the rehash rule, and refusal of
// damaged stored texts.
#include "localdb/common/password_hash.h"

#include <gtest/gtest.h>

#include <regex>

namespace localdb {
namespace {

// PBKDF2-HMAC-SHA256 texts as databases made before kept them (25,000 iterations, fixed salt).
const std::string kOldTiger =
    "pbkdf2-sha256$25000$00112233445566778899aabbccddeeff$7493fd75de5dcf6f5eeb60a34c313a4b48affcc4d115118ad6e4e1c6b51d6ce2";
const std::string kOldPw =
    "pbkdf2-sha256$25000$00112233445566778899aabbccddeeff$d061f1708237e03d9345ff08c0a20749f8f996f035b40d2199556070be288843";

TEST(PasswordHash, VerifiesOnlyTheSamePassword) {
    std::string stored = hashPassword("tiger");
    ASSERT_TRUE(std::regex_match(stored, std::regex("\\$argon2id\\$v=19\\$m=19456,t=2,p=1\\$[A-Za-z0-9+/]{22}\\$[A-Za-z0-9+/]{43}")))
        << stored;
    EXPECT_EQ(stored.find("tiger"), std::string::npos);
    EXPECT_TRUE(verifyPassword("tiger", stored));
    EXPECT_FALSE(verifyPassword("Tiger", stored));
    EXPECT_FALSE(verifyPassword("tiger ", stored));
    EXPECT_FALSE(verifyPassword("", stored));
}

TEST(PasswordHash, EverySaltDiffers) {
    std::string a = hashPassword("same"), b = hashPassword("same");
    EXPECT_NE(a, b);
    EXPECT_TRUE(verifyPassword("same", a));
    EXPECT_TRUE(verifyPassword("same", b));
}

TEST(PasswordHash, EmptyAndUnicodePasswords) {
    std::string empty = hashPassword("");
    EXPECT_TRUE(verifyPassword("", empty));
    EXPECT_FALSE(verifyPassword("x", empty));
    std::string kana = hashPassword("\xE3\x81\x82\xE3\x81\x84");
    EXPECT_TRUE(verifyPassword("\xE3\x81\x82\xE3\x81\x84", kana));
    EXPECT_FALSE(verifyPassword("\xE3\x81\x82", kana));
}

TEST(PasswordHash, OlderPbkdf2TextsStillVerifyAndAskForARehash) {
    EXPECT_TRUE(verifyPassword("tiger", kOldTiger));
    EXPECT_FALSE(verifyPassword("Tiger", kOldTiger));
    EXPECT_TRUE(passwordNeedsRehash(kOldTiger));
    EXPECT_FALSE(passwordNeedsRehash(hashPassword("tiger")));
    // A weaker Argon2id text (one pass) is valid but asks for the current cost.
    std::string weaker = hashPassword("tiger");
    weaker.replace(weaker.find(",t=2,"), 5, ",t=1,");
    EXPECT_TRUE(passwordNeedsRehash(weaker));
}

TEST(PasswordHash, CostIsPartOfTheHash) {
    std::string changed = kOldTiger;
    changed.replace(changed.find("$25000$"), 7, "$25001$");
    EXPECT_FALSE(verifyPassword("tiger", changed));
    std::string argon = hashPassword("scott");
    argon.replace(argon.find(",t=2,"), 5, ",t=3,");
    EXPECT_FALSE(verifyPassword("scott", argon));
}

TEST(PasswordHash, DamagedStoredTextsMatchNothing) {
    const std::string& good = kOldPw;
    std::size_t lastDollar = good.rfind('$');
    const std::string argon = hashPassword("pw");
    const std::string cases[] = {
        "",
        "pw",
        "pbkdf2-sha256$",
        "pbkdf2-sha1" + good.substr(good.find('$')),
        "pbkdf2-sha256$0" + good.substr(good.find('$', 14)),
        "pbkdf2-sha256$-5" + good.substr(good.find('$', 14)),
        "pbkdf2-sha256$999999999999" + good.substr(good.find('$', 14)),
        "pbkdf2-sha256$12x" + good.substr(good.find('$', 14)),
        good.substr(0, lastDollar),
        good.substr(0, lastDollar + 1),
        good.substr(0, good.size() - 1),
        good.substr(0, lastDollar + 1) + std::string(64, 'g'),
        good + "$extra",
        "$argon2id$",
        argon.substr(0, argon.size() - 1),
        argon.substr(0, argon.rfind('$')),
        // A cost no logon should pay: 4 TiB of memory, or a million passes.
        std::regex_replace(argon, std::regex("m=19456"), "m=4294967295"),
        std::regex_replace(argon, std::regex("t=2"), "t=1000000"),
        argon + std::string(200, 'A'),
    };
    for (const std::string& stored : cases) EXPECT_FALSE(verifyPassword("pw", stored)) << stored;
}

}  // namespace
}  // namespace localdb
