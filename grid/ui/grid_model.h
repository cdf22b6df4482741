// The grid's rows as a Qt model over the compact row storage: column 0 "CNT" shows the row
// number ("% 5d") or "NEW", columns 1..n the query's columns (in edit mode the query's first
// column, the ROWID, is kept but not shown). A NULL shows as an empty cell.
//
// Invariants:
//  - The rows shown are those of order() (indexes into the store); rows enter only through
//    appendLoaded()/appendNewLine() and leave through removeRows() (deleted rows, which stay
//    in the store unseen) or reset(), each telling the views.
//  - A column's alignment says how it sorts: right-aligned columns ("CNT" and NUMBER) are
//    numeric.
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "browser/list_sort.h"
#include "grid/row_store.h"

namespace grid {

struct GridColumn {
    QString heading;
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 120;
};

// The heading, alignment and width of a query column of type `typeName`.
GridColumn gridColumnFor(const QString& name, const std::string& typeName);

class GridModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Empties the model for new columns (without "CNT", which is put in front); `keyColumn`:
    // the store's first cell is the row's ROWID.
    void reset(std::vector<GridColumn> columns, bool keyColumn);
    RowStore& store() { return store_; }
    const RowStore& store() const { return store_; }

    // Shows the rows the store gained since the last call.
    void appendLoaded();
    void appendNewLine();

    // Stops showing the lines `rows` (any order).
    void removeRows(std::vector<int> rows);
    // Sets the text of a data cell (column >= 1) of line `row`; no text: NULL.
    void setText(int row, int column, std::optional<std::string_view> text);
    // Tells the views that the cells of line `row` changed.
    void rowChanged(int row);
    // The line showing store row `storeRow`; -1 when it is not shown.
    int rowOf(std::uint32_t storeRow) const;
    // The store cell of list column `column` (>= 1).
    int cellOf(int column) const { return column - 1 + (keyColumn_ ? 1 : 0); }

    // The store row shown at `row`.
    std::uint32_t storeRow(int row) const { return order_[static_cast<std::size_t>(row)]; }
    // The cell text shown at (row, column) and whether it is the NULL of the store.
    QString text(int row, int column) const;
    // The ROWID of the row in edit mode; empty for the "NEW" line.
    std::string rowid(int row) const;
    bool isNewLine(int row) const { return store_.isNewLine(storeRow(row)); }
    const std::vector<GridColumn>& columns() const { return columns_; }
    bool isNumeric(int column) const;

    // Sorts as a header click on `column` does: the same column again reverses the direction.
    void clickSort(int column);
    const browser::SortState& sortState() const { return sort_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<GridColumn> columns_;  // "CNT" first
    bool keyColumn_ = false;
    RowStore store_;
    std::vector<std::uint32_t> order_;
    // How many store rows have been shown (deleted lines leave the store as it is).
    std::size_t appended_ = 0;
    browser::SortState sort_;
};

}  // namespace grid
