// What the list's commands do to its rows, as plain functions of the rows' images and the
// selected tree node: marking in bulk, and which cell the clipboard copies take.
//
// A column row's image is its mark (0 unmarked, 1 marked); any other image is a child row's
// tree image and takes no mark. The functions never touch a row's texts or item data.
#pragma once

#include <span>
#include <vector>

namespace browser {

// "すべて選択": on a column list every row is marked; on a children list (the objects of an
// owner, where several rows can be selected) every row is selected; on an empty list nothing.
enum class SelectAllEffect { Nothing, MarkEvery, SelectEvery };
SelectAllEffect selectAllEffect(std::span<const int> images);

// The images after "すべて非選択" (every row unmarked) and "選択の反転" (a marked row becomes
// unmarked, every other row marked).
std::vector<int> unmarkAll(std::span<const int> images);
std::vector<int> invertMarks(std::span<const int> images);

// The column that "項目名をコピー" copies for the tree node's level and kind: the field-name
// column of a column list, else the first column.
int copyNameColumn(int level, int kind);

}  // namespace browser
