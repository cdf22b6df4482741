// The grid window's editing: going to a cell, the cell editor and its keys, writing the row
// being left, delete, copy, cut, paste and select all. See grid_dlg.h for the invariants.
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <algorithm>

#include "core/services/message_service.h"
#include "core/services/wait_cursor.h"
#include "grid/clipboard_text.h"
#include "grid/ui/grid_dlg.h"
#include "grid/ui/grid_list.h"

namespace grid {

namespace {

// Moves one cell editor over the grid and sends changes row by row: endEdit() copies the typed
// text into the model, and leaveRow() has rowEditor_ write the row when the move goes to another
// line. A row stays open while editColumn_ is not 0, even with the editor hidden; editStoreRow_
// holds its store index, not its line, and modified_ tells whether there is something to write.
// Keys, Tab moves, Enter and paste all enter cells through goToCell(), which refuses to move while
// the open row cannot be written. endEdit() has to come before leaveRow(), which does not look at
// the editor's text.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

EditTarget CGridDlg::editTarget() const {
    EditTarget t;
    t.table.owner = target_.owner;
    t.table.object = target_.object;
    t.table.trimValues = trimValues_;
    // Starts at 1 because column 0 is the "CNT" line number, which is not a column of the table.
    for (int c = 1; c < model_.columnCount(); ++c)
        t.table.columns.push_back(
            {model_.columns()[static_cast<std::size_t>(c)].heading.toStdString(), model_.isNumeric(c)});
    t.reselect = reselect_;
    t.serverVersion = services_.serverVersion;
    return t;
}

// Looks the line up each time, since the open row may have moved; -1 when no row is open or its
// store row is not shown.
int CGridDlg::editRow() const { return editColumn_ == 0 ? -1 : model_.rowOf(editStoreRow_); }

bool CGridDlg::writeEditedRow() {
    // Read before the write, because a written line is no longer a "NEW" one afterwards.
    const bool wasNew = model_.store().isNewLine(editStoreRow_);
    // The number continues after the fetched and the inserted rows: with 200 fetched and 3
    // inserted, the next line is 204.
    const std::uint32_t number = static_cast<std::uint32_t>(loader_.fetched()) + inserted_ + 1;
    if (!rowEditor_.write(model_.store(), editStoreRow_, number)) return false;
    if (wasNew) {
        ++inserted_;
        // The "CNT" cell turns from "NEW" into the row's number, and a fresh "NEW" line takes its
        // place at the end.
        model_.rowChanged(model_.rowOf(editStoreRow_));
        model_.appendNewLine();
    }
    return true;
}

// Settles the open row: a changed one is written, an unchanged one only released. On failure
// editColumn_ and modified_ keep their values, so the row stays open with its text and the caller
// must not move on.
bool CGridDlg::leaveRow() {
    if (editColumn_ == 0) return true;
    if (modified_) {
        ruko::WaitCursor wait;
        if (!writeEditedRow()) {
            // The normal cursor comes back before the message box waits for the user.
            wait.restore();
            services_.messages.error(fromUtf8(rowEditor_.error()), this);
            const int row = editRow();
            if (row >= 0)
                list_->selectionModel()->select(
                    model_.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return false;
        }
    } else {
        rowEditor_.release();
    }
    modified_ = false;
    editColumn_ = 0;
    return true;
}

// Opens the cell for editing, first settling the open row if the cell lies in another one. False
// means no editor was shown; the previous row may still have been written by then.
bool CGridDlg::goToCell(int row, int column) {
    if (!target_.edit) return false;
    // Within the open row the editor just changes column; nothing is written and the row is not
    // entered again.
    const bool sameRow =
        editColumn_ != 0 && row >= 0 && row < model_.rowCount() && model_.storeRow(row) == editStoreRow_;
    if (editColumn_ != 0 && !sameRow && !leaveRow()) return false;
    if (row < 0 || column <= 0 || row >= model_.rowCount() || column >= model_.columnCount()) return false;
    if (editColumn_ == 0) {
        const std::uint32_t storeRow = model_.storeRow(row);
        // An existing row is entered through its ROWID; the "NEW" line has none and is opened
        // without asking the database.
        if (RowEditor::hasRowid(model_.store(), storeRow)) {
            ruko::WaitCursor wait;
            if (!rowEditor_.enter(model_.store(), storeRow)) {
                wait.restore();
                services_.messages.error(fromUtf8(rowEditor_.error()), this);
                model_.rowChanged(row);
                return false;
            }
            // Repaints the line before the editor reads its text from the model, so both show what
            // the store holds after enter().
            model_.rowChanged(row);
        } else if (!model_.isNewLine(row)) {
            // Inserted without a ROWID (before Oracle 8): not until the grid is reloaded.
            return false;
        }
        modified_ = false;
        editStoreRow_ = storeRow;
    }
    showEditor(row, column);
    return true;
}

void CGridDlg::showEditor(int row, int column) {
    const QModelIndex index = model_.index(row, column);
    // Scrolling comes first, because placeEditor() takes the cell's rectangle from the current
    // scroll position.
    list_->scrollTo(index);
    // Only the current cell moves here; the next call replaces the selection with the whole row.
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Has to be set before placeEditor(), which does nothing while this is 0.
    editColumn_ = column;
    editor_->setText(model_.text(row, column));
    placeEditor();
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
}

void CGridDlg::placeEditor() {
    if (editColumn_ == 0) return;
    const int row = editRow();
    if (row < 0) return;
    // One pixel is left free on each side, so a cell of 100 by 20 gets an editor of 98 by 18 and
    // the grid lines stay visible.
    editor_->setGeometry(list_->visualRect(model_.index(row, editColumn_)).adjusted(1, 1, -1, -1));
    editor_->update();
}

// Stores the editor's text in the model and hides the editor, then moves on if asked. The row
// itself stays open and unwritten until leaveRow().
void CGridDlg::endEdit(Move move) {
    // A focus loss raised while the editor is being hidden comes back here through
    // editorLostFocus(); the flag stops that second run.
    if (editor_->isHidden() || endingEdit_) return;
    endingEdit_ = true;
    const int row = editRow();
    // Only a real difference marks the row as modified, so passing through cells with Tab causes
    // no write.
    if (row >= 0 && editor_->text() != model_.text(row, editColumn_)) {
        model_.setText(row, editColumn_, editor_->text().toStdString());
        modified_ = true;
    }
    editor_->hide();
    list_->setFocus(Qt::OtherFocusReason);
    endingEdit_ = false;
    if (move == Move::None || row < 0) return;

    const int lastColumn = model_.columnCount() - 1;
    const int lines = model_.rowCount();
    int r = row;
    // With columns 1 to 4, Next from column 4 gives 5 and becomes column 1 of the line below;
    // Previous from column 1 gives 0 and becomes column 4 of the line above.
    int c = editColumn_ + (move == Move::Next ? 1 : -1);
    if (c > lastColumn) {
        c = 1;
        ++r;
    } else if (c < 1) {
        c = lastColumn;
        --r;
    }
    // Past the last line: with a change the row is written first (the new line appends a
    // fresh "NEW" line exactly there); without one the move wraps to the first line.
    if (r >= lines && !modified_) r = 0;
    // Previous from the first cell of the grid wraps to the last line.
    if (r < 0) r = lines - 1;
    goToCell(r, c);
}

// Returning false leaves the key to the editor as ordinary text input. The movement keys keep the
// column and change only the line.
bool CGridDlg::editorKey(int key, Qt::KeyboardModifiers) {
    const int row = editRow();
    const int lastLine = model_.rowCount() - 1;
    int target = 0;
    switch (key) {
        case Qt::Key_Tab:
            endEdit(Move::Next);
            return true;
        case Qt::Key_Backtab:
            endEdit(Move::Previous);
            return true;
        case Qt::Key_Escape:
            // Set before close(), so that it already holds while the window is closing.
            discarding_ = true;
            close();
            return true;
        case Qt::Key_PageUp:
            target = std::max(0, row - list_->pageRows());
            break;
        case Qt::Key_PageDown:
            target = std::min(lastLine, row + list_->pageRows());
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = lastLine;
            break;
        case Qt::Key_Up:
            // On the top line this gives -1, so goToCell() settles the row and opens no other
            // cell.
            target = row - 1;
            break;
        case Qt::Key_Down:
            // There is no line below: the text is stored, but the row stays open and is not
            // written yet.
            if (row >= lastLine) {
                endEdit();
                return true;
            }
            target = row + 1;
            break;
        default:
            return false;
    }
    const int column = editColumn_;
    endEdit();
    goToCell(target, column);
    return true;
}

// Losing the focus stores the cell's text only; the row is written when it is left.
void CGridDlg::editorLostFocus() { endEdit(); }

void CGridDlg::enterSelected() {
    if (!target_.edit || !editor_->isHidden()) return;
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    goToCell(rows.front(), 1);
}

std::vector<int> CGridDlg::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
    // The selection model gives no line order; callers rely on front() being the topmost line.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CGridDlg::selectAllRows() {
    int last = model_.rowCount() - 1;
    // The trailing "NEW" line holds no row of the table, so it is left out; if it is the only
    // line, nothing ends up selected.
    if (target_.edit && last >= 0 && model_.isNewLine(last)) --last;
    list_->clearSelection();
    if (last < 0) return;
    list_->selectionModel()->select(
        QItemSelection(model_.index(0, 0), model_.index(last, model_.columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CGridDlg::copySelected() {
    std::vector<std::vector<std::string>> rows;
    for (const int row : selectedRows()) {
        std::vector<std::string> fields;
        for (int c = 1; c < model_.columnCount(); ++c) fields.push_back(model_.text(row, c).toStdString());
        rows.push_back(std::move(fields));
    }
    if (rows.empty()) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(fromUtf8(copyText(rows)));
}

// Handles two cases by the topmost selected line: a "NEW" line is just emptied, while existing
// rows are deleted after one question and committed after a second.
void CGridDlg::deleteSelected() {
    if (!target_.edit) return;
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    endEdit();
    const int first = rows.front();
    if (model_.isNewLine(first)) {
        // Discards what was typed into the new line; nothing is asked or sent.
        if (editColumn_ != 0 && model_.storeRow(first) != editStoreRow_ && !leaveRow()) return;
        for (int c = 1; c < model_.columnCount(); ++c) model_.setText(first, c, std::nullopt);
        editColumn_ = 0;
        modified_ = false;
        return;
    }
    // The rows are deleted in a transaction of their own: the edited row is settled first.
    if (!leaveRow()) return;
    if (!services_.messages.askYesNo(QString::fromUtf8("選択した行を削除しますか？"), this)) return;
    std::vector<std::size_t> storeRows;
    std::vector<int> lines;
    for (const int row : rows) {
        // A "NEW" line selected along with existing rows has nothing to delete in the database.
        if (model_.isNewLine(row)) continue;
        storeRows.push_back(model_.storeRow(row));
        lines.push_back(row);
    }
    int deleted = 0;
    {
        // The block ends the wait cursor before the next message box opens.
        ruko::WaitCursor wait;
        deleted = rowEditor_.deleteRows(model_.store(), storeRows);
    }
    if (deleted < 0) {
        services_.messages.error(fromUtf8(rowEditor_.error()), this);
        return;
    }
    if (!services_.messages.askYesNo(QString::fromUtf8("%1 件削除しました。コミットしますか？").arg(deleted),
                                     this)) {
        // The lines are still in the model at this point, so undoing the deletion needs no change
        // to the grid.
        session_->Rollback();
        return;
    }
    if (session_->Commit() != 0) {
        // The error text is fetched before Rollback() makes another call on the session.
        services_.messages.error(QString::fromUtf8(session_->GetErrorText()), this);
        session_->Rollback();
        return;
    }
    // Lines disappear only after a successful commit.
    model_.removeRows(lines);
}

void CGridDlg::paste() {
    if (!target_.edit || model_.rowCount() == 0) return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return;
    const QString text = clipboard->text();
    if (text.isEmpty()) return;
    const int lastLine = model_.rowCount() - 1;
    // Pasting starts at the topmost selected line above the last one, otherwise at the last line,
    // which lets pasted rows be inserted as new ones.
    int start = lastLine;
    for (const int row : selectedRows()) {
        if (row < lastLine) {
            start = row;
            break;
        }
    }
    for (const PasteStep& step : pasteSteps(text.toStdString(), model_.columnCount() - 1)) {
        // Each step stores the previous value first; when the step goes to another line,
        // goToCell() then writes the finished row. The last value stays in the open editor.
        endEdit();
        // A refused move drops the remaining steps, but rows already written stay written.
        if (!goToCell(start + step.rowOffset, step.column)) return;
        editor_->setText(fromUtf8(step.value));
    }
}

}  // namespace grid
