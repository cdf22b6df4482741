// Sorting a grid's rows by one column, as a click on its header does.
//
// The rows are reordered through a list of row indexes; the store is left as it is. The "NEW"
// line comes after every other row whatever the direction. Numeric columns (the row number
// and NUMBER columns, the right-aligned ones) compare their texts as decimal numbers, exactly
// (sign, integer digits and fraction digits; the rest of the text is ignored, a text without
// digits reads 0); the others compare the bytes of their texts. Rows that compare equal keep
// their order, so the comparison is a strict weak ordering.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "grid/row_store.h"

namespace grid {

// <0, 0, >0 as the decimal value of `a` is less than, equal to or greater than that of `b`.
int compareDecimalTexts(std::string_view a, std::string_view b);

// Sorts `order` (indexes into `store`) by cell `cell`, or by the row number when `cell` is -1.
// `direction` is +1 ascending, -1 descending.
void sortRows(const RowStore& store, std::vector<std::uint32_t>& order, int cell, bool numeric,
              int direction);

}  // namespace grid
