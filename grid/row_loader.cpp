// The time-sliced row loader: see the header.
#include "grid/row_loader.h"

#include <cstring>

namespace grid {

// Moves rows from an open cursor into a store in slices: start takes the cursor, step calls
// fetchOne repeatedly, and stop closes the cursor. loading_ is the shared guard, so a repeated
// stop does nothing and a step after the end returns 0.
void RowLoader::start(COciCursor&& cursor, RowStore& store, int rowLimit) {
    stop();
    cursor_ = std::move(cursor);
    store_ = &store;
    limit_ = rowLimit;
    fetched_ = 0;
    loading_ = true;
}

void RowLoader::stop() {
    if (!loading_) return;
    loading_ = false;
    session_->CloseCursorKeepingStatus(cursor_);
}

bool RowLoader::fetchOne() {
    // Tested before fetching, so a limit of 0 ends the load without reading a row.
    if (limit_ >= 0 && fetched_ >= limit_) return false;
    if (session_->Fetch(cursor_) != 0) return false;
    const int columns = session_->GetColumnCount(cursor_);
    store_->beginRow(static_cast<std::uint32_t>(fetched_ + 1));
    for (int c = 0; c < columns; ++c) {
        if (session_->IsNull(cursor_, c)) {
            store_->addNull();
        } else {
            const char* text = session_->GetText(cursor_, c);
            store_->addCell(std::string_view(text, std::strlen(text)));
        }
    }
    store_->endRow();
    ++fetched_;
    return true;
}

int RowLoader::step(std::chrono::steady_clock::duration budget, int maxRows) {
    if (!loading_) return 0;
    const auto until = std::chrono::steady_clock::now() + budget;
    int added = 0;
    while (added < maxRows) {
        if (!fetchOne()) {
            stop();
            break;
        }
        ++added;
        // The clock is read after a row is added, so even a zero budget makes progress.
        if (std::chrono::steady_clock::now() >= until) break;
    }
    return added;
}

}  // namespace grid
