// Loading a query's rows into a RowStore a slice at a time.
//
// The loader owns the open cursor from start() until the rows run out, the row limit is
// reached, a fetch fails (taken as the end of the rows, not reported) or stop() is called; it
// closes the cursor on each of these paths and when it goes. Each step() fetches rows until
// its time budget or its row count is used up, so a caller on the event loop can load a
// result of any size without blocking the loop for longer than one budget. Values are kept
// exactly as fetched; a NULL stays a NULL.
#pragma once

#include <chrono>
#include <cstdint>

#include "db/oci_session.h"
#include "grid/row_store.h"

namespace grid {

class RowLoader {
  public:
    explicit RowLoader(COciSession& session) : session_(&session) {}
    ~RowLoader() { stop(); }
    RowLoader(const RowLoader&) = delete;
    RowLoader& operator=(const RowLoader&) = delete;

    // The session the next start() fetches on.
    void setSession(COciSession& session) { session_ = &session; }

    // Takes over `cursor` (open on the loader's session) and loads its rows into `store`,
    // numbering them from 1; `rowLimit` -1 loads all rows, n >= 0 at most n.
    void start(COciCursor&& cursor, RowStore& store, int rowLimit);
    // Fetches rows while the budget lasts and fewer than `maxRows` were added in this step;
    // returns the number added. Ends the load when no row remains.
    int step(std::chrono::steady_clock::duration budget, int maxRows = INT32_MAX);
    // Closes the cursor if a load is going on.
    void stop();

    bool loading() const { return loading_; }
    std::int32_t fetched() const { return fetched_; }

  private:
    bool fetchOne();

    COciSession* session_;
    COciCursor cursor_;
    RowStore* store_ = nullptr;
    bool loading_ = false;
    std::int32_t fetched_ = 0;
    std::int32_t limit_ = -1;
};

}  // namespace grid
