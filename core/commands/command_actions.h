// Turning rows of the command table into Qt actions and context menus.
//
// Every action made here carries its command ID. A window action takes the row's prompt as
// its status tip, its tooltip, accelerators, toolbar image and toggle state; a context-menu
// entry takes only its text (the context text where the row has one) and is enabled by the
// router's rule when the menu opens.
#pragma once

#include <QPoint>
#include <QString>
#include <span>

class QAction;
class QObject;
class QWidget;

namespace ruko {

class CommandRouter;
struct CommandDef;

// The window menus' caption of a command: its text up to the "\t" of the shown shortcut.
QString windowCaption(const CommandDef& command);

// A window action for command `id` (which must be in the table) with text `caption`.
QAction* createWindowAction(int id, const QString& caption, QObject* parent);

// Which texts a context menu shows: the panes' (a row's context text, else its text) or the
// grid window's (a row's grid text, else its text).
enum class MenuTexts { Pane, Grid };

// Shows the context menu of `commands` (a layout of core/commands/command_menus.h) at
// `globalPos` and runs the chosen command through `router`.
void showContextMenu(QWidget* owner, CommandRouter& router, std::span<const int> commands,
                     const QPoint& globalPos, MenuTexts texts = MenuTexts::Pane);

}  // namespace ruko
