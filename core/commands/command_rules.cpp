// The enabling rules: see the header.
#include "core/commands/command_rules.h"

#include "core/commands/command_ids.h"
#include "core/commands/command_table.h"

namespace ruko {

// Decides from a plain Selection, or for the grid from its edit flag, whether a command is
// enabled, without touching a widget. The rules switch on the command ID and return false for an
// ID they do not list, so a new command stays disabled until the rule of the pane that handles it
// gets a case. listHandlesCommand tells whether the list takes a command. Level is tested beside
// kind because folders and owners carry the same kind as their objects.
bool isShowable(const Selection& s) {
    return s.hasNode && s.level == kLevelObject && !s.invalid &&
           (s.kind == kKindTable || s.kind == kKindView || s.kind == kKindSql);
}

bool treeCommandEnabled(int id, const Selection& s) {
    // Copy is answered before the node test, so it stays enabled with nothing selected.
    if (id == ID_EDIT_COPY) return true;
    if (!s.hasNode) return false;
    const bool tableOrView = s.kind == kKindTable || s.kind == kKindView;
    switch (id) {
        case ID_TREE_OPEN:
            return s.hasChildren && !s.expanded;
        case ID_TREE_CLOSE:
            return s.expanded;
        case ID_SHOW:
            return isShowable(s);
        case ID_SHOW_WHERE:
            // Narrower than isShowable: a saved query can be shown, but not with a condition.
            return s.level == kLevelObject && !s.invalid && tableOrView;
        case ID_EDIT_DATA:
        case ID_EDIT_DATA_WHERE:
            return s.level == kLevelObject && s.kind == kKindTable;
        case ID_ANALYZE:
            return (s.level == kLevelOwner || s.level == kLevelObject) &&
                   (s.kind == kKindTable || s.kind == kKindIndex);
        case ID_SQL_DELETE:
        case ID_SQL_MODIFY:
            // The invalid flag is not tested, so a saved query whose test parse failed can still
            // be corrected or removed.
            return s.level == kLevelObject && s.kind == kKindSql;
        case ID_SQL_ADD:
            return !s.invalid && tableOrView && s.markedColumn;
        default:
            return false;
    }
}

// The column depends on both level and kind: a view at owner level gives 1, while a view at object
// level gives -1, which disables ID_COPY_COMMENT there.
int listCommentColumn(int level, int kind) {
    if (level == kLevelOwner && kind == kKindTable) return 5;
    if (level == kLevelObject && kind == kKindTable) return 7;
    if (level == kLevelOwner && kind == kKindView) return 1;
    if (level == kLevelObject && kind == kKindIndex) return 6;
    if (level == kLevelOwner && kind == kKindConstraint) return 3;
    return -1;
}

// The listed cases belong to the tree in the command table, so commandPane alone would refuse
// them. An ID accepted here also needs a case in listCommandEnabled, or it stays disabled.
bool listHandlesCommand(int id) {
    switch (id) {
        case ID_EDIT_COPY:
        case ID_ANALYZE:
        case ID_SHOW:
        case ID_SHOW_WHERE:
        case ID_EDIT_DATA:
        case ID_EDIT_DATA_WHERE:
            return true;
        default:
            return commandPane(id) == CommandPane::List;
    }
}

bool listCommandEnabled(int id, const Selection& s) {
    if (id == ID_EDIT_COPY) return true;
    if (!s.hasNode) return false;
    const bool tableOrView = s.kind == kKindTable || s.kind == kKindView;
    // A column row of a table, view or saved query: it takes a mark.
    const bool markable = s.listRow >= 0 && (s.listImage == 0 || s.listImage == 1);
    switch (id) {
        case ID_LEVEL_UP:
            return s.level != kLevelRoot;
        case ID_LEVEL_DOWN:
            // Levels are not ordered by depth: kLevelSqlFolder is 4, above kLevelObject at 3.
            // Testing for inequality keeps the saved-query folder enabled, which a "less than"
            // test would not.
            return s.level != kLevelObject;
        case ID_ITEM_TOP:
        case ID_ITEM_UP:
            return markable && s.listRow > 0;
        case ID_ITEM_DOWN:
        case ID_ITEM_BOTTOM:
            // With 5 rows, row 4 fails 4 < 4 and cannot move down, just as row 0 cannot move up. A
            // single row can do neither.
            return markable && s.listRow < s.listRowCount - 1;
        case ID_SELECT_ALL:
            // The second alternative needs no selected row, unlike the first, where markable
            // requires one.
            return (tableOrView && markable) || (s.level == kLevelOwner && s.kind == kKindObject);
        case ID_SELECT_NONE:
        case ID_SELECT_INVERT:
            return tableOrView && markable;
        case ID_COPY_COMMENT:
            return listCommentColumn(s.level, s.kind) >= 0;
        case ID_ANALYZE:
            // One level higher than in the tree's rule, because a list row stands for a child of
            // the selected node.
            return (s.level == kLevelFolder || s.level == kLevelOwner) &&
                   (s.kind == kKindTable || s.kind == kKindIndex);
        case ID_SHOW:
            if (s.invalid) return false;
            // In the saved-query folder the row picks the query, so the row's own parse result
            // counts, not the node's.
            if (s.level == kLevelSqlFolder) return s.listRow >= 0 && !s.listTargetInvalid;
            return (s.level == kLevelOwner || s.level == kLevelObject) && (tableOrView || s.kind == kKindSql);
        case ID_SHOW_WHERE:
        case ID_EDIT_DATA_WHERE:
            return s.level == kLevelObject && s.kind == kKindTable;
        case ID_EDIT_DATA:
            return (s.level == kLevelOwner || s.level == kLevelObject) && s.kind == kKindTable;
        case ID_CREATE_DDL:
            // The CREATE script works on the objects of one owner, as the list shows them.
            return s.level == kLevelOwner && s.kind == kKindObject;
        default:
            return false;
    }
}

// The first group ignores the selection, so these commands work before any node exists.
bool windowCommandEnabled(int id, const Selection& s) {
    switch (id) {
        case ID_CONNECT:
        case ID_SQL_IMPORT:
        case ID_OPTIONS:
        case ID_APP_EXIT:
        case ID_APP_ABOUT:
        case ID_VIEW_TOOLBAR:
        case ID_VIEW_STATUS_BAR:
        case ID_NEXT_PANE:
        case ID_PREV_PANE:
            return true;
        case ID_CSV_LOAD:
            return s.hasNode && s.level == kLevelObject && s.kind == kKindTable && s.markedColumn;
        // Only a table's, a view's or a saved query's column list says what to write.
        case ID_CSV_SAVE:
            return isShowable(s) && s.markedColumn;
        case ID_REFRESH:
            // Needs a node below the root; a default Selection fails on hasNode already.
            return s.hasNode && s.level != kLevelRoot;
        case ID_SQL_EXPORT:
            return s.hasNode && s.level == kLevelObject && s.kind == kKindSql;
        default:
            return false;
    }
}

// Takes no Selection, so the grid's commands do not depend on what the tree or list has selected.
bool gridCommandEnabled(int id, bool editMode) {
    switch (id) {
        case ID_REFRESH:
        case ID_EDIT_SELECT_ALL:
        case ID_EDIT_COPY:
            return true;
        // Cut, paste and delete change rows: only a grid that edits its table.
        case ID_EDIT_CUT:
        case ID_EDIT_PASTE:
        case ID_GRID_DELETE:
            return editMode;
        default:
            return false;
    }
}

}  // namespace ruko
