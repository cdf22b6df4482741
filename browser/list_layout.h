// The list pane's layouts: for each level and kind of the selected node, the columns with
// their headings and alignments. Their widths are remembered in the settings store, whose
// key table holds the default width of every column (see columnWidth below).
//
// Right-aligned columns sort as numbers; the alignment is part of the behaviour, not looks.
#pragma once

#include <span>
#include <string_view>

namespace browser {

enum class Align { Left, Right, Center };

struct ListColumn {
    const char* heading;
    Align align;
};

// The columns of the list for a node of this level and kind (the root's kind is 2).
// Empty for a combination that has no list.
std::span<const ListColumn> listLayout(int level, int kind);

// The constraint type name for the first letter of CONSTRAINT_TYPE.
const char* constraintTypeName(std::string_view constraintType);

}  // namespace browser
