// The rows of the command table: see the header.
#include "core/commands/command_table.h"

#include "core/commands/command_ids.h"

namespace ruko {

namespace {

// Holds one constant row per command and finds rows by ID. A row sets just the fields that differ
// from the defaults of CommandDef, so a row without a pane belongs to the main window, and one
// without an icon, prompt or shortcut has null there. findCommand is the lookup, and commandPane
// builds on it to answer who handles a command. The rows never change at run time, so the spans
// and pointers handed out stay valid for the whole run and must not be freed.
constexpr CommandPane kTree = CommandPane::Tree;
constexpr CommandPane kList = CommandPane::List;
// These short names keep the rows below readable. Designated initializers must follow the order in
// which CommandDef declares its fields, so pane comes last in a row, and a field added to the
// struct has to be set at its matching place.
constexpr CommandPane kGrid = CommandPane::Grid;

// clang-format off
constexpr CommandDef kCommands[] = {
    // Menu "ﾌｧｲﾙ(&F)".
    {.id = ID_CONNECT, .text = "接続(&N)", .contextText = "接続", .prompt = "接続します", .tip = "接続",
     .icon = "tool_connect"},
    {.id = ID_CSV_LOAD, .text = "ＣＳＶロード(&L)...", .prompt = "CSVファイルをロードします", .tip = "ロード",
     .icon = "tool_csv_load"},
    {.id = ID_CSV_SAVE, .text = "ＣＳＶ保存(&S)", .prompt = "CSVファイルに保存します", .tip = "セーブ",
     .icon = "tool_csv_save"},
    {.id = ID_FILE_MRU_FILE1, .text = "最近使ったﾌｧｲﾙ"},
    {.id = ID_APP_EXIT, .text = "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"},
    // Menu "編集(&E)".
    {.id = ID_EDIT_UNDO, .text = "元に戻す(&U)\tCtrl+Z", .shortcuts = "Ctrl+Z; Alt+Backspace"},
    {.id = ID_EDIT_CUT, .text = "切り取り(&T)\tCtrl+X", .gridText = "切り取り\tCtrl+X", .shortcuts = "Ctrl+X; Shift+Del"},
    {.id = ID_EDIT_COPY, .text = "ｺﾋﾟｰ(&C)\tCtrl+C", .contextText = "項目名をコピー(&C)\tCtrl+C",
     .gridText = "コピー\tCtrl+C",
     .prompt = "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存", .tip = "ｺﾋﾟｰ", .shortcuts = "Ctrl+C; Ctrl+Ins",
     .pane = kTree},
    {.id = ID_EDIT_PASTE, .text = "貼り付け(&P)\tCtrl+V", .gridText = "貼り付け\tCtrl+V", .shortcuts = "Ctrl+V; Shift+Ins"},
    // Menu "表示(&V)".
    {.id = ID_VIEW_TOOLBAR, .text = "ﾂｰﾙ ﾊﾞｰ(&T)", .checkable = true},
    {.id = ID_VIEW_STATUS_BAR, .text = "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", .checkable = true},
    // Menu "ﾍﾙﾌﾟ(&H)".
    {.id = ID_OPTIONS, .text = "ｵﾌﾟｼｮﾝ設定", .prompt = "オプションを設定します"},
    {.id = ID_APP_ABOUT, .text = "Ruko のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    // Reached by accelerators only.
    {.id = ID_FILE_NEW, .text = "新規作成", .shortcuts = "Ctrl+N"},
    {.id = ID_FILE_OPEN, .text = "開く", .shortcuts = "Ctrl+O"},
    {.id = ID_FILE_SAVE, .text = "上書き保存", .shortcuts = "Ctrl+S"},
    {.id = ID_NEXT_PANE, .text = "次のペイン", .shortcuts = "F6"},
    {.id = ID_PREV_PANE, .text = "前のペイン", .shortcuts = "Shift+F6"},
    // The panes' context menus and the toolbar.
    {.id = ID_TREE_OPEN, .text = "開く(+)", .pane = kTree},
    {.id = ID_TREE_CLOSE, .text = "閉じる(-)", .pane = kTree},
    {.id = ID_LEVEL_UP, .text = "上の階層へ", .prompt = "１つ上の階層に戻ります", .pane = kList},
    {.id = ID_LEVEL_DOWN, .text = "下の階層へ", .prompt = "１つ下の階層に進みます", .pane = kList},
    {.id = ID_COPY_COMMENT, .text = "コメントをコピー\tCtrl+D", .prompt = "コメントをｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存",
     .tip = "COMMENTｺﾋﾟｰ", .pane = kList},
    {.id = ID_SHOW, .text = "表示", .prompt = "内容を表示します", .tip = "表示", .icon = "tool_show", .pane = kTree},
    {.id = ID_SHOW_WHERE, .text = "表示(条件指定)", .prompt = "条件を指定して内容を表示します",
     .tip = "表示(条件指定)", .pane = kTree},
    {.id = ID_EDIT_DATA, .text = "編集", .prompt = "内容を編集します", .tip = "編集", .pane = kTree},
    {.id = ID_EDIT_DATA_WHERE, .text = "編集(条件指定)", .prompt = "条件を指定して内容を編集します",
     .tip = "編集(条件指定)", .pane = kTree},
    {.id = ID_SQL_ADD, .text = "ＳＱＬの追加", .pane = kTree},
    {.id = ID_SQL_MODIFY, .text = "ＳＱＬの修正", .pane = kTree},
    {.id = ID_SQL_IMPORT, .text = "SQLの読み込み", .prompt = "ＳＱＬ文をファイルから読み込みます"},
    {.id = ID_SQL_EXPORT, .text = "SQLの書き出し", .prompt = "ＳＱＬ文をファイルへ書き出します"},
    {.id = ID_SQL_DELETE, .text = "ＳＱＬの削除", .pane = kTree},
    {.id = ID_ITEM_TOP, .text = "この項目を一番上に", .prompt = "最上位の項目にします", .tip = "一番上",
     .icon = "tool_top", .pane = kList},
    {.id = ID_ITEM_UP, .text = "この項目を上に(-)", .prompt = "１つ上と項目を入れ替えます", .tip = "上",
     .icon = "tool_up", .pane = kList},
    {.id = ID_ITEM_DOWN, .text = "この項目を下に(+)", .prompt = "１つ下と項目を入れ替えます", .tip = "下",
     .icon = "tool_down", .pane = kList},
    {.id = ID_ITEM_BOTTOM, .text = "この項目を一番下に", .prompt = "最下位の項目にします", .tip = "一番下",
     .icon = "tool_bottom", .pane = kList},
    {.id = ID_SELECT_ALL, .text = "すべて選択\tCtrl+A", .prompt = "すべての項目を選択状態にします",
     .tip = "全選択", .icon = "tool_select_all", .pane = kList},
    {.id = ID_SELECT_NONE, .text = "すべて非選択", .prompt = "すべての項目を非選択状態にします",
     .tip = "全クリア", .icon = "tool_select_none", .pane = kList},
    {.id = ID_SELECT_INVERT, .text = "選択の反転", .prompt = "選択状態を反転します", .tip = "全反転",
     .icon = "tool_invert", .pane = kList},
    {.id = ID_REFRESH, .text = "リフレッシュ\tF5", .gridText = "再検索\tF5", .prompt = "最新状態に更新します", .tip = "リロード",
     .icon = "tool_refresh"},
    {.id = ID_ANALYZE, .text = "解析", .prompt = "ANALYZE を実行します", .tip = "解析", .icon = "tool_analyze",
     .pane = kTree},
    // The grid window's context menu only.
    {.id = ID_EDIT_SELECT_ALL, .text = "全て選択\tCtrl+A", .pane = kGrid},
    {.id = ID_GRID_DELETE, .text = "削除\tDEL", .pane = kGrid},
    {.id = ID_CREATE_DDL, .text = "CREATE文生成", .prompt = "CREATE文を生成します", .pane = kList},
};
// clang-format on

}  // namespace

// The span keeps the order of the rows, which is grouped for reading. The order shown to the user
// comes from the layouts in command_menus.cpp, so moving a row here does not move a menu entry.
std::span<const CommandDef> commandTable() { return kCommands; }

// Searches from the top and stops at the first match. If two rows had the same ID, the second
// would never be found, which is why each ID must appear once.
const CommandDef* findCommand(int id) {
    for (const CommandDef& command : kCommands) {
        if (command.id == id) return &command;
    }
    // kSeparator ends here too: it is 0 and no row has that ID, so code that walks a layout has to
    // handle separators before it uses the result.
    return nullptr;
}

// For example, ID_SHOW gives Tree from its row, ID_ITEM_UP gives List, and ID_REFRESH gives Window
// because its row names no pane.
CommandPane commandPane(int id) {
    const CommandDef* command = findCommand(id);
    // An unknown ID also gives Window, where windowCommandEnabled has no case for it and returns
    // false.
    return command != nullptr ? command->pane : CommandPane::Window;
}

}  // namespace ruko
