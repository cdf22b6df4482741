// Window actions and context menus from the command table: see the header.
#include "core/commands/command_actions.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <cassert>

#include "core/commands/command_menus.h"
#include "core/commands/command_router.h"
#include "core/commands/command_table.h"
#include "core/services/control_id.h"

namespace ruko {

// Builds Qt actions and popup menus from rows of the command table. Each action is tagged with its
// command id, and the popup reads that id back from the chosen entry to run it through the router.
// Captions drop the part after a tab: "Open\tCtrl+O" becomes "Open".
QString windowCaption(const CommandDef& command) {
    const QString text = QString::fromUtf8(command.text);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

// The id must be in the table, as the assert alone checks it. The parent owns the new action, and
// null fields leave Qt's defaults.
QAction* createWindowAction(int id, const QString& caption, QObject* parent) {
    const CommandDef* command = findCommand(id);
    assert(command != nullptr && "every window action is a row of the command table");
    auto* action = new QAction(caption, parent);
    setCommandId(action, id);
    if (command->prompt != nullptr) action->setStatusTip(QString::fromUtf8(command->prompt));
    if (command->tip != nullptr) action->setToolTip(QString::fromUtf8(command->tip));
    if (command->shortcuts != nullptr)
        action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(command->shortcuts)));
    if (command->icon != nullptr)
        action->setIcon(QIcon(QStringLiteral(":/res/%1.svg").arg(QLatin1String(command->icon))));
    if (command->checkable) {
        action->setCheckable(true);
        // Set before a caller can connect to the action, so no slot sees this first toggle.
        action->setChecked(true);
    }
    return action;
}

void showContextMenu(QWidget* owner, CommandRouter& router, std::span<const int> commands,
                     const QPoint& globalPos, MenuTexts texts) {
    QMenu menu(owner);
    for (const int id : commands) {
        if (id == kSeparator) {
            menu.addSeparator();
            continue;
        }
        const CommandDef* command = findCommand(id);
        assert(command != nullptr && "every context-menu entry is a row of the command table");
        // A null special text falls back to the general one.
        const char* special = texts == MenuTexts::Grid ? command->gridText : command->contextText;
        const char* text = special != nullptr ? special : command->text;
        QAction* action = menu.addAction(QString::fromUtf8(text));
        setCommandId(action, id);
        // Asked anew at each opening, so the state is current.
        action->setEnabled(router.isCommandEnabled(id));
    }
    // Blocks until the menu closes and gives null when it is dismissed.
    QAction* chosen = menu.exec(globalPos);
    if (chosen != nullptr) router.runCommand(commandId(chosen));
}

}  // namespace ruko
