// The enabling rules of the commands, as plain functions of what is selected.
//
// Each pane's rule answers for the commands that the pane handles (CommandPane in the command
// table) and the window's rule for the rest; a command that a rule does not know is disabled.
// The window routes a command to the active pane when that pane handles it, else to itself,
// and reads the same rule for the menus, the toolbar and the context menus.
#pragma once

#include "core/commands/selection.h"

namespace ruko {

bool treeCommandEnabled(int id, const Selection& selection);
bool listCommandEnabled(int id, const Selection& selection);
bool windowCommandEnabled(int id, const Selection& selection);
// The tree commands that the list handles too (listToo in the command table), as the list
// enables them: for the tree node, or for the child its first selected item stands for.
bool listGridCommandEnabled(int id, const Selection& selection);
// The grid window's commands (menu 182, its keys); `editMode`: the grid edits its table.
bool gridCommandEnabled(int id, bool editMode);

// A selected object that can be shown in a grid: a table, a view, or a saved query whose
// test parse succeeded.
bool isShowable(const Selection& selection);

}  // namespace ruko
