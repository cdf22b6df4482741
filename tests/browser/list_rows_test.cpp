// List rows formed from tree nodes.
#include "browser/list_rows.h"

#include <gtest/gtest.h>

namespace browser {
namespace {

NodeInfo node(int level, int kind) {
    NodeInfo n;
    n.level = level;
    n.kind = kind;
    return n;
}

TEST(ListRows, OwnerTablesShowFiguresAndEmptyExtents) {
    NodeInfo owner = node(kLevelOwner, kKindTable);
    NodeInfo t1 = node(kLevelObject, kKindTable), t2 = t1;
    t1.name = "EMP", t1.extents = 3, t1.figure1 = 14, t1.comment = "社員";
    t2.name = "DEPT";
    const NodeInfo children[] = {t1, t2};
    const auto rows = rowsFromTree(owner, children);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"EMP", "3", "14", "0", "0", "社員"}));
    EXPECT_EQ(rows[1].texts[1], "");
    EXPECT_EQ(rows[1].itemData, 1);
    EXPECT_EQ(rows[1].image, kKindTable);
}

TEST(ListRows, IndexAndConstraintTexts) {
    NodeInfo pk = node(kLevelObject, kKindIndex), other = pk;
    pk.name = "PK_EMP", pk.attr1 = "UNIQUE", pk.attr2 = "EMP", pk.attr3 = "P";
    other.name = "EMP_X", other.attr1 = "NONUNIQUE", other.attr2 = "EMP";
    const NodeInfo indexes[] = {pk, other};
    const auto irows = rowsFromTree(node(kLevelOwner, kKindIndex), indexes);
    EXPECT_EQ(irows[0].texts[3], "EMP(PRIMARY KEY)");
    EXPECT_EQ(irows[1].texts[3], "EMP(SUB KEY)");

    NodeInfo check = node(kLevelObject, kKindConstraint), fk = check, uk = check;
    check.attr1 = "C", check.comment = "SAL > 0", check.attr2 = "EMP";
    fk.attr1 = "R", fk.attr3 = "HR", fk.attr4 = "PK_DEPT";
    uk.attr1 = "U", uk.comment = "ignored";
    const NodeInfo constraints[] = {check, fk, uk};
    const auto crows = rowsFromTree(node(kLevelOwner, kKindConstraint), constraints);
    EXPECT_EQ(crows[0].texts, (std::vector<std::string>{"", "EMP", "CHECK", "SAL > 0"}));
    EXPECT_EQ(crows[1].texts[3], "HR.PK_DEPT");
    EXPECT_EQ(crows[2].texts[3], "");
}

TEST(ListRows, SingleRowsAndSavedQueries) {
    NodeInfo seq = node(kLevelObject, kKindSeq);
    seq.name = "EMP_SEQ", seq.figure1 = 1, seq.figure2 = 9999, seq.figure3 = 1, seq.attr1 = "N",
    seq.attr2 = "N", seq.figure4 = 20, seq.figure5 = 21;
    const auto rows = rowsFromTree(seq, {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].texts[2], "9999");
    EXPECT_EQ(rows[0].texts[7], "21");
    EXPECT_EQ(rows[0].itemData, 0);

    NodeInfo valid = node(kLevelObject, kKindSql), invalid = valid;
    valid.comment = "社員一覧", valid.name = "VALID";
    invalid.comment = "壊れた", invalid.name = "INVALID", invalid.invalid = 1;
    const NodeInfo queries[] = {valid, invalid};
    const auto qrows = rowsFromTree(node(kLevelSqlFolder, kKindSql), queries);
    EXPECT_EQ(qrows[1].texts, (std::vector<std::string>{"壊れた", "INVALID"}));
    EXPECT_EQ(qrows[0].image, kKindSql);
    EXPECT_EQ(qrows[1].image, kImageSqlInvalid);

    EXPECT_FALSE(rowsComeFromTree(node(kLevelObject, kKindTable)));
    EXPECT_TRUE(rowsFromTree(node(kLevelObject, kKindTable), {}).empty());
}

}  // namespace
}  // namespace browser
