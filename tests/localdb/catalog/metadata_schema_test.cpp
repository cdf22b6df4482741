// The metadata tables: creation, counters and the user rows of logon.
#include "localdb/catalog/metadata_schema.h"
#include "localdb/catalog/metadata_writer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "localdb/catalog/sqlite_stmt.h"

namespace localdb {
namespace {

class MetadataSchemaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        OraError err;
        ASSERT_TRUE(createMetadataSchema(db, err)) << err.text();
    }
    void TearDown() override { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

TEST_F(MetadataSchemaTest, CreatingTwiceKeepsCountersAndRows) {
    OraError err;
    std::int64_t id = 0;
    ASSERT_TRUE(nextCounter(db, "OBJECT_ID", id, err)) << err.text();
    EXPECT_EQ(id, 70001);
    ASSERT_TRUE(createUser(db, "SCOTT", "hash", err)) << err.text();
    ASSERT_TRUE(createMetadataSchema(db, err)) << err.text();
    ASSERT_TRUE(nextCounter(db, "OBJECT_ID", id, err));
    EXPECT_EQ(id, 70002);
    UserLogon u;
    EXPECT_TRUE(readUserLogon(db, "SCOTT", u, err));
}

TEST_F(MetadataSchemaTest, UsersAreUniqueAndReadBack) {
    OraError err;
    ASSERT_TRUE(createUser(db, "SYSTEM", "h1", err)) << err.text();
    ASSERT_TRUE(grantRoleRow(db, "SYSTEM", "DBA", true, err)) << err.text();
    ASSERT_TRUE(createUser(db, "scott", "h2", err)) << err.text();
    EXPECT_FALSE(createUser(db, "SYSTEM", "h3", err));
    EXPECT_EQ(err.text(), "ORA-01920: user name 'SYSTEM' conflicts with another user or role name");

    UserLogon u;
    err = {};
    ASSERT_TRUE(readUserLogon(db, "SYSTEM", u, err));
    EXPECT_EQ(u.passwordHash, "h1");
    EXPECT_TRUE(u.dba);
    ASSERT_TRUE(readUserLogon(db, "scott", u, err));
    EXPECT_FALSE(u.dba);
    EXPECT_FALSE(readUserLogon(db, "SCOTT", u, err));
    EXPECT_FALSE(err) << "a missing user is not a failure of the read";
}

TEST_F(MetadataSchemaTest, ChangeCounterMovesWithEachBump) {
    OraError err;
    std::int64_t before = -1, after = -1;
    ASSERT_TRUE(readChangeCounter(db, before, err));
    ASSERT_TRUE(bumpChangeCounter(db, err));
    ASSERT_TRUE(bumpChangeCounter(db, err));
    ASSERT_TRUE(readChangeCounter(db, after, err));
    EXPECT_EQ(after, before + 2);
}

TEST_F(MetadataSchemaTest, UnknownCounterFails) {
    OraError err;
    std::int64_t v = 0;
    EXPECT_FALSE(nextCounter(db, "NO_SUCH", v, err));
    EXPECT_TRUE(err);
}

TEST_F(MetadataSchemaTest, SequenceNumbersBeyond64BitsStayExact) {
    OraError err;
    ASSERT_TRUE(execSql(db,
                        "INSERT INTO md_sequences VALUES (1, 1, '9999999999999999999999999999', 1, 'N', 'N', "
                        "20, 1, 1)",
                        err));
    SqliteStmt q;
    ASSERT_TRUE(
        q.prepare(db, "SELECT MAX_VALUE, typeof(MAX_VALUE), typeof(MIN_VALUE) FROM md_sequences", err));
    ASSERT_TRUE(q.step(err));
    EXPECT_EQ(q.text(0), "9999999999999999999999999999");
    EXPECT_EQ(q.text(1), "text");
    EXPECT_EQ(q.text(2), "integer");
}

}  // namespace
}  // namespace localdb
