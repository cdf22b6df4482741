// Tests of the tree's arena and of the names Oracle gives unaliased select items.
#include "localdb/parser/ast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace localdb {
namespace {

TEST(Arena, AlignsAndGrowsPastItsFirstBlock) {
    Arena arena;
    for (int i = 0; i < 2000; ++i) {
        auto* node = arena.make<BinaryExpr>();
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(node) % alignof(BinaryExpr), 0u);
        EXPECT_EQ(node->kind, ExprKind::Binary);
        EXPECT_EQ(node->left, nullptr);
        arena.allocate(3, 1);  // misaligns the cursor for the next node
    }
    std::string big(100000, 'x');
    EXPECT_EQ(arena.copy(big), big);
    EXPECT_TRUE(arena.copy("").empty());
}

TEST(ExpressionName, BlanksAndCommentsGoAndOnlyDoubleQuotedTextKeepsItsCase) {
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {
        {"count( * )", "COUNT(*)"},
        {"a + b", "A+B"},
        {"substrb( com.comments , 1 , 80 )", "SUBSTRB(COM.COMMENTS,1,80)"},
        {"'x y'", "'XY'"},
        {"\"Mixed Case\" || 'a'", "\"Mixed Case\"||'A'"},
        {"nvl(a, 0) /* note */ + 1 -- end", "NVL(A,0)+1"},
        {"'it''s'", "'IT''S'"},
        {"\"unterminated", "\"unterminated"},
    };
    for (const Case& c : cases) EXPECT_EQ(expressionName(c.text), c.name) << c.text;
}

}  // namespace
}  // namespace localdb
