// Sorting the list pane by one column.
//
// Right-aligned columns sort by the integer value of their text (leading blanks, an optional
// sign and decimal digits; 0 when there are none), the others by the bytes of the text. The
// sort state is one value for the program's run: a click on the column sorted last reverses
// the direction, a click on another column sorts it ascending.
//
// Items of equal value keep their relative order (the sort is stable), so the comparison is
// a strict ordering that std::stable_sort can rely on.
#pragma once

#include <string_view>

namespace browser {

struct SortState {
    int column = -1;    // column of the last sort
    int direction = 1;  // +1 ascending, -1 descending

    // The state after a click on the header of `clicked`.
    void click(int clicked) {
        direction = clicked == column ? -direction : 1;
        column = clicked;
    }
};

// The integer value of a list text as the numeric sort reads it.
long long leadingInteger(std::string_view text);

// True when the item with text `a` goes before the one with text `b`.
bool sortsBefore(std::string_view a, std::string_view b, bool numeric, int direction);

}  // namespace browser
