// Password hashes: round trip, salting, and refusal of damaged stored texts.
#include "localdb/common/password_hash.h"

#include <gtest/gtest.h>

#include <regex>

namespace localdb {
namespace {

TEST(PasswordHash, VerifiesOnlyTheSamePassword) {
    std::string stored = hashPassword("tiger");
    ASSERT_TRUE(std::regex_match(stored, std::regex("pbkdf2-sha256\\$[0-9]+\\$[0-9a-f]{32}\\$[0-9a-f]{64}")))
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

TEST(PasswordHash, IterationCountIsPartOfTheHash) {
    std::string stored = hashPassword("scott");
    std::string count = "$" + std::to_string(kPasswordIterations) + "$";
    std::string changed = stored;
    changed.replace(changed.find(count), count.size(), "$" + std::to_string(kPasswordIterations + 1) + "$");
    EXPECT_FALSE(verifyPassword("scott", changed));
}

TEST(PasswordHash, DamagedStoredTextsMatchNothing) {
    std::string good = hashPassword("pw");
    std::size_t lastDollar = good.rfind('$');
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
    };
    for (const std::string& stored : cases) EXPECT_FALSE(verifyPassword("pw", stored)) << stored;
}

}  // namespace
}  // namespace localdb
