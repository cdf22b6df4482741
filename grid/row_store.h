// The rows of a grid, stored compactly: every cell text of every row in one byte buffer, and
// per cell one 64-bit end offset whose top bit marks a NULL. No object per row or per cell.
//
// Invariants:
//  - Every row has exactly cellsPerRow() cells; a row is complete once endRow() returned
//    (rows are appended whole, never changed afterwards by the loader).
//  - Each row carries its number (1-based, as loaded) and flags; the "NEW" line is a row of
//    empty cells flagged kNewLine.
//  - Texts are kept byte for byte as fetched (no trimming).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grid {

class RowStore {
  public:
    static constexpr std::uint8_t kNewLine = 1;

    explicit RowStore(int cellsPerRow = 0) { reset(cellsPerRow); }

    // Empties the store for rows of `cellsPerRow` cells.
    void reset(int cellsPerRow);

    void beginRow(std::uint32_t number, std::uint8_t flags = 0);
    void addCell(std::string_view text);
    void addNull();
    void endRow() {}
    // Appends the "NEW" line: empty cells, number 0, flag kNewLine.
    void appendNewLine();

    int cellsPerRow() const { return cells_; }
    std::size_t rowCount() const { return numbers_.size(); }
    std::uint32_t number(std::size_t row) const { return numbers_[row]; }
    bool isNewLine(std::size_t row) const { return (flags_[row] & kNewLine) != 0; }
    std::string_view cell(std::size_t row, int c) const;
    bool isNull(std::size_t row, int c) const;

    // Bytes held for texts and for the bookkeeping of rows and cells (capacity, not size).
    std::size_t textBytes() const { return bytes_.size(); }
    std::size_t heldBytes() const;

  private:
    static constexpr std::uint64_t kNullBit = std::uint64_t{1} << 63;

    std::size_t index(std::size_t row, int c) const { return row * static_cast<std::size_t>(cells_) + c; }

    int cells_ = 0;
    std::string bytes_;
    std::vector<std::uint64_t> ends_;
    std::vector<std::uint32_t> numbers_;
    std::vector<std::uint8_t> flags_;
};

}  // namespace grid
