// The grid's model: see the header.
#include "grid/ui/grid_model.h"

#include <algorithm>

#include "grid/row_order.h"

namespace grid {

// Maps the lines on screen to rows of the store through order_, so sorting and removing lines
// change only that list. Rows are first put into the store and then shown by appendLoaded(), which
// uses appended_ to know where the unseen ones begin. Line numbers therefore change with sorting
// and removal, while a store index keeps naming the same row until reset(). Cell access goes
// through storeRow() and cellOf(), which do not check ranges, so callers must pass valid lines and
// columns.
GridColumn gridColumnFor(const QString& name, const std::string& typeName) {
    if (typeName == "NUMBER") return {name, Qt::AlignRight, 70};
    if (typeName == "DATE") return {name, Qt::AlignHCenter, 120};
    return {name, Qt::AlignLeft, 120};
}

void GridModel::reset(std::vector<GridColumn> columns, bool keyColumn) {
    beginResetModel();
    columns_.clear();
    columns_.push_back({QStringLiteral("CNT"), Qt::AlignRight, 40});
    for (GridColumn& c : columns) columns_.push_back(std::move(c));
    keyColumn_ = keyColumn;
    // "CNT" has no cell in the store, the hidden ROWID has one: 4 query columns make 5 entries
    // here, and with a key column 5 - 1 + 1 = 5 cells.
    store_.reset(static_cast<int>(columns_.size()) - 1 + (keyColumn ? 1 : 0));
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<std::uint32_t>().swap(order_);
    appended_ = 0;
    sort_ = browser::SortState{};
    endResetModel();
}

void GridModel::appendLoaded() {
    const std::size_t stored = store_.rowCount();
    // Qt must not be told of an empty insertion, so nothing is announced without new rows.
    if (stored <= appended_) return;
    const int first = static_cast<int>(order_.size());
    beginInsertRows({}, first, first + static_cast<int>(stored - appended_) - 1);
    for (std::size_t r = appended_; r < stored; ++r) order_.push_back(static_cast<std::uint32_t>(r));
    appended_ = stored;
    endInsertRows();
}

void GridModel::appendNewLine() {
    store_.appendNewLine();
    appendLoaded();
}

void GridModel::removeRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    // A duplicate would break the search for adjacent lines and the count of lines to erase.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the bottom up, a run of adjacent lines at a time.
    for (std::size_t end = rows.size(); end > 0;) {
        std::size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1) --begin;
        beginRemoveRows({}, rows[begin], rows[end - 1]);
        // appended_ is left alone, so a removed row is not taken for a new one by the next
        // appendLoaded().
        order_.erase(order_.begin() + rows[begin], order_.begin() + rows[end - 1] + 1);
        endRemoveRows();
        end = begin;
    }
}

void GridModel::setText(int row, int column, std::optional<std::string_view> text) {
    store_.setCell(storeRow(row), cellOf(column), text);
    emit dataChanged(index(row, column), index(row, column));
}

void GridModel::rowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
}

// Searches line by line, so the cost grows with the number of rows shown.
int GridModel::rowOf(std::uint32_t storeRow) const {
    const auto it = std::find(order_.begin(), order_.end(), storeRow);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

QString GridModel::text(int row, int column) const {
    const std::uint32_t r = storeRow(row);
    if (column == 0)
        return store_.isNewLine(r) ? QStringLiteral("NEW") : QString::asprintf("% 5d", store_.number(r));
    const int cell = cellOf(column);
    const std::string_view t = store_.cell(r, cell);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

std::string GridModel::rowid(int row) const {
    const std::uint32_t r = storeRow(row);
    // Without a key column, cell 0 is ordinary data and must not be passed off as a ROWID.
    if (!keyColumn_ || store_.isNewLine(r)) return {};
    return std::string(store_.cell(r, 0));
}

bool GridModel::isNumeric(int column) const {
    return column >= 0 && column < static_cast<int>(columns_.size()) &&
           (columns_[static_cast<std::size_t>(column)].alignment & Qt::AlignRight);
}

// Sorts order_ and then moves the views' persistent indexes to the new lines, so that the
// selection stays on the same rows.
void GridModel::clickSort(int column) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    sort_.click(column);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::uint32_t> storeRows;
    storeRows.reserve(static_cast<std::size_t>(before.size()));
    // Has to be collected before sorting, while the old line numbers still lead to the right store
    // rows.
    for (const QModelIndex& index : before) storeRows.push_back(storeRow(index.row()));
    // -1 stands for "CNT", which has no cell. Otherwise column 3 is cell 3 with a ROWID in front
    // and cell 2 without.
    const int cell = column == 0 ? -1 : column - 1 + (keyColumn_ ? 1 : 0);
    sortRows(store_, order_, cell, isNumeric(column), sort_.direction);
    // Persistent indexes (the selection) follow their rows.
    std::vector<int> position(store_.rowCount());
    for (std::size_t i = 0; i < order_.size(); ++i) position[order_[i]] = static_cast<int>(i);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(position[storeRows[static_cast<std::size_t>(i)]], before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gives 0.
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    // The column's alignment is only horizontal; vertical centring is added here and does not
    // affect isNumeric().
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[static_cast<std::size_t>(index.column())].alignment |
                                   Qt::AlignVCenter);
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The check also covers sections outside the current columns, which would otherwise index past
    // the vector.
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
        return {};
    if (role == Qt::DisplayRole) return columns_[static_cast<std::size_t>(section)].heading;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[static_cast<std::size_t>(section)].alignment | Qt::AlignVCenter);
    return {};
}

}  // namespace grid
