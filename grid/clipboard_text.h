// The grid's clipboard text: rows copied as tab-separated fields with CR LF between rows, and a
// pasted text cut into the cells it fills.
//
// A paste fills one row per line from column 1; a field past the last data column goes on in
// column 1 of the next row; an empty field empties its cell. Carriage returns are dropped, so
// CR LF and LF both end a line; a line end at the very end adds no empty row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace grid {

// Each row's fields joined by a tab; the rows joined by "\r\n", a separator being added only
// when the text gathered so far is not empty; none at the end.
std::string copyText(const std::vector<std::vector<std::string>>& rows);

// One value of a paste: the row (0 the start row, then one more per line or overflow) and the
// data column (1-based) it goes to.
struct PasteStep {
    int rowOffset = 0;
    int column = 1;
    std::string value;
};

// The steps of pasting `text` into a grid of `dataColumns` data columns (at least 1), in order.
std::vector<PasteStep> pasteSteps(std::string_view text, int dataColumns);

}  // namespace grid
