// The context menus' entries and their display.
#include "browser/ui/context_menu.h"

#include <QMenu>

#include "app/services/control_id.h"
#include "browser/ui/command_ids.h"
#include "browser/ui/command_router.h"

namespace browser {

namespace {

constexpr MenuEntry kTreeMenu[] = {
    {ID_CONNECT, "接続"},
    {0, nullptr},
    {ID_TREE_OPEN, "開く(+)"},
    {ID_TREE_CLOSE, "閉じる(-)"},
    {0, nullptr},
    {ID_EDIT_COPY, "項目名をコピー(&C)\tCtrl+C"},
    {0, nullptr},
    {ID_CSV_LOAD, "ＣＳＶロード(&L)..."},
    {ID_CSV_SAVE, "ＣＳＶ保存(&S)"},
    {ID_SHOW, "表示"},
    {ID_SHOW_WHERE, "表示(条件指定)"},
    {ID_EDIT_DATA, "編集"},
    {ID_EDIT_DATA_WHERE, "編集(条件指定)"},
    {0, nullptr},
    {ID_SQL_ADD, "ＳＱＬの追加"},
    {ID_SQL_MODIFY, "ＳＱＬの修正"},
    {ID_SQL_IMPORT, "SQLの読み込み"},
    {ID_SQL_EXPORT, "SQLの書き出し"},
    {ID_SQL_DELETE, "ＳＱＬの削除"},
    {0, nullptr},
    {ID_REFRESH, "リフレッシュ\tF5"},
    {ID_ANALYZE, "解析"},
};

constexpr MenuEntry kListMenu[] = {
    {ID_LEVEL_UP, "上の階層へ"},
    {ID_LEVEL_DOWN, "下の階層へ"},
    {0, nullptr},
    {ID_EDIT_COPY, "項目名をコピー(&C)\tCtrl+C"},
    {ID_COPY_COMMENT, "コメントをコピー\tCtrl+D"},
    {0, nullptr},
    {ID_CSV_LOAD, "ＣＳＶロード(&L)..."},
    {ID_CSV_SAVE, "ＣＳＶ保存(&S)"},
    {ID_SHOW, "表示"},
    {ID_SHOW_WHERE, "表示(条件指定)"},
    {ID_EDIT_DATA, "編集"},
    {ID_EDIT_DATA_WHERE, "編集(条件指定)"},
    {0, nullptr},
    {ID_ITEM_TOP, "この項目を一番上に"},
    {ID_ITEM_UP, "この項目を上に(-)"},
    {ID_ITEM_DOWN, "この項目を下に(+)"},
    {ID_ITEM_BOTTOM, "この項目を一番下に"},
    {0, nullptr},
    {ID_SELECT_ALL, "すべて選択\tCtrl+A"},
    {ID_SELECT_NONE, "すべて非選択"},
    {ID_SELECT_INVERT, "選択の反転"},
    {0, nullptr},
    {ID_REFRESH, "リフレッシュ\tF5"},
    {ID_ANALYZE, "解析"},
    {ID_CREATE_DDL, "CREATE文生成"},
};

}  // namespace

std::span<const MenuEntry> treeMenuEntries() { return kTreeMenu; }
std::span<const MenuEntry> listMenuEntries() { return kListMenu; }

void showContextMenu(QWidget* owner, CommandRouter& router, std::span<const MenuEntry> entries,
                     const QPoint& globalPos) {
    QMenu menu(owner);
    for (const MenuEntry& entry : entries) {
        if (entry.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(entry.text));
        ruko::setCommandId(action, entry.id);
        action->setEnabled(router.isCommandEnabled(entry.id));
    }
    QAction* chosen = menu.exec(globalPos);
    if (chosen != nullptr) router.runCommand(ruko::commandId(chosen));
}

}  // namespace browser
