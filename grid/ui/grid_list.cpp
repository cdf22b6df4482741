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

// Shows the grid model as a table and turns user input into actions elsewhere. Header clicks sort
// through the model, editing shortcuts and F5 become commands for the router, and Enter calls the
// handler set by the owner. Cells are never edited by the view itself, as its edit triggers are
// off. The model and the router are held by reference and must outlive the list.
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
    // The height follows the font: a font height of 14 gives rows of 20 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Lives until the handler returns, so it covers the whole sort.
        ruko::WaitCursor wait;
        model_.clickSort(column);
    });
}

// Model column and view section share the same index, "CNT" included, so this belongs after the
// model has received its columns.
void CGridList::applyColumnWidths() {
    const auto& columns = model_.columns();
    for (std::size_t c = 0; c < columns.size(); ++c) setColumnWidth(static_cast<int>(c), columns[c].width);
}

int CGridList::pageRows() const {
    const int rowHeight = verticalHeader()->defaultSectionSize();
    // Before the window is first shown the viewport has no size yet; the list's own does.
    const int height =
        std::max(viewport()->height(), this->height() - horizontalHeader()->sizeHint().height());
    // The divisor is kept above 0, and the result is at least 1, so a page move from the cell
    // editor always has a distance.
    const int visible = height / (rowHeight > 0 ? rowHeight : 1);
    return visible > 0 ? visible + 1 : 1;
}

void CGridList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        router_.runCommand(ruko::ID_REFRESH);
        return;
    }
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    // 0 means that the key is no command. Delete counts with or without modifiers, while the
    // letters need Ctrl.
    const int command = event->key() == Qt::Key_Delete         ? ruko::ID_GRID_DELETE
                        : control && event->key() == Qt::Key_A ? ruko::ID_EDIT_SELECT_ALL
                        : control && event->key() == Qt::Key_C ? ruko::ID_EDIT_COPY
                        : control && event->key() == Qt::Key_X ? ruko::ID_EDIT_CUT
                        : control && event->key() == Qt::Key_V ? ruko::ID_EDIT_PASTE
                                                               : 0;
    if (command != 0) {
        router_.runCommand(command);
        // Returning without the base class keeps the view from also acting on the key, such as its
        // own Ctrl+A, which would take in the "NEW" line.
        return;
    }
    // Without a handler, Enter goes on to the table view like other keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter_) {
        onEnter_();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CGridList::contextMenuEvent(QContextMenuEvent* event) {
    ruko::showContextMenu(this, router_, ruko::gridMenuCommands(), event->globalPos(), ruko::MenuTexts::Grid);
}

}  // namespace grid
