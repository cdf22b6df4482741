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
// The grid window's commands (menu 182, its keys); `editMode`: the grid edits its table.
bool gridCommandEnabled(int id, bool editMode);

// A selected object that can be shown in a grid: a table, a view, or a saved query whose
// test parse succeeded.
bool isShowable(const Selection& selection);

// The list column that "コメントをコピー" copies for a tree node of this level and kind; -1
// where the list has no comment column to copy.
int listCommentColumn(int level, int kind);
// Commands that the list handles while it is the active pane: its own and the tree's
// commands that also act on a list row (copy, ANALYZE, show and edit).
bool listHandlesCommand(int id);

}  // namespace ruko
