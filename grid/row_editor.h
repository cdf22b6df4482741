// Editing a grid's rows on its session, row by row: entering a row re-reads it with a row lock
// (the re-select ... FOR UPDATE NOWAIT) into the store; writing it sends the whole row (UPDATE
// by its ROWID, or INSERT for the "NEW" line) and commits; releasing it rolls back; deleting
// sends one DELETE per row and leaves the commit to the caller.
//
// Rows are named by their index in the store (which sorting, deleting lines and loading never
// change), never by their place in the list, so a write goes to the row that was entered.
// The store's cell 0 is the row's ROWID, cells 1..n its columns in list order.
//
// Invariants:
//  - A failed write changes nothing in the store: the typed values stay, the row stays locked
//    and a later write retries them.
//  - A failed delete is rolled back before it returns: nothing half-done stays.
//  - Every failure leaves the session's error text in error() (with the lock's holder when
//    a row lock is refused and the session can read who holds it).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/oci_session.h"
#include "grid/row_store.h"
#include "grid/row_write.h"

namespace grid {

struct EditTarget {
    WriteTarget table;
    // The re-select with one "%s" for the ROWID.
    std::string reselect;
    // Server version x 10: below 80 an INSERT gives no ROWID back.
    int serverVersion = 0;
};

class RowEditor {
  public:
    explicit RowEditor(COciSession& session) : session_(&session) {}

    void setSession(COciSession& session) { session_ = &session; }
    void setTarget(EditTarget target) { target_ = std::move(target); }
    const EditTarget& target() const { return target_; }

    // The row can be addressed by its ROWID.
    static bool hasRowid(const RowStore& store, std::size_t row);

    // Locks row `row` (it has a ROWID) and writes its current values into the store, trimmed
    // VARCHAR2 values when the target trims. False when the lock is refused or the row is
    // gone (then rolled back).
    bool enter(RowStore& store, std::size_t row);
    // Writes row `row` and commits. The "NEW" line is inserted: it becomes row `number`
    // with the ROWID the server gave back (none before Oracle 8).
    bool write(RowStore& store, std::size_t row, std::uint32_t number);
    // Rolls back: the entered row's lock goes.
    void release() { session_->Rollback(); }

    // Deletes `rows` in order, stopping at the first failure; a row without a ROWID fails the
    // command. On failure everything is rolled back; on success the deletions wait for the
    // caller's commit or rollback. Returns the rows deleted, or -1.
    int deleteRows(const RowStore& store, std::span<const std::size_t> rows);

    const std::string& error() const { return error_; }

  private:
    void noteError() { error_ = session_->GetErrorText(); }
    // The holders of row locks on the table, as a line to add to the lock error; empty when
    // none can be read.
    std::string lockHolders();

    COciSession* session_;
    EditTarget target_;
    std::string error_;
};

// The text that tells the user a row could not be deleted because it has no ROWID.
extern const char* const kNoRowidText;

}  // namespace grid
