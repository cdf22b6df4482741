// List layouts and the settings keys of their column widths.
#include "browser/list_layout.h"

#include <gtest/gtest.h>

#include "browser/node_info.h"
#include "core/settings/profile_keys.h"

namespace browser {
namespace {

// Every column of every layout has its own default width in the settings store's table, and
// the table's lists are exactly as long as the layouts.
TEST(ListLayout, EveryColumnHasItsWidthKey) {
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
        const std::string prefix = ruko::columnWidthPrefix(c.level, c.kind);
        std::vector<int> widths;
        for (std::size_t i = 0; i < listLayout(c.level, c.kind).size(); ++i)
            widths.push_back(ruko::defaultColumnWidth(prefix, static_cast<int>(i)));
        EXPECT_EQ(widths, c.widths) << prefix;
    }
    for (const auto& list : ruko::columnWidthDefaults()) {
        bool found = false;
        for (int level = kLevelRoot; level <= kLevelSqlFolder; ++level)
            for (int kind = kKindRoot; kind <= kKindObject; ++kind)
                if (ruko::columnWidthPrefix(level, kind) == list.prefix) {
                    found = true;
                    EXPECT_EQ(listLayout(level, kind).size(), list.widths.size()) << list.prefix;
                }
        EXPECT_TRUE(found) << list.prefix;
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
