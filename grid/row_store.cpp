// The compact row storage: see the header.
#include "grid/row_store.h"

namespace grid {

void RowStore::reset(int cellsPerRow) {
    cells_ = cellsPerRow < 0 ? 0 : cellsPerRow;
    std::deque<Block>().swap(blocks_);
    std::deque<Row>().swap(rows_);
    textBytes_ = 0;
}

void RowStore::beginRow(std::uint32_t number, std::uint8_t flags) {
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
    block.ends.push_back(block.bytes.size() | kNullBit);
}

void RowStore::appendNewLine() {
    beginRow(0, kNewLine);
    for (int c = 0; c < cells_; ++c) addNull();
    endRow();
}

std::string_view RowStore::cell(std::size_t row, int c) const {
    const Block& block = blockOf(row);
    const std::size_t i = cellIndex(row, c);
    const std::uint64_t start = i == 0 ? 0 : block.ends[i - 1] & ~kNullBit;
    const std::uint64_t end = block.ends[i] & ~kNullBit;
    return std::string_view(block.bytes).substr(start, end - start);
}

bool RowStore::isNull(std::size_t row, int c) const {
    return (blockOf(row).ends[cellIndex(row, c)] & kNullBit) != 0;
}

std::size_t RowStore::heldBytes() const {
    std::size_t held = rows_.size() * sizeof(Row) + blocks_.size() * sizeof(Block);
    for (const Block& b : blocks_) held += b.bytes.capacity() + b.ends.capacity() * sizeof(std::uint64_t);
    return held;
}

}  // namespace grid
