// The compact row storage: see the header.
#include "grid/row_store.h"

namespace grid {

void RowStore::reset(int cellsPerRow) {
    cells_ = cellsPerRow < 0 ? 0 : cellsPerRow;
    std::string().swap(bytes_);
    std::vector<std::uint64_t>().swap(ends_);
    std::vector<std::uint32_t>().swap(numbers_);
    std::vector<std::uint8_t>().swap(flags_);
}

void RowStore::beginRow(std::uint32_t number, std::uint8_t flags) {
    numbers_.push_back(number);
    flags_.push_back(flags);
}

void RowStore::addCell(std::string_view text) {
    bytes_.append(text);
    ends_.push_back(bytes_.size());
}

void RowStore::addNull() { ends_.push_back(bytes_.size() | kNullBit); }

void RowStore::appendNewLine() {
    beginRow(0, kNewLine);
    for (int c = 0; c < cells_; ++c) addNull();
    endRow();
}

std::string_view RowStore::cell(std::size_t row, int c) const {
    const std::size_t i = index(row, c);
    const std::uint64_t start = i == 0 ? 0 : ends_[i - 1] & ~kNullBit;
    const std::uint64_t end = ends_[i] & ~kNullBit;
    return std::string_view(bytes_).substr(start, end - start);
}

bool RowStore::isNull(std::size_t row, int c) const { return (ends_[index(row, c)] & kNullBit) != 0; }

std::size_t RowStore::heldBytes() const {
    return bytes_.capacity() + ends_.capacity() * sizeof(std::uint64_t) +
           numbers_.capacity() * sizeof(std::uint32_t) + flags_.capacity();
}

}  // namespace grid
