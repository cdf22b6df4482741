// Editing rows on the grid's session: see the header.
#include "grid/row_editor.h"

#include <cstring>
#include <vector>

#include "base/sql_text.h"
#include "core/catalog_queries/session_queries.h"
#include "db/row_loop.h"

namespace grid {

// Carries row edits to the server over one session and brings the results back into the row store.
// A row is entered (locked and refreshed), then either written, where the commit also ends the
// lock, or released by a rollback. The store changes only after the server has accepted the work.
// On a failure the session's error text is copied into error_ before a rollback or another query
// runs on that session.
const char* const kNoRowidText = "ROWIDの無い行は削除できません。再検索してから削除してください";

namespace {

// Oracle's ORA-00054, raised when NOWAIT meets a lock held by another session.
constexpr int kResourceBusy = 54;

// Copies the data cells without the ROWID, so column c comes from cell c + 1. A NULL cell becomes
// an empty text, which the write statements turn back into NULL.
std::vector<std::string> dataCells(const RowStore& store, std::size_t row, std::size_t columns) {
    std::vector<std::string> cells;
    cells.reserve(columns);
    for (std::size_t c = 0; c < columns; ++c) cells.emplace_back(store.cell(row, static_cast<int>(c) + 1));
    return cells;
}

}  // namespace

// The NULL test also catches a row inserted without a ROWID coming back: it is no longer the "NEW"
// line, yet cannot be addressed.
bool RowEditor::hasRowid(const RowStore& store, std::size_t row) {
    return !store.isNewLine(row) && !store.isNull(row, 0) && !store.cell(row, 0).empty();
}

bool RowEditor::enter(RowStore& store, std::size_t row) {
    const std::string rowid(store.cell(row, 0));
    COciCursor cursor;
    if (session_->OpenCursor(ruko::fillLiterals(target_.reselect, {rowid}), cursor) != 0) {
        noteError();
        // error_ already holds the lock error here, so the query that lockHolders runs on the same
        // session cannot replace its text.
        if (session_->GetErrorCode() == kResourceBusy) error_ += lockHolders();
        return false;
    }
    if (session_->Fetch(cursor) != 0) {
        noteError();
        session_->CloseCursorKeepingStatus(cursor);
        session_->Rollback();
        return false;
    }
    const int columns = session_->GetColumnCount(cursor);
    // The re-select has no ROWID column, hence the shift by one. The second bound keeps a wider
    // cursor inside the row: with 4 cells, only cursor columns 0 to 2 are stored.
    for (int c = 0; c < columns && c + 1 < store.cellsPerRow(); ++c) {
        if (session_->IsNull(cursor, c)) {
            store.setCell(row, c + 1, std::nullopt);
            continue;
        }
        std::string_view text = session_->GetText(cursor, c);
        if (target_.table.trimValues && std::strcmp(session_->GetTypeName(cursor, c), "VARCHAR2") == 0)
            text = trimTrailing(text);
        store.setCell(row, c + 1, text);
    }
    // Closing the cursor does not end the row lock; that lasts until the commit or rollback.
    session_->CloseCursor(cursor);
    return true;
}

bool RowEditor::write(RowStore& store, std::size_t row, std::uint32_t number) {
    const std::vector<std::string> cells = dataCells(store, row, target_.table.columns.size());
    if (!store.isNewLine(row)) {
        // The commit is tried only if the UPDATE succeeded. A failure does not roll back, which
        // would give up the lock taken by enter.
        if (session_->Execute(updateStatement(target_.table, cells, store.cell(row, 0))) != 0 ||
            session_->Commit() != 0) {
            noteError();
            return false;
        }
        return true;
    }
    const std::string insert = insertStatement(target_.table, cells);
    std::string rowid;
    // On the plain Execute path rowid stays empty, so cell 0 becomes NULL below and hasRowid
    // refuses the row.
    const int failed = target_.serverVersion >= 80 ? session_->ExecuteReturningRowid(insert, rowid)
                                                   : session_->Execute(insert);
    if (failed != 0 || session_->Commit() != 0) {
        noteError();
        return false;
    }
    if (rowid.empty())
        store.setCell(row, 0, std::nullopt);
    else
        store.setCell(row, 0, rowid);
    // Clearing the "NEW" flag makes the next write of this row an UPDATE, so it must wait until
    // the INSERT is committed.
    store.becomeRow(row, number);
    return true;
}

int RowEditor::deleteRows(const RowStore& store, std::span<const std::size_t> rows) {
    int deleted = 0;
    for (const std::size_t row : rows) {
        // For rows 3, 5, 8 where 5 has no ROWID, the DELETE of 3 is undone, 8 is not tried and the
        // result is -1.
        if (!hasRowid(store, row)) {
            session_->Rollback();
            error_ = kNoRowidText;
            return -1;
        }
        if (session_->Execute(deleteStatement(target_.table, store.cell(row, 0))) != 0) {
            noteError();
            session_->Rollback();
            return -1;
        }
        ++deleted;
    }
    return deleted;
}

std::string RowEditor::lockHolders() {
    const std::string sql =
        ruko::fillLiterals(catalog::kLockHolders.text, {target_.table.owner, target_.table.object});
    std::string holders;
    constexpr int kUser = catalog::columnIndex(catalog::kLockHolders, "USERNAME");
    constexpr int kMachine = catalog::columnIndex(catalog::kLockHolders, "MACHINE");
    constexpr int kProgram = catalog::columnIndex(catalog::kLockHolders, "PROGRAM");
    // Each holder starts with its own line break, so the result can be appended directly to the
    // error text.
    ruko::db::forEachRow(*session_, sql, [&](COciCursor& c) {
        holders += std::string("\nロック中のセッション: ユーザー ") + session_->GetText(c, kUser);
        holders += std::string(" / マシン ") + session_->GetText(c, kMachine);
        holders += std::string(" / プログラム ") + session_->GetText(c, kProgram);
    });
    return holders;
}

}  // namespace grid
