// Storage figures: the extents of DBA_EXTENTS follow the segment's real size and storage
// clause; ANALYZE agrees with them; the four list-query variants give the same objects with and
// without DBA rights and inline views.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "base/sql_text.h"
#include "core/catalog_queries/folder_queries.h"
#include "core/catalog_queries/probe_queries.h"
#include "localdb/dictionary/segments.h"
#include "tests/localdb/dictionary/dictionary_fixture.h"

namespace ruko_test {
namespace {

using ruko::fillLiterals;
using namespace catalog;

using localdb::extentSizes;
using localdb::StorageClause;

TEST(ExtentSizesTest, FollowTheStorageClause) {
    StorageClause growing;
    growing.initialExtent = 131072;
    growing.nextExtent = 65536;
    growing.pctIncrease = 50;
    EXPECT_EQ(extentSizes(0, growing), (std::vector<std::int64_t>{131072}));
    EXPECT_EQ(extentSizes(400000, growing), (std::vector<std::int64_t>{131072, 65536, 98304, 147456}));

    StorageClause minimum;
    minimum.minExtents = 3;
    minimum.initialExtent = 10000;  // below the smallest extent a tablespace gives: 64 KB
    EXPECT_EQ(extentSizes(4096, minimum), (std::vector<std::int64_t>{65536, 1048576, 1048576}));

    StorageClause capped;
    capped.nextExtent = 65536;
    capped.maxExtents = 5;
    EXPECT_EQ(extentSizes(100000000, capped).size(), 5u);

    // More data never gives fewer extents.
    StorageClause defaults;
    std::size_t last = 0;
    for (std::int64_t bytes = 0; bytes < 50000000; bytes += 777777) {
        std::size_t n = extentSizes(bytes, defaults).size();
        EXPECT_GE(n, last);
        last = n;
    }
}

// Without dbstat the size is estimated from the rows: close to the measured size, and growing.
TEST(SegmentSizeTest, EstimateFollowsTheMeasuredSize) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE T1 (RID INTEGER PRIMARY KEY, C1, C2); CREATE INDEX I1 ON T1 (C1);"
                           "INSERT INTO T1 (C1, C2) VALUES (1, 'x')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    localdb::OraError err;
    localdb::SegmentUsage small, estimated, measured, index;
    ASSERT_TRUE(localdb::estimateSegment(db, "T1", small, err)) << err.text();
    EXPECT_EQ(small.bytes, 4096);
    ASSERT_EQ(sqlite3_exec(db,
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                           "INSERT INTO T1 (C1, C2) SELECT i, printf('%080d', i) FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(localdb::estimateSegment(db, "T1", estimated, err)) << err.text();
    ASSERT_TRUE(localdb::measureSegment(db, "T1", measured, err)) << err.text();
    EXPECT_GT(estimated.bytes, measured.bytes / 2);
    EXPECT_LT(estimated.bytes, measured.bytes * 2);
    ASSERT_TRUE(localdb::estimateSegment(db, "I1", index, err)) << err.text();
    EXPECT_GT(index.bytes, 4096);
    EXPECT_LT(index.bytes, estimated.bytes);
    localdb::SegmentUsage none;
    ASSERT_TRUE(localdb::estimateSegment(db, "NO_SUCH", none, err));
    EXPECT_EQ(none.bytes, 0);
    sqlite3_close(db);
}

class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override { buildFixture(db_); }
    TempDatabase db_;
};

TEST_F(StorageTest, ExtentsGrowWithTheSegmentAndAgreeWithAnalyze) {
    auto app = db_.logon("APP", "app");
    auto system = db_.logon("SYSTEM", "manager");
    ASSERT_TRUE(app && system);
    ASSERT_EQ(
        query(*app, "CREATE TABLE BIG (N NUMBER, PAD VARCHAR2(200)) STORAGE (INITIAL 65536 NEXT 65536)"),
        Rows{});
    ASSERT_EQ(query(*app, "INSERT INTO BIG VALUES (1, RPAD('x', 200, 'x'))"), Rows{});
    ASSERT_EQ(query(*app, "COMMIT"), Rows{});
    const std::string extents =
        "SELECT COUNT(*) , SUM(BYTES) , MIN(EXTENT_ID) , MAX(EXTENT_ID) FROM DBA_EXTENTS WHERE OWNER = 'APP' "
        "AND "
        "SEGMENT_NAME = 'BIG'";
    EXPECT_EQ(query(*system, extents), Rows{"1\t65536\t0\t0"});

    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(query(*app, "INSERT INTO BIG SELECT N + 1 , PAD FROM BIG"), Rows{});
    ASSERT_EQ(query(*app, "COMMIT"), Rows{});
    Rows grown = query(*system, extents);
    ASSERT_EQ(grown.size(), 1u);
    const int count = std::stoi(grown[0]);
    EXPECT_GT(count, 10) << grown[0];
    EXPECT_EQ(grown[0], std::to_string(count) + "\t" + std::to_string(count * 65536) + "\t0\t" +
                            std::to_string(count - 1));
    EXPECT_EQ(query(*system, extents), grown);

    // Extents of one segment lie one after the other in the data file.
    EXPECT_EQ(
        query(*system,
              "SELECT COUNT(*) FROM DBA_EXTENTS A , DBA_EXTENTS B WHERE A.OWNER = 'APP' AND A.SEGMENT_NAME = "
              "'BIG' AND B.OWNER = 'APP' AND B.SEGMENT_NAME = 'BIG' AND B.EXTENT_ID = A.EXTENT_ID + 1 AND "
              "B.BLOCK_ID = A.BLOCK_ID + A.BLOCKS"),
        Rows{std::to_string(count - 1)});

    ASSERT_EQ(query(*app, "ANALYZE TABLE BIG COMPUTE STATISTICS"), Rows{});
    EXPECT_EQ(query(*app, "SELECT NUM_ROWS FROM USER_TABLES WHERE TABLE_NAME = 'BIG'"), Rows{"4096"});
    // BLOCKS + EMPTY_BLOCKS + the segment header fill the extents exactly.
    EXPECT_EQ(
        query(
            *system,
            "SELECT T.BLOCKS + T.EMPTY_BLOCKS + 1 FROM ALL_TABLES T WHERE T.OWNER = 'APP' AND T.TABLE_NAME = "
            "'BIG'"),
        Rows{std::to_string(count * 8)});
}

std::set<std::string> firstColumn(const Rows& rows) {
    std::set<std::string> names;
    for (const std::string& r : rows) names.insert(r.substr(0, r.find('\t')));
    return names;
}

TEST_F(StorageTest, ListVariantsShowTheSameObjectsWithAndWithoutDbaAndInlineViews) {
    auto dba = db_.logon("SYSTEM", "manager");
    auto viewer = db_.logon("VIEWER", "viewer");
    ASSERT_TRUE(dba && viewer);
    const std::set<std::string> tables = {"DEPT", "EMP"};
    const std::set<std::string> indexes = {"DEPT_DNAME_UX", "DEPT_LOC_UK", "DEPT_PK", "EMP_NAME_IX",
                                           "SYS_C0010002"};

    EXPECT_EQ(firstColumn(query(*dba, fillLiterals(kTableListA.text, {"APP", "APP", "APP"}))), tables);
    EXPECT_EQ(firstColumn(query(*dba, fillLiterals(kIndexListA.text, {"APP", "APP", "APP"}))), indexes);
    EXPECT_EQ(query(*viewer, fillLiterals(kTableListA.text, {"APP", "APP", "APP"})),
              Rows{"ORA-00942: table or view does not exist"});
    EXPECT_EQ(firstColumn(query(*viewer, fillLiterals(kTableListB.text, {"APP", "APP"}))), tables);
    EXPECT_EQ(firstColumn(query(*viewer, fillLiterals(kIndexListB.text, {"APP", "APP"}))), indexes);
    EXPECT_EQ(firstColumn(query(*viewer, fillLiterals(kViewListA.text, {"APP", "APP"}))),
              std::set<std::string>{"EMP_V"});

    ASSERT_EQ(query(*dba, "ALTER SYSTEM SET INLINE_VIEWS = FALSE"), Rows{});
    auto oldDba = db_.logon("SYSTEM", "manager");
    auto oldViewer = db_.logon("VIEWER", "viewer");
    ASSERT_TRUE(oldDba && oldViewer);
    EXPECT_EQ(query(*oldViewer, std::string(kProbeInlineView.text)).size(), 1u);
    EXPECT_EQ(query(*oldViewer, std::string(kProbeInlineView.text))[0].substr(0, 10), "ORA-00903:");
    EXPECT_EQ(firstColumn(query(*oldDba, fillLiterals(kTableListC.text, {"APP"}))), tables);
    EXPECT_EQ(firstColumn(query(*oldDba, fillLiterals(kIndexListC.text, {"APP"}))), indexes);
    EXPECT_EQ(query(*oldViewer, fillLiterals(kTableListC.text, {"APP"})),
              Rows{"ORA-00942: table or view does not exist"});
    EXPECT_EQ(firstColumn(query(*oldViewer, fillLiterals(kTableListD.text, {"APP"}))), tables);
    EXPECT_EQ(firstColumn(query(*oldViewer, fillLiterals(kIndexListD.text, {"APP"}))), indexes);
    EXPECT_EQ(firstColumn(query(*oldViewer, fillLiterals(kViewListC.text, {"APP"}))),
              std::set<std::string>{"EMP_V"});
}

TEST_F(StorageTest, OldReleasesRefuseReturning) {
    auto dba = db_.logon("SYSTEM", "manager");
    ASSERT_TRUE(dba);
    ASSERT_EQ(query(*dba, "ALTER SYSTEM SET COMPATIBLE_VERSION = '7.3.4'"), Rows{});
    auto app = db_.logon("APP", "app");
    ASSERT_TRUE(app);
    EXPECT_EQ(query(*app, std::string(kProbeVersion.text)), Rows{"7.3.4.0.0"});
    localdb::OraError err;
    auto insert = app->prepare("INSERT INTO DEPT VALUES (30, 'SALES', 'OSAKA') RETURNING ROWID INTO :1", err);
    EXPECT_FALSE(insert);
    EXPECT_EQ(err.code, 933);
}

}  // namespace
}  // namespace ruko_test
