// The list pane's sort order and sort state.
#include "browser/list_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace browser {
namespace {

std::vector<std::string> sorted(std::vector<std::string> texts, bool numeric, int direction) {
    std::stable_sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) {
        return sortsBefore(a, b, numeric, direction);
    });
    return texts;
}

TEST(ListSort, NumbersAndBytes) {
    using V = std::vector<std::string>;
    EXPECT_EQ(sorted({"10", "9", "", "-3", " 42"}, true, 1), (V{"-3", "", "9", "10", " 42"}));
    EXPECT_EQ(sorted({"10", "9", "100"}, true, -1), (V{"100", "10", "9"}));
    EXPECT_EQ(sorted({"apple", "Banana", "ábc"}, false, 1), (V{"Banana", "apple", "ábc"}));
    // Equal values keep their order in both directions.
    EXPECT_EQ(sorted({"7a", "7", "07"}, true, 1), (V{"7a", "7", "07"}));
    EXPECT_EQ(sorted({"7a", "7", "07"}, true, -1), (V{"7a", "7", "07"}));
}

TEST(ListSort, LeadingInteger) {
    EXPECT_EQ(leadingInteger("  -12abc"), -12);
    EXPECT_EQ(leadingInteger("+5"), 5);
    EXPECT_EQ(leadingInteger("x1"), 0);
    EXPECT_GT(leadingInteger("99999999999999999999999999"), 0);  // saturates instead of overflowing
}

TEST(ListSort, ClicksToggleOnlyTheSameColumn) {
    SortState s;
    s.click(0);
    EXPECT_EQ(s.direction, 1);
    s.click(0);
    EXPECT_EQ(s.direction, -1);
    s.click(2);
    EXPECT_EQ(s.direction, 1);
    s.click(0);
    EXPECT_EQ(s.direction, 1);
    EXPECT_EQ(s.column, 0);
}

}  // namespace
}  // namespace browser
