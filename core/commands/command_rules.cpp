// The enabling rules: see the header.
#include "core/commands/command_rules.h"

#include "core/commands/command_ids.h"

namespace ruko {

bool isShowable(const Selection& s) {
    return s.hasNode && s.level == kLevelObject && !s.invalid &&
           (s.kind == kKindTable || s.kind == kKindView || s.kind == kKindSql);
}

bool treeCommandEnabled(int id, const Selection& s) {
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
            return s.level == kLevelObject && !s.invalid && tableOrView;
        case ID_EDIT_DATA:
        case ID_EDIT_DATA_WHERE:
            return s.level == kLevelObject && s.kind == kKindTable;
        case ID_ANALYZE:
            return (s.level == kLevelOwner || s.level == kLevelObject) &&
                   (s.kind == kKindTable || s.kind == kKindIndex);
        case ID_SQL_DELETE:
        case ID_SQL_MODIFY:
            return s.level == kLevelObject && s.kind == kKindSql;
        case ID_SQL_ADD:
            return !s.invalid && tableOrView && s.markedColumn;
        default:
            return false;
    }
}

bool listCommandEnabled(int id, const Selection& s) {
    if (!s.hasNode) return false;
    if (id == ID_LEVEL_UP) return s.level != kLevelRoot;
    if (id == ID_LEVEL_DOWN) return s.level != kLevelObject;
    // The CREATE script works on the objects of one owner, as the list shows them.
    if (id == ID_CREATE_DDL) return s.level == kLevelOwner && s.kind == kKindObject;
    return false;
}

bool listGridCommandEnabled(int id, const Selection& s) {
    if (!s.hasNode) return false;
    const bool objectTable = s.level == kLevelObject && s.kind == kKindTable;
    switch (id) {
        case ID_SHOW:
            if (s.invalid) return false;
            if (s.level == kLevelOwner || s.level == kLevelObject)
                return s.kind == kKindTable || s.kind == kKindView || s.kind == kKindSql;
            return s.level == kLevelSqlFolder && s.listChildFound && !s.listChildInvalid;
        case ID_SHOW_WHERE:
        case ID_EDIT_DATA_WHERE:
            return objectTable;
        case ID_EDIT_DATA:
            return (s.level == kLevelOwner || s.level == kLevelObject) && s.kind == kKindTable;
        default:
            return false;
    }
}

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
            return s.hasNode && s.level != kLevelRoot;
        case ID_SQL_EXPORT:
            return s.hasNode && s.level == kLevelObject && s.kind == kKindSql;
        default:
            return false;
    }
}

bool gridCommandEnabled(int id, bool editMode) {
    switch (id) {
        case ID_REFRESH:
        case ID_EDIT_SELECT_ALL:
            return true;
        // Copy, cut, paste and delete come with the grid's editing; until it is there they
        // stay greyed rather than offer a command that does nothing.
        default:
            return false;
    }
}

}  // namespace ruko
