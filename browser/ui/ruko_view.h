// CRukoView: the list pane. Shows, for the node selected in the tree, its children or its
// columns in the layout of the node's level and kind; sorts by a header click, marks columns,
// moves between tree levels, and reorders rows by keyboard and by dragging; its commands
// (ruko_view_commands.cpp) act on the first selected row.
//
// Invariants:
//  - The layout shown (level and kind) changes only on a fill for a node of another level or
//    kind; then, and when the window closes, the layout's column widths are written to the
//    settings store. A width never stored starts at its default scaled to the font.
//  - The header shows the direction of the last sort.
//  - The sort state is one value for the program's run, shared by every list content.
//  - A row's item data is its position at filling and travels with the row.
#pragma once

#include <QTreeView>
#include <optional>
#include <utility>

#include "browser/list_sort.h"
#include "browser/ui/browser_connection.h"
#include "browser/ui/list_model.h"
#include "browser/ui/pane_services.h"
#include "core/commands/command_router.h"
#include "core/commands/selection.h"

namespace browser {

class CLeftView;
struct NodeInfo;

class CRukoView final : public QTreeView, public ruko::CommandTarget {
    Q_OBJECT

  public:
    CRukoView(const BrowserConnection& connection, const PaneServices& services, QWidget* parent = nullptr);

    // Connects the list to the tree whose selected node it shows.
    void setTree(CLeftView* tree);
    void setRouter(ruko::CommandRouter* router) { router_ = router; }

    // Empties and fills the list for the tree's selected node; the first row ends selected.
    void Fill();

    ObjectListModel& listModel() { return model_; }
    // The first selected row (lowest index), or -1.
    int firstSelectedRow() const;
    // The item data of the first selected row; 0 when none is selected.
    int firstSelectedItemData() const;
    // Opens a grid as the list's show or edit command `id` does.
    void openGridFor(int id);
    bool hasMarkedColumn() const;
    static SortState& sortState();

    // Header click on column `column`.
    void sortByHeader(int column);
    // Mark toggle or down a level for row `row` (a double-click there).
    void activateRow(int row);
    // Enter: mark toggle and down a level for the first selected row.
    void enterPressed();
    // Down a level for the first selected row without touching marks (command 32790).
    void levelDown();
    // "+" and "-": move the first selected row one place down or up.
    void moveSelected(int step);
    // Drops the first selected row just after row `target` (the drag's release).
    void dropOn(int target);

    // What the enabling rules read: the tree's selection and the list's first selected row.
    ruko::Selection selection() const;
    // Writes the widths of the columns shown under the keys of the list's layout.
    void saveColumnWidths();
    // A default column width measured for a 9-point Windows font, scaled to the font in use.
    int scaledDefaultWidth(int width) const;

    bool handlesCommand(int id) const override;
    bool isCommandEnabled(int id) const override;
    void runCommand(int id) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void applyLayout(int level, int kind);
    void fillRows(const NodeInfo& node);
    void selectRow(int row);
    void lookUpChild(int row);
    bool treeKindIsTableOrView() const;
    void openMenu(const QPoint& globalPos);
    // The CREATE dialog for the selected rows of the owner's object list, in list order.
    void openCreateDialog();
    // The list commands (ruko_view_commands.cpp).
    void moveToEnd(bool top);
    void selectAll();
    void setAllImages(const std::vector<int>& images);
    void copyCell(int column);
    void analyzeRow();

    BrowserConnection connection_;
    PaneServices services_;
    CLeftView* tree_ = nullptr;
    ruko::CommandRouter* router_ = nullptr;
    ObjectListModel model_;
    std::optional<std::pair<int, int>> layout_;
    bool dragFlag_ = false;
};

}  // namespace browser
