// The command table and the layouts built from it: every ID once, every laid-out command in
// the table, texts where the menus need them, and the actions and context menus made from it.
#include "core/commands/command_table.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <set>
#include <vector>

#include "core/commands/command_actions.h"
#include "core/commands/command_ids.h"
#include "core/commands/command_menus.h"
#include "core/commands/command_router.h"
#include "core/services/control_id.h"
#include "tests/app/qt_test_app.h"

namespace ruko {
namespace {

// The command table is checked against the layouts that place its commands in menus, the toolbar
// and the accelerators, and then against the Qt actions built from it. The layouts are gathered
// under names so that one loop can test them all and say which one failed. findCommand links the
// two sides: an ID in a layout leads to the row that holds its texts, icon and shortcuts. The last
// test opens a real context menu, drives it from a timer and reads from a recording router what
// was run.
struct NamedLayout {
    const char* name;
    // A view and not a copy, so the commands behind it must outlive the entry.
    std::span<const int> commands;
};

// A menu added to windowMenus() is picked up by the loop. A new layout of another sort has to be
// added here by hand, or the layout test won't see it.
std::vector<NamedLayout> everyLayout() {
    std::vector<NamedLayout> layouts;
    for (const MenuLayout& menu : windowMenus()) layouts.push_back({menu.title, menu.commands});
    layouts.push_back({"accelerators", acceleratorCommands()});
    layouts.push_back({"toolbar", toolbarCommands()});
    layouts.push_back({"TreeMenu", treeMenuCommands()});
    layouts.push_back({"ListMenu", listMenuCommands()});
    layouts.push_back({"GridMenu", gridMenuCommands()});
    return layouts;
}

TEST(CommandTableTest, EveryIdOnceWithAText) {
    std::set<int> seen;
    for (const CommandDef& command : commandTable()) {
        EXPECT_NE(command.id, kSeparator);
        EXPECT_TRUE(seen.insert(command.id).second) << "ID " << command.id << " twice";
        // Stops the test on null, because the next line builds a string_view from the pointer and
        // that is undefined for null.
        ASSERT_NE(command.text, nullptr) << command.id;
        EXPECT_NE(std::string_view(command.text), "") << command.id;
        // A context text is there only to differ from the window's.
        if (command.contextText != nullptr) {
            // Compares the characters. Comparing the pointers would pass for two equal texts
            // stored at different addresses.
            EXPECT_STRNE(command.contextText, command.text) << command.id;
        }
        // Compares addresses, so findCommand must return this very row of the table and not a
        // copy.
        EXPECT_EQ(findCommand(command.id), &command);
    }
    // Neither the separator nor an unknown ID has a row, and both give null rather than some
    // default command.
    EXPECT_EQ(findCommand(kSeparator), nullptr);
    EXPECT_EQ(findCommand(12345), nullptr);
}

TEST(CommandTableTest, EveryLaidOutCommandIsInTheTable) {
    for (const NamedLayout& layout : everyLayout()) {
        // Must stop the test on an empty layout, since front() and back() are undefined on an
        // empty span.
        ASSERT_FALSE(layout.commands.empty()) << layout.name;
        EXPECT_NE(layout.commands.front(), kSeparator) << layout.name;
        EXPECT_NE(layout.commands.back(), kSeparator) << layout.name;
        // New for each layout: a command may appear in several layouts but only once in each.
        // Separators are skipped before the insert because they may repeat.
        std::set<int> inLayout;
        for (std::size_t i = 0; i < layout.commands.size(); ++i) {
            const int id = layout.commands[i];
            if (id == kSeparator) {
                EXPECT_NE(layout.commands[i - 1], kSeparator) << layout.name << ": two separators";
                continue;
            }
            EXPECT_NE(findCommand(id), nullptr) << layout.name << ": " << id;
            EXPECT_TRUE(inLayout.insert(id).second) << layout.name << ": " << id << " twice";
        }
    }
}

// The link is checked both ways. The first loop goes from the buttons to their rows and collects
// the IDs; the second goes from the rows with an icon back to that set, so an icon without a
// button fails too.
TEST(CommandTableTest, ToolbarButtonsHaveImagesAndTooltips) {
    // The size counts separators as well as buttons, so adding or removing either means changing
    // this number.
    EXPECT_EQ(toolbarCommands().size(), 18u);
    std::set<int> onToolbar;
    for (const int id : toolbarCommands()) {
        if (id == kSeparator) continue;
        onToolbar.insert(id);
        const CommandDef* command = findCommand(id);
        ASSERT_NE(command, nullptr);
        EXPECT_NE(command->icon, nullptr) << id;
        EXPECT_NE(command->tip, nullptr) << id;
    }
    // An image is only for a toolbar button.
    for (const CommandDef& command : commandTable()) {
        if (command.icon != nullptr) {
            EXPECT_TRUE(onToolbar.count(command.id)) << command.id;
        }
    }
}

TEST(CommandTableTest, AcceleratorsAreOnlyOnCommandsTheWindowHolds) {
    std::set<int> inWindow;
    // Separators land in the set too, which does no harm because no row of the table has that ID.
    for (const MenuLayout& menu : windowMenus()) inWindow.insert(menu.commands.begin(), menu.commands.end());
    // The range is built from two calls, which works only while both return views of the same
    // array.
    inWindow.insert(acceleratorCommands().begin(), acceleratorCommands().end());
    for (const CommandDef& command : commandTable()) {
        if (command.shortcuts == nullptr) continue;
        EXPECT_TRUE(inWindow.count(command.id)) << command.id;
        // One string can hold several alternatives, which Qt splits at the semicolons.
        const QList<QKeySequence> keys = QKeySequence::listFromString(QString::fromLatin1(command.shortcuts));
        ASSERT_FALSE(keys.isEmpty()) << command.shortcuts;
        // A count of 1 means a single key press with its modifiers. A sequence such as "Ctrl+K,
        // Ctrl+C" would count 2.
        for (const QKeySequence& key : keys) EXPECT_EQ(key.count(), 1) << command.shortcuts;
    }
    // Which pane handles a command: the window for what is not in the table.
    EXPECT_EQ(commandPane(ID_SHOW), CommandPane::Tree);
    EXPECT_EQ(commandPane(ID_LEVEL_UP), CommandPane::List);
    EXPECT_EQ(commandPane(ID_CSV_SAVE), CommandPane::Window);
    EXPECT_EQ(commandPane(12345), CommandPane::Window);
    EXPECT_EQ(commandPane(ID_GRID_DELETE), CommandPane::Grid);
}

// The grid's own text wins and the general text is the fallback. In a menu, what follows the tab
// is shown in the shortcut column. The vectors are compared element by element, so the order of
// the menu is tested as well.
TEST(CommandTableTest, TheGridMenuTexts) {
    std::vector<std::string> texts;
    for (const int id : gridMenuCommands()) {
        if (id == kSeparator) continue;
        const CommandDef& c = *findCommand(id);
        texts.push_back(c.gridText != nullptr ? c.gridText : c.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"切り取り\tCtrl+X", "コピー\tCtrl+C", "貼り付け\tCtrl+V",
                                               "全て選択\tCtrl+A", "削除\tDEL", "再検索\tF5"}));
}

TEST(CommandActionsTest, WindowActionsCarryTheRowOfTheTable) {
    // Widgets can be created only once a QApplication exists, so this comes before the owner.
    test::qtApp();
    QWidget owner;
    const CommandDef& copy = *findCommand(ID_EDIT_COPY);
    // The caption keeps the mnemonic "(&C)", while the tooltip checked below is the same word
    // without it.
    EXPECT_EQ(windowCaption(copy), QString::fromUtf8("ｺﾋﾟｰ(&C)"));
    QAction* action = createWindowAction(ID_EDIT_COPY, windowCaption(copy), &owner);
    EXPECT_EQ(commandId(action), int{ID_EDIT_COPY});
    EXPECT_EQ(action->statusTip(), QString::fromUtf8("選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存"));
    EXPECT_EQ(action->toolTip(), QString::fromUtf8("ｺﾋﾟｰ"));
    // The order matters: Qt treats the first key as the primary one, which is what a menu
    // displays.
    EXPECT_EQ(action->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C),
                                                        QKeySequence(Qt::CTRL | Qt::Key_Insert)}));
    EXPECT_TRUE(action->icon().isNull());
    EXPECT_FALSE(action->isCheckable());

    // The call is the same as for copy, so it is the ID that makes this action checkable and
    // checked from the start.
    QAction* toolbar = createWindowAction(ID_VIEW_TOOLBAR, QStringLiteral("t"), &owner);
    EXPECT_TRUE(toolbar->isCheckable());
    EXPECT_TRUE(toolbar->isChecked());
    QAction* cut = createWindowAction(ID_EDIT_CUT, QStringLiteral("c"), &owner);
    // value(1) gives an empty sequence if there is no second key, so a missing one fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(cut->shortcuts().value(1), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
}

// Records what the context menu asks and runs.
class RecordingRouter final : public CommandRouter {
  public:
    // Disables a single command, so the menu has one entry that must show as disabled and refuse
    // to run.
    bool isCommandEnabled(int id) const override { return id != ID_TREE_CLOSE; }
    void runCommand(int id) override { ran.push_back(id); }
    std::vector<int> ran;
};

// The timer has to be set before showContextMenu, which does not return while the menu is open.
// The lambda runs inside that call, fills the captured locals and makes the choices; the checks
// after the call then read the results.
TEST(CommandActionsTest, ContextMenusShowTheContextTextsAndRunThroughTheRouter) {
    test::qtApp();
    QWidget owner;
    RecordingRouter router;
    QStringList texts;
    std::vector<bool> enabled;
    // Looks at the menu once it is open, then chooses "閉じる(-)" (disabled: nothing runs) and
    // then "項目名をコピー(&C)".
    QTimer::singleShot(0, [&] {
        // The menu is created inside showContextMenu, so it is fetched as the popup that is
        // currently active.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            enabled.push_back(a->isEnabled());
        }
        // Entry 3 is the disabled close command. Return on it must leave the menu open, because
        // the next choice is made in the same menu.
        menu->setActiveAction(menu->actions().at(3));
        QTest::keyClick(menu, Qt::Key_Return);
        for (QAction* a : menu->actions()) {
            if (commandId(a) == ID_EDIT_COPY) menu->setActiveAction(a);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    showContextMenu(&owner, router, treeMenuCommands(), QPoint(10, 10));
    // There is one text per layout entry, separators included as "-", so the indexes below are
    // positions in treeMenuCommands(). A wrong size must stop the test before at() is used.
    ASSERT_EQ(texts.size(), static_cast<qsizetype>(treeMenuCommands().size()));
    EXPECT_EQ(texts.at(0), QString::fromUtf8("接続"));
    EXPECT_EQ(texts.at(2), QString::fromUtf8("開く(+)"));
    EXPECT_EQ(texts.at(5), QString::fromUtf8("項目名をコピー(&C)\tCtrl+C"));
    EXPECT_EQ(texts.at(7), QString::fromUtf8("ＣＳＶロード(&L)..."));
    EXPECT_EQ(texts.last(), QString::fromUtf8("解析"));
    EXPECT_FALSE(enabled.at(3));
    EXPECT_TRUE(enabled.at(2));
    // A single ID shows both results: the disabled entry ran nothing, and the copy entry ran once.
    EXPECT_EQ(router.ran, (std::vector<int>{ID_EDIT_COPY}));
}

}  // namespace
}  // namespace ruko
