// The list commands' domain logic: bulk marks, the copied column, and ANALYZE's targets and
// statements (names quoted, so a name cannot change the statement).
#include <gtest/gtest.h>

#include "browser/analyze.h"
#include "browser/list_commands.h"

namespace browser {
namespace {

using Ints = std::vector<int>;

TEST(ListCommandsTest, BulkMarksAndSelectAllByTheFirstImage) {
    EXPECT_EQ(invertMarks(Ints{1, 0, 1, 0}), (Ints{0, 1, 0, 1}));
    EXPECT_EQ(invertMarks(Ints{0, 0}), (Ints{1, 1}));
    EXPECT_EQ(unmarkAll(Ints{1, 0, 1}), (Ints{0, 0, 0}));
    EXPECT_EQ(selectAllEffect(Ints{}), SelectAllEffect::Nothing);
    EXPECT_EQ(selectAllEffect(Ints{0, 1}), SelectAllEffect::MarkEvery);
    EXPECT_EQ(selectAllEffect(Ints{4, 4}), SelectAllEffect::SelectEvery);
}

TEST(ListCommandsTest, CopyNameTakesTheFieldNameOfAColumnListElseTheFirstColumn) {
    struct Case {
        int level, kind, column;
    };
    for (const Case& c : {Case{kLevelObject, kKindTable, 1}, Case{kLevelObject, kKindIndex, 1},
                          Case{kLevelObject, kKindSql, 1}, Case{kLevelObject, kKindSeq, 0},
                          Case{kLevelObject, kKindLock, 0}, Case{kLevelObject, kKindObject, 0},
                          Case{kLevelOwner, kKindTable, 0}, Case{kLevelFolder, kKindView, 0}})
        EXPECT_EQ(copyNameColumn(c.level, c.kind), c.column) << c.level << "/" << c.kind;
}

TEST(AnalyzeTest, AnOwnerStandsForItsChildrenAnObjectForItself) {
    NodeInfo owner;
    owner.level = kLevelOwner;
    owner.kind = kKindIndex;
    owner.name = "SCOTT";
    NodeInfo index;
    index.level = kLevelObject;
    index.kind = kKindIndex;
    index.owner = "SCOTT";
    index.name = "IX\"1";
    const std::vector<NodeInfo> children{index, index};
    const std::vector<AnalyzeTarget> all = analyzeTargets(owner, children);
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(analyzeStatement(all[0]), "ANALYZE INDEX \"SCOTT\".\"IX\"\"1\" COMPUTE STATISTICS");

    NodeInfo table = index;
    table.kind = kKindTable;
    table.name = "DEPT";
    const std::vector<AnalyzeTarget> one = analyzeTargets(table, children);
    ASSERT_EQ(one.size(), 1U);
    EXPECT_EQ(analyzeStatement(one[0]), "ANALYZE TABLE \"SCOTT\".\"DEPT\" COMPUTE STATISTICS");

    NodeInfo folder = owner;
    folder.level = kLevelFolder;
    EXPECT_TRUE(analyzeTargets(folder, children).empty());
}

}  // namespace
}  // namespace browser
