// The enabling rules as functions of a selection, without a window: one row per case.
#include "core/commands/command_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/commands/command_ids.h"
#include "core/commands/command_table.h"

namespace ruko {
namespace {

// Rows of command, selection and expected answer are run through the enabling rules of the tree,
// the list and the window; the grid's rule takes a command and an edit flag instead. The
// selections come from small builders that take a Selection by value and return a changed copy, so
// calls can be nested and the shared constants stay as they are. The tables go through check,
// which calls the rule it is given and names the row that fails. One further test walks the
// command table to see that the tree, list and window rules refuse commands they don't handle.
Selection node(int level, int kind) {
    Selection s;
    s.hasNode = true;
    s.level = level;
    s.kind = kind;
    return s;
}

// Sets the mark and nothing else, so hasNode stays as it came in. marked(kNothing) is therefore a
// mark without a node, which the CSV save rows use to show that a mark alone is not enough.
Selection marked(Selection s) {
    s.markedColumn = true;
    return s;
}

// Flags the node itself. The validity of the row selected in the list is a separate field, set by
// listChild.
Selection invalid(Selection s) {
    s.invalid = true;
    return s;
}

// Sets both flags because open and close depend on the pair: with children and collapsed, open is
// enabled; with children and expanded, close is. A plain node() leaves hasChildren at its default,
// which the row "open: no children yet" relies on.
Selection withChildren(Selection s, bool expanded) {
    s.hasChildren = true;
    s.expanded = expanded;
    return s;
}

const Selection kNothing{};
const Selection kRoot = node(kLevelRoot, kKindRoot);
const Selection kTableFolder = node(kLevelFolder, kKindTable);
const Selection kTableOwner = node(kLevelOwner, kKindTable);
// Same level as kTableOwner, different kind. The pair shows where a rule looks beyond the level:
// both can be analyzed, but the list enables ID_SHOW only on the table owner.
const Selection kIndexOwner = node(kLevelOwner, kKindIndex);
const Selection kTable = node(kLevelObject, kKindTable);
const Selection kView = node(kLevelObject, kKindView);
const Selection kIndex = node(kLevelObject, kKindIndex);
const Selection kSequence = node(kLevelObject, kKindSeq);
// This folder has a level of its own, not kLevelFolder, while the queries are ordinary
// kLevelObject nodes of kind kKindSql. A rule that tests for kLevelFolder alone does not cover it.
const Selection kSqlFolder = node(kLevelSqlFolder, kKindSql);
const Selection kQuery = node(kLevelObject, kKindSql);

// One row of a table. The rows are braced lists in field order, so moving a field means changing
// every table.
struct Case {
    const char* what;
    int id;
    Selection selection;
    bool enabled;
};

// The rule is a plain function pointer, so one loop serves the three rules that share this
// signature. EXPECT_EQ carries on after a failure, so one run reports every wrong row. The text
// and ID are printed because the reported source line is the same for all rows.
void check(bool (*rule)(int, const Selection&), const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(rule(c.id, c.selection), c.enabled) << c.what << " (" << c.id << ")";
}

// Level and kind both count. ID_SHOW takes a table, a view or a valid saved query, ID_SHOW_WHERE
// drops the saved query, and ID_EDIT_DATA refuses the view too. Validity matters for showing a
// query but not for modifying it, so a broken query can still be repaired.
TEST(CommandRulesTest, TreePane) {
    check(treeCommandEnabled,
          {
              {"copy name, even with nothing selected", ID_EDIT_COPY, kNothing, true},
              {"open: nothing selected", ID_TREE_OPEN, kNothing, false},
              {"open: no children yet", ID_TREE_OPEN, kTableFolder, false},
              {"open: collapsed with children", ID_TREE_OPEN, withChildren(kTableFolder, false), true},
              {"open: already expanded", ID_TREE_OPEN, withChildren(kTableFolder, true), false},
              {"close: expanded", ID_TREE_CLOSE, withChildren(kRoot, true), true},
              {"close: collapsed", ID_TREE_CLOSE, withChildren(kRoot, false), false},
              {"show a table", ID_SHOW, kTable, true},
              {"show a view", ID_SHOW, kView, true},
              {"show a valid saved query", ID_SHOW, kQuery, true},
              {"show an invalid saved query", ID_SHOW, invalid(kQuery), false},
              {"show an index", ID_SHOW, kIndex, false},
              {"show an owner", ID_SHOW, kTableOwner, false},
              {"show with conditions: view", ID_SHOW_WHERE, kView, true},
              {"show with conditions: saved query", ID_SHOW_WHERE, kQuery, false},
              {"edit a table", ID_EDIT_DATA, kTable, true},
              {"edit a view", ID_EDIT_DATA, kView, false},
              {"edit with conditions: table", ID_EDIT_DATA_WHERE, kTable, true},
              {"edit with conditions: owner", ID_EDIT_DATA_WHERE, kTableOwner, false},
              {"analyze a table owner", ID_ANALYZE, kTableOwner, true},
              {"analyze an index owner", ID_ANALYZE, kIndexOwner, true},
              {"analyze an index", ID_ANALYZE, kIndex, true},
              {"analyze a view", ID_ANALYZE, kView, false},
              {"analyze the table folder", ID_ANALYZE, kTableFolder, false},
              {"modify a saved query, even invalid", ID_SQL_MODIFY, invalid(kQuery), true},
              {"delete a saved query", ID_SQL_DELETE, kQuery, true},
              {"delete the saved-query folder", ID_SQL_DELETE, kSqlFolder, false},
              {"add: table with a marked column", ID_SQL_ADD, marked(kTable), true},
              {"add: view with a marked column", ID_SQL_ADD, marked(kView), true},
              {"add: table without marks", ID_SQL_ADD, kTable, false},
              {"add: index with a marked column", ID_SQL_ADD, marked(kIndex), false},
              {"a window command", ID_CSV_SAVE, marked(kTable), false},
          });
}

// Up stops at the root and down stops at an object. ID_CREATE_DDL needs the owner level and
// kKindObject together: the same kind at folder level is refused, and so is kKindTable at owner
// level.
TEST(CommandRulesTest, ListPane) {
    check(listCommandEnabled, {
                                  {"up: nothing selected", ID_LEVEL_UP, kNothing, false},
                                  {"up: the root", ID_LEVEL_UP, kRoot, false},
                                  {"up: a folder", ID_LEVEL_UP, kTableFolder, true},
                                  {"up: an object", ID_LEVEL_UP, kTable, true},
                                  {"down: the root", ID_LEVEL_DOWN, kRoot, true},
                                  {"down: an owner", ID_LEVEL_DOWN, kTableOwner, true},
                                  {"down: an object", ID_LEVEL_DOWN, kTable, false},
                                  {"a tree-only command", ID_SQL_DELETE, kQuery, false},
                                  {"create: an owner's objects", ID_CREATE_DDL, node(kLevelOwner, kKindObject), true},
                                  {"create: the object folder", ID_CREATE_DDL, node(kLevelFolder, kKindObject), false},
                                  {"create: a table owner", ID_CREATE_DDL, kTableOwner, false},
                                  {"create: a table", ID_CREATE_DDL, kTable, false},
                                  {"create: nothing selected", ID_CREATE_DDL, kNothing, false},
                              });
}

TEST(CommandRulesTest, Window) {
    std::vector<Case> cases;
    // These do not depend on the selection, so they are tried with nothing selected, where a rule
    // that wanted a node would say no.
    for (int always : {ID_CONNECT, ID_SQL_IMPORT, ID_OPTIONS, ID_APP_EXIT, ID_APP_ABOUT, ID_VIEW_TOOLBAR,
                       ID_VIEW_STATUS_BAR, ID_NEXT_PANE, ID_PREV_PANE})
        cases.push_back({"always", always, kNothing, true});
    // Tried on a marked table, for which ID_CSV_LOAD is enabled below, so a no here comes from the
    // command and not from a poor selection.
    for (int never : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_MRU_FILE1, ID_EDIT_UNDO, ID_EDIT_CUT,
                      ID_EDIT_PASTE, ID_SHOW, ID_LEVEL_UP})
        cases.push_back({"never the window's", never, marked(kTable), false});
    // Load and save both need a marked column but differ in what may hold it: load refuses a view,
    // while save accepts a view and a valid saved query. A mark does not make up for an invalid
    // query, nor for an owner or an index.
    cases.insert(cases.end(),
                 {
                     {"load into a table with a marked column", ID_CSV_LOAD, marked(kTable), true},
                     {"load: no marked column", ID_CSV_LOAD, kTable, false},
                     {"load into a view", ID_CSV_LOAD, marked(kView), false},
                     {"load: an owner", ID_CSV_LOAD, marked(kTableOwner), false},
                     {"save a view's marked columns", ID_CSV_SAVE, marked(kView), true},
                     {"save a valid saved query", ID_CSV_SAVE, marked(kQuery), true},
                     {"save an invalid saved query", ID_CSV_SAVE, marked(invalid(kQuery)), false},
                     {"save: no marked column", ID_CSV_SAVE, kTable, false},
                     {"save: nothing selected", ID_CSV_SAVE, marked(kNothing), false},
                     {"save: an owner's list with marks", ID_CSV_SAVE, marked(kTableOwner), false},
                     {"save an index's marked columns", ID_CSV_SAVE, marked(kIndex), false},
                     {"refresh the root", ID_REFRESH, kRoot, false},
                     {"refresh a sequence", ID_REFRESH, kSequence, true},
                     {"refresh: nothing selected", ID_REFRESH, kNothing, false},
                     {"export a saved query", ID_SQL_EXPORT, kQuery, true},
                     {"export the saved-query folder", ID_SQL_EXPORT, kSqlFolder, false},
                 });
    check(windowCommandEnabled, cases);
}

// Only refusals are checked. A rule that wrongly refuses its own command passes here and has to be
// caught by the tables in the other tests.
TEST(CommandRulesTest, EachPaneAnswersOnlyForItsCommands) {
    // A selection on which nearly every rule says yes, so a rule that answers for another
    // pane's command shows.
    const Selection rich = withChildren(marked(kTable), false);
    // Rows added to the command table are covered without a change here. A pane's own commands are
    // skipped rather than expected to be enabled, since some are rightly off: the selection is
    // collapsed, so ID_TREE_CLOSE is disabled.
    for (const CommandDef& command : commandTable()) {
        if (command.pane != CommandPane::Tree) {
            EXPECT_FALSE(treeCommandEnabled(command.id, rich)) << command.id;
        }
        // The list also answers for the tree's commands that act on a list row.
        if (!listHandlesCommand(command.id)) {
            EXPECT_FALSE(listCommandEnabled(command.id, rich)) << command.id;
        }
        // A command of the grid belongs to neither the tree nor the window, so both of those rules
        // must refuse it.
        if (command.pane != CommandPane::Window) {
            EXPECT_FALSE(windowCommandEnabled(command.id, rich)) << command.id;
        }
    }
}

// The first list row selected, standing for a child of the node (valid or not).
Selection listChild(Selection s, bool childInvalid) {
    // A count of 1 with row 0 is a list whose single row is selected. Without this call the list
    // fields keep their defaults, which is the case "show the folder without a child".
    s.listRowCount = 1;
    s.listRow = 0;
    s.listTargetInvalid = childInvalid;
    return s;
}

// The list differs from the tree for the same command. An owner can be shown or edited here but
// not in the tree, while the variants with conditions need the table itself and refuse even a
// view. For the saved-query folder the list row decides: a valid child gives yes, an invalid one
// or none gives no.
TEST(CommandRulesTest, ListOpensGrids) {
    check(listCommandEnabled,
          {
              {"show: nothing selected", ID_SHOW, kNothing, false},
              {"show an owner's table", ID_SHOW, kTableOwner, true},
              {"show a table's columns", ID_SHOW, kTable, true},
              {"show a view", ID_SHOW, kView, true},
              {"show a saved query", ID_SHOW, kQuery, true},
              {"show an invalid saved query", ID_SHOW, invalid(kQuery), false},
              {"show an index owner's item", ID_SHOW, kIndexOwner, false},
              {"show a valid query of the folder", ID_SHOW, listChild(kSqlFolder, false), true},
              {"show an invalid query of the folder", ID_SHOW, listChild(kSqlFolder, true), false},
              {"show the folder without a child", ID_SHOW, kSqlFolder, false},
              {"show the table folder", ID_SHOW, kTableFolder, false},
              {"show with conditions: a table", ID_SHOW_WHERE, kTable, true},
              {"show with conditions: an owner", ID_SHOW_WHERE, kTableOwner, false},
              {"show with conditions: a view", ID_SHOW_WHERE, kView, false},
              {"edit an owner's table", ID_EDIT_DATA, kTableOwner, true},
              {"edit a table", ID_EDIT_DATA, kTable, true},
              {"edit a view", ID_EDIT_DATA, kView, false},
              {"edit with conditions: a table", ID_EDIT_DATA_WHERE, kTable, true},
              {"edit with conditions: an owner", ID_EDIT_DATA_WHERE, kTableOwner, false},
          });
}

// Both modes run through the same lines. For cut, paste and delete the expected answer is the flag
// itself: false when edit is false, true when it is true. ID_SHOW stays off in both, as the grid
// does not answer for it.
TEST(CommandRulesTest, GridCommandsByMode) {
    for (const bool edit : {false, true}) {
        EXPECT_TRUE(gridCommandEnabled(ID_REFRESH, edit));
        EXPECT_TRUE(gridCommandEnabled(ID_EDIT_SELECT_ALL, edit));
        EXPECT_TRUE(gridCommandEnabled(ID_EDIT_COPY, edit));
        // Cut, paste and delete change rows: edit mode only.
        for (const int id : {ID_EDIT_CUT, ID_EDIT_PASTE, ID_GRID_DELETE})
            EXPECT_EQ(gridCommandEnabled(id, edit), edit) << id;
        EXPECT_FALSE(gridCommandEnabled(ID_SHOW, edit));
    }
}

}  // namespace
}  // namespace ruko
