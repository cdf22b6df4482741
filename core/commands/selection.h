// Selection: what is selected in the schema browser, as the enabling rules of the commands
// read it. A plain value: the panes fill it from their widgets, tests write it by hand.
//
// The tree's levels and kinds are numbered here because the rules are written in them; the
// browser's node records (browser/node_info.h) use these same enumerations.
#pragma once

namespace ruko {

// A tree node's level.
enum NodeLevel : int {
    kLevelRoot = 0,
    kLevelFolder = 1,
    kLevelOwner = 2,
    kLevelObject = 3,     // an object, or a saved query under the saved-query folder
    kLevelSqlFolder = 4,  // the saved-query folder
};

// A tree node's kind; folders, owners and objects carry the kind of their folder.
enum NodeKind : int {
    kKindRoot = 2,
    kKindTable = 4,
    kKindView = 5,
    kKindIndex = 6,
    kKindSeq = 7,
    kKindLock = 8,
    kKindSql = 9,
    kKindConstraint = 11,
    kKindObject = 12,
};

struct Selection {
    // The tree has a selected node; the fields up to `expanded` describe it.
    bool hasNode = false;
    int level = 0;
    int kind = 0;
    bool invalid = false;      // a saved query whose test parse failed
    bool hasChildren = false;  // the node's item has children (loaded)
    bool expanded = false;     // the node's item is expanded
    // The list holds at least one marked column.
    bool markedColumn = false;
    // The list's rows: their count, the first selected row (-1 when none) and its image.
    int listRowCount = 0;
    int listRow = -1;
    int listImage = -1;
    // Whether what the first selected row stands for is a saved query whose test parse
    // failed: the child the row names, else the selected node itself.
    bool listTargetInvalid = false;
};

}  // namespace ruko
