// The rows of a grid, stored compactly: the cell texts of a block of rows in one byte buffer,
// and per cell one 64-bit end offset whose top bit marks a NULL. No object per row or per
// cell, and no buffer that holds every row: rows go in blocks of kBlockRows, so a growing
// store never copies what it already holds.
//
// Invariants:
//  - Every row has exactly cellsPerRow() cells; a row is complete once endRow() returned.
//    Rows are appended whole; an edited row's cells move to a side table of their own
//    (setCell), so the blocks are never rewritten and rows that are not edited cost nothing.
//  - Each row carries its number (1-based, as loaded) and flags; the "NEW" line is a row of
//    NULL cells flagged kNewLine, number 0.
//  - Texts are kept byte for byte as fetched (no trimming).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace grid {

class RowStore {
  public:
    static constexpr std::uint8_t kNewLine = 1;
    // The row's cells are in the side table.
    static constexpr std::uint8_t kEdited = 2;
    static constexpr std::size_t kBlockRows = 4096;

    explicit RowStore(int cellsPerRow = 0) { reset(cellsPerRow); }

    // Empties the store for rows of `cellsPerRow` cells.
    void reset(int cellsPerRow);

    void beginRow(std::uint32_t number, std::uint8_t flags = 0);
    void addCell(std::string_view text);
    void addNull();
    void endRow() {}
    // Appends the "NEW" line.
    void appendNewLine();

    // Replaces one cell of a complete row; no text: NULL.
    void setCell(std::size_t row, int c, std::optional<std::string_view> text);
    // An inserted "NEW" line becomes a row of its own with its number.
    void becomeRow(std::size_t row, std::uint32_t number);

    int cellsPerRow() const { return cells_; }
    std::size_t rowCount() const { return rows_.size(); }
    std::uint32_t number(std::size_t row) const { return rows_[row].number; }
    bool isNewLine(std::size_t row) const { return (rows_[row].flags & kNewLine) != 0; }
    std::string_view cell(std::size_t row, int c) const;
    bool isNull(std::size_t row, int c) const;

    // Bytes of the texts, and every byte the store holds (capacity, not size).
    std::size_t textBytes() const { return textBytes_; }
    std::size_t heldBytes() const;

  private:
    static constexpr std::uint64_t kNullBit = std::uint64_t{1} << 63;

    struct Row {
        std::uint32_t number;
        std::uint8_t flags;
    };
    struct Block {
        std::string bytes;
        std::vector<std::uint64_t> ends;  // offsets into bytes
    };

    const Block& blockOf(std::size_t row) const { return blocks_[row / kBlockRows]; }
    std::size_t cellIndex(std::size_t row, int c) const {
        return (row % kBlockRows) * static_cast<std::size_t>(cells_) + static_cast<std::size_t>(c);
    }

    int cells_ = 0;
    std::deque<Block> blocks_;
    std::deque<Row> rows_;
    std::unordered_map<std::size_t, std::vector<std::optional<std::string>>> edited_;
    std::size_t textBytes_ = 0;
};

}  // namespace grid
