// Command IDs of the main window, the tree and the list, with their status-bar prompts and
// tooltips from the string table ("prompt\ntooltip": the text of the command's string).
//
// Every QAction of the program carries one of these numbers as its command ID
// (core/services/control_id.h); the enabling rules and handlers are keyed by them.
#pragma once

namespace ruko {

enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_MRU_FILE1 = 57616,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,

    ID_CONNECT = 32777,
    ID_CSV_LOAD = 32778,
    ID_CSV_SAVE = 32779,
    ID_REFRESH = 32783,
    ID_TREE_OPEN = 32784,
    ID_TREE_CLOSE = 32785,
    ID_ANALYZE = 32786,
    ID_LEVEL_UP = 32789,
    ID_LEVEL_DOWN = 32790,
    ID_ITEM_TOP = 32791,
    ID_ITEM_UP = 32792,
    ID_ITEM_DOWN = 32793,
    ID_ITEM_BOTTOM = 32794,
    ID_SELECT_ALL = 32796,
    ID_SELECT_NONE = 32797,
    ID_SELECT_INVERT = 32798,
    ID_SHOW = 32799,
    ID_EDIT_DATA = 32810,
    ID_GRID_DELETE = 32814,
    ID_SQL_DELETE = 32816,
    ID_SQL_ADD = 32817,
    ID_SQL_MODIFY = 32818,
    ID_SQL_IMPORT = 32819,
    ID_SQL_EXPORT = 32820,
    ID_CREATE_DDL = 32821,
    ID_OPTIONS = 32822,
    ID_EDIT_DATA_WHERE = 32823,
    ID_SHOW_WHERE = 32824,
    ID_COPY_COMMENT = 32826,
};

}  // namespace ruko
