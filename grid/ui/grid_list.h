// CGridList: the grid window's list control (control 1060): a table view over the grid's
// model with grid lines, whole-row selection of several rows, "CNT" first.
//
// A click on a column header sorts the rows by it (under the wait cursor); F5, Ctrl+A, Ctrl+C,
// Ctrl+X, Ctrl+V, Delete and the right mouse button are passed to the owner's command routing (the context
// menu 182, its first popup in edit mode, its second in view mode, which greys what edits).
#pragma once

#include <QTableView>
#include <functional>

#include "core/commands/command_router.h"

namespace grid {

class GridModel;

class CGridList final : public QTableView {
    Q_OBJECT

  public:
    static constexpr int kControlId = 1060;
    static constexpr int kMenuId = 182;

    CGridList(GridModel& model, ruko::CommandRouter& router, QWidget* parent = nullptr);

    // Sets the columns' widths from the model's columns.
    void applyColumnWidths();
    // What Enter does (the owner enters the selected row).
    void setEnterHandler(std::function<void()> onEnter) { onEnter_ = std::move(onEnter); }
    // How many rows one page of the list shows.
    int pageRows() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    GridModel& model_;
    ruko::CommandRouter& router_;
    std::function<void()> onEnter_;
};

}  // namespace grid
