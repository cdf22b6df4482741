// Building the panes' context menus (158 "TreeMenu", 160 "ListMenu") over the main window's
// command routing: each entry carries its command ID, is enabled by the router's rule when the
// menu opens, and runs through the router when chosen.
#pragma once

#include <QPoint>
#include <span>

class QWidget;

namespace browser {

class CommandRouter;

struct MenuEntry {
    int id;            // 0: a separator
    const char* text;  // "\t" separates the shortcut shown beside the text
};

std::span<const MenuEntry> treeMenuEntries();
std::span<const MenuEntry> listMenuEntries();

// Shows the menu at `globalPos` and runs the chosen command.
void showContextMenu(QWidget* owner, CommandRouter& router, std::span<const MenuEntry> entries,
                     const QPoint& globalPos);

}  // namespace browser
