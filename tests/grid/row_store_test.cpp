// The compact row storage and the grid's sort.
#include "grid/row_store.h"

#include <gtest/gtest.h>

#include <numeric>

#include "grid/row_order.h"

namespace grid {
namespace {

// Checks how rows are stored and how they are ordered, without a database. A row is built by
// beginRow with its number, one addCell or addNull for each column, then endRow; the line for new
// input is appended after the last row. Sorting rearranges a separate list of row indexes and
// leaves the store unchanged, so a row's index stays valid while its place on screen changes.
TEST(RowStore, CellsNullsAndTheNewLine) {
    RowStore store(2);
    store.beginRow(1);
    store.addCell("a");
    store.addNull();
    store.endRow();
    store.beginRow(2);
    store.addCell("   ");
    store.addCell("");
    store.endRow();
    store.appendNewLine();
    ASSERT_EQ(store.rowCount(), 3u);
    EXPECT_EQ(store.cell(0, 0), "a");
    EXPECT_TRUE(store.isNull(0, 1));
    // A NULL reads as an empty text, so only isNull tells it from the stored empty text in row 1.
    EXPECT_EQ(store.cell(0, 1), "");
    EXPECT_EQ(store.cell(1, 0), "   ");
    EXPECT_FALSE(store.isNull(1, 1));
    EXPECT_TRUE(store.isNewLine(2));
    EXPECT_FALSE(store.isNewLine(1));
    EXPECT_EQ(store.number(1), 2u);
    // A reset drops the rows together with the new line and sets a new column count.
    store.reset(1);
    EXPECT_EQ(store.rowCount(), 0u);
}

TEST(RowStore, RowsAcrossBlocksKeepTheirCells) {
    RowStore store(2);
    // Two full blocks and three more rows, so that cells are read back from a third, partly filled
    // block.
    const std::size_t rows = RowStore::kBlockRows * 2 + 3;
    for (std::size_t r = 0; r < rows; ++r) {
        store.beginRow(static_cast<std::uint32_t>(r + 1));
        store.addCell(std::to_string(r));
        // Every third row has a NULL, the others zero to six characters. Row 7 gives an empty text
        // that is not NULL.
        if (r % 3 == 0)
            store.addNull();
        else
            store.addCell(std::string(r % 7, 'x'));
        store.endRow();
    }
    // These are the first row, the rows on both sides of the first block boundary, and the last
    // row.
    for (const std::size_t r : {std::size_t{0}, RowStore::kBlockRows - 1, RowStore::kBlockRows,
                                RowStore::kBlockRows + 1, rows - 1}) {
        EXPECT_EQ(store.cell(r, 0), std::to_string(r)) << r;
        EXPECT_EQ(store.isNull(r, 1), r % 3 == 0) << r;
        if (r % 3 != 0) {
            EXPECT_EQ(store.cell(r, 1), std::string(r % 7, 'x')) << r;
        }
        EXPECT_EQ(store.number(r), r + 1);
    }
    EXPECT_GE(store.heldBytes(), store.textBytes());
}

TEST(RowOrder, DecimalTexts) {
    EXPECT_LT(compareDecimalTexts("9", "10"), 0);
    EXPECT_LT(compareDecimalTexts("10", "100"), 0);
    EXPECT_LT(compareDecimalTexts("-5", "3"), 0);
    // Below zero the larger magnitude is the smaller number.
    EXPECT_LT(compareDecimalTexts("-10", "-9"), 0);
    EXPECT_LT(compareDecimalTexts("12.25", "12.5"), 0);
    EXPECT_LT(compareDecimalTexts(".5", "1"), 0);
    EXPECT_EQ(compareDecimalTexts("1.50", "1.5"), 0);
    EXPECT_EQ(compareDecimalTexts("007", "7"), 0);
    // An empty text, which is how a NULL reads, ranks equal to zero.
    EXPECT_EQ(compareDecimalTexts("", "0"), 0);
    EXPECT_EQ(compareDecimalTexts("-0", "0"), 0);
    // A session with another decimal character writes it instead of the point.
    EXPECT_LT(compareDecimalTexts("1,25", "1,5"), 0);
    EXPECT_LT(compareDecimalTexts("-1,5", "-1,25"), 0);
    EXPECT_EQ(compareDecimalTexts(",50", "0,5"), 0);
    // The two differ only in the last digit, beyond the precision of a double, so the comparison
    // has to work on the digits themselves.
    EXPECT_LT(compareDecimalTexts("99999999999999999999999999999999999998",
                                  "99999999999999999999999999999999999999"),
              0);
}

// Starts from the stored order 0, 1, 2 and so on, sorts it and returns the texts in that order. A
// negative cell sorts by row number and returns the texts of cell 0: rows 1, 2, 3 holding 100, 9,
// 10 come back descending as 10, 9, 100.
std::vector<std::string> sortedTexts(const RowStore& store, int cell, bool numeric, int direction) {
    std::vector<std::uint32_t> order(store.rowCount());
    std::iota(order.begin(), order.end(), 0u);
    sortRows(store, order, cell, numeric, direction);
    std::vector<std::string> out;
    for (std::uint32_t r : order)
        out.push_back(store.isNewLine(r) ? "NEW" : std::string(store.cell(r, cell < 0 ? 0 : cell)));
    return out;
}

TEST(RowOrder, NumbersAsNumbersAndNewLast) {
    RowStore store(1);
    std::uint32_t n = 0;
    for (const char* t : {"100", "9", "10"}) {
        store.beginRow(++n);
        store.addCell(t);
        store.endRow();
    }
    store.appendNewLine();
    using V = std::vector<std::string>;
    EXPECT_EQ(sortedTexts(store, 0, true, 1), (V{"9", "10", "100", "NEW"}));
    EXPECT_EQ(sortedTexts(store, 0, true, -1), (V{"100", "10", "9", "NEW"}));
    // As text "10" is a prefix of "100" and comes first, and "9" follows because its first
    // character is greater.
    EXPECT_EQ(sortedTexts(store, 0, false, 1), (V{"10", "100", "9", "NEW"}));
    // By the row number (the "CNT" column).
    EXPECT_EQ(sortedTexts(store, -1, true, -1), (V{"10", "9", "100", "NEW"}));
}

}  // namespace
}  // namespace grid
