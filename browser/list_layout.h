// The list pane's layouts: for each level and kind of the selected node, the columns with
// their headings, alignments and default widths, and the prefix of the settings keys
// ("%s%02d" of prefix and column number) under which their widths are remembered.
//
// Right-aligned columns sort as numbers; the alignment is part of the behaviour, not looks.
#pragma once

#include <span>
#include <string>

namespace browser {

enum class Align { Left, Right, Center };

struct ListColumn {
    const char* heading;
    Align align;
    int defaultWidth;  // pixels
};

// The columns of the list for a node of this level and kind (the root's kind is 2).
// Empty for a combination that has no list.
std::span<const ListColumn> listLayout(int level, int kind);

// "USER_TABLE_", "ROOT_", "SQL_SQL_", ...: the level's prefix followed by the kind's
// (none for the root).
std::string widthKeyPrefix(int level, int kind);

// The settings key of one column's width: prefix and two-digit column number.
std::string widthKey(int level, int kind, int column);

// The constraint type name for the first letter of CONSTRAINT_TYPE.
const char* constraintTypeName(std::string_view constraintType);

}  // namespace browser
