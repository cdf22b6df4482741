// The command table: every command of the program once, with its texts, its window
// accelerators, its toolbar image and the part of the window that handles it.
//
// The window's menus, its toolbar and accelerators and the panes' context menus are all built
// from this table (core/commands/command_actions.h) after the layouts of
// core/commands/command_menus.h, so a command's text, prompt and tooltip are written once.
// Invariants (checked by tests/core): each ID appears once; every command that a layout names
// is in the table.
#pragma once

#include <span>

namespace ruko {

// Who handles a command: the main window itself, the tree or list pane when it has the focus,
// or only a grid window. The list also handles the tree's commands that act on a list row
// (listHandlesCommand in core/commands/command_rules.h).
enum class CommandPane { Window, Tree, List, Grid };

struct CommandDef {
    int id = 0;
    // The text of the window's menus (or of the only menu that shows the command); a "\t"
    // comes before the shortcut shown beside it.
    const char* text = nullptr;
    // The text of the panes' context menus when it differs from `text`; null: the same.
    const char* contextText = nullptr;
    // The text of the grid window's context menu (menu 182) when it differs from `text`.
    const char* gridText = nullptr;
    // The status-bar prompt and the tooltip; null: none.
    const char* prompt = nullptr;
    const char* tip = nullptr;
    // The window's accelerators, in QKeySequence's portable text separated by "; "
    // ("Ctrl+Z; Alt+Backspace"); null: none. The keys that the panes handle themselves (F5,
    // Ctrl+A, Ctrl+D) are not accelerators and show only in `text`.
    const char* shortcuts = nullptr;
    // The toolbar image's base name under ":/res/" ("tool_connect"); null: none.
    const char* icon = nullptr;
    // A toggle, starting checked.
    bool checkable = false;
    CommandPane pane = CommandPane::Window;
};

std::span<const CommandDef> commandTable();
// The command's row; null for an ID that is not in the table.
const CommandDef* findCommand(int id);
// The pane that handles `id` (the window for an ID outside the table).
CommandPane commandPane(int id);

}  // namespace ruko
