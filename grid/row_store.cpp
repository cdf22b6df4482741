// The compact row storage: see the header.
#include "grid/row_store.h"

namespace grid {

// Appends cell texts to blocks and finds them again by arithmetic on the row and cell index, which
// works only if each row receives exactly cells_ cells between beginRow and endRow. The first
// setCell on a row copies it to edited_, and from then on cell and isNull read it there. Views
// returned by cell point into the store's own buffers, so appending rows or editing that row can
// invalidate them.
void RowStore::reset(int cellsPerRow) {
    cells_ = cellsPerRow < 0 ? 0 : cellsPerRow;
    // Swapping with an empty deque gives the memory back, which clear() need not do.
    std::deque<Block>().swap(blocks_);
    std::deque<Row>().swap(rows_);
    edited_.clear();
    textBytes_ = 0;
}

void RowStore::beginRow(std::uint32_t number, std::uint8_t flags) {
    // Tested before the row is pushed, so row 4096 opens block 1, matching blockOf.
    if (rows_.size() % kBlockRows == 0) {
        // A full block keeps no spare room: it is copied once, when it is small.
        if (!blocks_.empty()) blocks_.back().bytes.shrink_to_fit();
        blocks_.emplace_back();
        blocks_.back().ends.reserve(kBlockRows * static_cast<std::size_t>(cells_));
    }
    rows_.push_back({number, flags});
}

void RowStore::addCell(std::string_view text) {
    Block& block = blocks_.back();
    block.bytes.append(text);
    block.ends.push_back(block.bytes.size());
    textBytes_ += text.size();
}

void RowStore::addNull() {
    Block& block = blocks_.back();
    // A NULL adds no bytes but still records the current end, because the next cell starts there.
    // The cells "ab", NULL, "c" give ends 2, 2 with the top bit, and 3.
    block.ends.push_back(block.bytes.size() | kNullBit);
}

void RowStore::appendNewLine() {
    beginRow(0, kNewLine);
    for (int c = 0; c < cells_; ++c) addNull();
    endRow();
}

void RowStore::setCell(std::size_t row, int c, std::optional<std::string_view> text) {
    Row& r = rows_[row];
    // The flag is set only after the copy is stored: with it set, isNull and cell would look for
    // the row in edited_ before it is there.
    if ((r.flags & kEdited) == 0) {
        std::vector<std::optional<std::string>> cells;
        for (int i = 0; i < cells_; ++i) {
            if (isNull(row, i))
                cells.emplace_back();
            else
                cells.emplace_back(std::string(cell(row, i)));
        }
        edited_[row] = std::move(cells);
        r.flags |= kEdited;
    }
    auto& slot = edited_[row][static_cast<std::size_t>(c)];
    if (text)
        slot = std::string(*text);
    else
        slot.reset();
}

void RowStore::becomeRow(std::size_t row, std::uint32_t number) {
    rows_[row].number = number;
    // Only this flag goes; kEdited must stay, or reads would return to the block's NULL cells and
    // lose the typed values.
    rows_[row].flags &= static_cast<std::uint8_t>(~kNewLine);
}

std::string_view RowStore::cell(std::size_t row, int c) const {
    if ((rows_[row].flags & kEdited) != 0) {
        const auto& slot = edited_.at(row)[static_cast<std::size_t>(c)];
        return slot ? std::string_view(*slot) : std::string_view();
    }
    const Block& block = blockOf(row);
    const std::size_t i = cellIndex(row, c);
    // A cell starts where the one before it ended, possibly in the previous row, and that end may
    // carry the NULL bit, so it is masked too.
    const std::uint64_t start = i == 0 ? 0 : block.ends[i - 1] & ~kNullBit;
    const std::uint64_t end = block.ends[i] & ~kNullBit;
    return std::string_view(block.bytes).substr(start, end - start);
}

bool RowStore::isNull(std::size_t row, int c) const {
    if ((rows_[row].flags & kEdited) != 0) return !edited_.at(row)[static_cast<std::size_t>(c)].has_value();
    return (blockOf(row).ends[cellIndex(row, c)] & kNullBit) != 0;
}

std::size_t RowStore::heldBytes() const {
    std::size_t held = rows_.size() * sizeof(Row) + blocks_.size() * sizeof(Block);
    // The offset room reserved for a block counts in full: with 10 cells per row that is at least
    // 4096 * 10 * 8 = 327680 bytes, however few rows it has.
    for (const Block& b : blocks_) held += b.bytes.capacity() + b.ends.capacity() * sizeof(std::uint64_t);
    for (const auto& [row, cells] : edited_) {
        held += sizeof(row) + cells.capacity() * sizeof(cells[0]);
        for (const auto& cell : cells)
            if (cell) held += cell->capacity();
    }
    return held;
}

}  // namespace grid
