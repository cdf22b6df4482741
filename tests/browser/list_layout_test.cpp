// List layouts and the settings keys of their column widths.
#include "browser/list_layout.h"

#include <gtest/gtest.h>

#include "browser/node_info.h"

namespace browser {
namespace {

TEST(ListLayout, WidthKeys) {
    EXPECT_EQ(widthKey(kLevelRoot, kKindRoot, 0), "ROOT_00");
    EXPECT_EQ(widthKey(kLevelFolder, kKindTable, 0), "FOLDER_TABLE_00");
    EXPECT_EQ(widthKey(kLevelOwner, kKindTable, 5), "USER_TABLE_05");
    EXPECT_EQ(widthKey(kLevelObject, kKindConstraint, 4), "ITEM_CONST_04");
    EXPECT_EQ(widthKey(kLevelSqlFolder, kKindSql, 1), "SQL_SQL_01");
}

TEST(ListLayout, ColumnsOfEachList) {
    struct Case {
        int level, kind;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {kLevelRoot, kKindRoot, {200}},
        {kLevelFolder, kKindLock, {200}},
        {kLevelOwner, kKindTable, {200, 70, 70, 70, 70, 400}},
        {kLevelOwner, kKindIndex, {200, 100, 70, 200}},
        {kLevelOwner, kKindConstraint, {150, 150, 70, 400}},
        {kLevelObject, kKindTable, {40, 200, 80, 60, 60, 70, 70, 400}},
        {kLevelObject, kKindIndex, {40, 200, 200, 80, 60, 60, 400}},
        {kLevelObject, kKindSql, {40, 200, 80}},
        {kLevelObject, kKindConstraint, {40, 150, 150, 70, 400}},
        {kLevelSqlFolder, kKindSql, {300, 70}},
    };
    for (const Case& c : cases) {
        std::vector<int> widths;
        for (const ListColumn& col : listLayout(c.level, c.kind)) widths.push_back(col.defaultWidth);
        EXPECT_EQ(widths, c.widths) << widthKeyPrefix(c.level, c.kind);
    }
    EXPECT_EQ(listLayout(kLevelOwner, kKindTable)[2].align, Align::Right);
    EXPECT_STREQ(listLayout(kLevelOwner, kKindTable)[2].heading, "ROWS(*)");
    EXPECT_EQ(listLayout(kLevelOwner, kKindIndex)[1].align, Align::Center);
}

TEST(ListLayout, ConstraintTypeNames) {
    const std::pair<const char*, const char*> cases[] = {{"C", "CHECK"},   {"O", "VRONLY"}, {"P", "PRIMARY"},
                                                         {"R", "FOREIGN"}, {"U", "UNIQUE"}, {"V", "VCHECK"},
                                                         {"X", "UNKNOWN"}, {"", "UNKNOWN"}};
    for (auto [letter, name] : cases) EXPECT_STREQ(constraintTypeName(letter), name) << letter;
}

}  // namespace
}  // namespace browser
