// The menu, accelerator, toolbar and context-menu layouts: see the header.
#include "core/commands/command_menus.h"

#include <array>

#include "core/commands/command_ids.h"

namespace ruko {

namespace {

// Holds the fixed order of commands in the window's menus, toolbar, accelerator list and context
// menus. Each layout is an array of command IDs with kSeparator between groups, and the functions
// at the end hand them out as spans. A span copies nothing, so callers read these static arrays
// directly and may keep the span for the whole run. The same ID can stand in several layouts,
// since text and handler are found by ID elsewhere.
constexpr int kFileMenu[] = {
    ID_CONNECT, ID_CSV_LOAD, ID_CSV_SAVE, kSeparator, ID_FILE_MRU_FILE1, kSeparator, ID_APP_EXIT,
};
constexpr int kEditMenu[] = {ID_EDIT_UNDO, kSeparator, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE};
constexpr int kViewMenu[] = {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR};
constexpr int kHelpMenu[] = {ID_OPTIONS, kSeparator, ID_APP_ABOUT};

// Each entry's span points at one of the arrays above, so those arrays must keep static storage.
const MenuLayout kWindowMenus[] = {
    {"ﾌｧｲﾙ(&F)", kFileMenu},
    {"編集(&E)", kEditMenu},
    {"表示(&V)", kViewMenu},
    {"ﾍﾙﾌﾟ(&H)", kHelpMenu},
};

constexpr int kAccelerators[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_NEXT_PANE, ID_PREV_PANE};

constexpr int kToolbar[] = {
    ID_CONNECT,    kSeparator,     ID_CSV_LOAD,      ID_CSV_SAVE,  kSeparator,     ID_SHOW,
    kSeparator,    ID_ITEM_TOP,    ID_ITEM_UP,       ID_ITEM_DOWN, ID_ITEM_BOTTOM, kSeparator,
    ID_SELECT_ALL, ID_SELECT_NONE, ID_SELECT_INVERT, kSeparator,   ID_REFRESH,     ID_ANALYZE,
};
// Separators take slots too: 13 commands and 5 separators make 18.
static_assert(std::size(kToolbar) == 18);

constexpr int kTreeMenu[] = {
    ID_CONNECT,         kSeparator,  ID_TREE_OPEN, ID_TREE_CLOSE, kSeparator,    ID_EDIT_COPY,
    kSeparator,         ID_CSV_LOAD, ID_CSV_SAVE,  ID_SHOW,       ID_SHOW_WHERE, ID_EDIT_DATA,
    ID_EDIT_DATA_WHERE, kSeparator,  ID_SQL_ADD,   ID_SQL_MODIFY, ID_SQL_IMPORT, ID_SQL_EXPORT,
    ID_SQL_DELETE,      kSeparator,  ID_REFRESH,   ID_ANALYZE,
};

// Show, edit, copy and ANALYZE appear here as well as in the tree's menu. Their table rows name
// the tree as pane, and listHandlesCommand lets the list take them.
constexpr int kListMenu[] = {
    ID_LEVEL_UP,      ID_LEVEL_DOWN,      kSeparator,  ID_EDIT_COPY,  ID_COPY_COMMENT,
    kSeparator,       ID_CSV_LOAD,        ID_CSV_SAVE, ID_SHOW,       ID_SHOW_WHERE,
    ID_EDIT_DATA,     ID_EDIT_DATA_WHERE, kSeparator,  ID_ITEM_TOP,   ID_ITEM_UP,
    ID_ITEM_DOWN,     ID_ITEM_BOTTOM,     kSeparator,  ID_SELECT_ALL, ID_SELECT_NONE,
    ID_SELECT_INVERT, kSeparator,         ID_REFRESH,  ID_ANALYZE,    ID_CREATE_DDL,
};

constexpr int kGridMenu[] = {
    ID_EDIT_CUT, ID_EDIT_COPY,   ID_EDIT_PASTE, ID_EDIT_SELECT_ALL,
    kSeparator,  ID_GRID_DELETE, kSeparator,    ID_REFRESH,
};

}  // namespace

std::span<const MenuLayout> windowMenus() { return kWindowMenus; }
std::span<const int> acceleratorCommands() { return kAccelerators; }
std::span<const int> toolbarCommands() { return kToolbar; }
std::span<const int> treeMenuCommands() { return kTreeMenu; }
std::span<const int> listMenuCommands() { return kListMenu; }
std::span<const int> gridMenuCommands() { return kGridMenu; }

}  // namespace ruko
