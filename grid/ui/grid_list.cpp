// The grid's list control: see the header.
#include "grid/ui/grid_list.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

#include "core/commands/command_actions.h"
#include "core/commands/command_ids.h"
#include "core/commands/command_menus.h"
#include "core/services/control_id.h"
#include "core/services/wait_cursor.h"
#include "grid/ui/grid_model.h"

namespace grid {

CGridList::CGridList(GridModel& model, ruko::CommandRouter& router, QWidget* parent)
    : QTableView(parent), model_(model), router_(router) {
    ruko::setControlId(this, kControlId);
    setModel(&model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Every row has the one height: the view never measures rows, whatever their number.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        ruko::WaitCursor wait;
        model_.clickSort(column);
    });
}

void CGridList::applyColumnWidths() {
    const auto& columns = model_.columns();
    for (std::size_t c = 0; c < columns.size(); ++c) setColumnWidth(static_cast<int>(c), columns[c].width);
}

int CGridList::pageRows() const {
    const int rowHeight = verticalHeader()->defaultSectionSize();
    // Before the window is first shown the viewport has no size yet; the list's own does.
    const int height =
        std::max(viewport()->height(), this->height() - horizontalHeader()->sizeHint().height());
    const int visible = height / (rowHeight > 0 ? rowHeight : 1);
    return visible > 0 ? visible + 1 : 1;
}

void CGridList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        router_.runCommand(ruko::ID_REFRESH);
        return;
    }
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        router_.runCommand(ruko::ID_EDIT_SELECT_ALL);
        return;
    }
    QTableView::keyPressEvent(event);
}

void CGridList::contextMenuEvent(QContextMenuEvent* event) {
    ruko::showContextMenu(this, router_, ruko::gridMenuCommands(), event->globalPos(), ruko::MenuTexts::Grid);
}

}  // namespace grid
