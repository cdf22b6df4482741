// Knowing cheaply when a session's catalog copy may be out of date.
//
// The catalog copy must be current before a statement is bound: another session's committed
// DDL, or this session's own. The first shows in SQLite's data version of the file (which
// counts other connections' commits), the second is reported by touch(); in between, a
// statement costs one step of a prepared PRAGMA and the catalog is left alone.
#pragma once

#include <cstdint>

#include "localdb/common/ora_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace localdb {

struct SessionContext;

class MetadataWatch {
  public:
    explicit MetadataWatch(sqlite3* db) : db_(db) {}
    ~MetadataWatch();
    MetadataWatch(const MetadataWatch&) = delete;
    MetadataWatch& operator=(const MetadataWatch&) = delete;

    // Refreshes ctx.catalog when another connection has committed since the last look or
    // this session has run a statement that may have changed the metadata.
    bool refreshCatalog(SessionContext& ctx, OraError& err);
    // This session ran DDL (or the like): the next refresh reloads what changed.
    void touch() { touched_ = true; }

  private:
    sqlite3* db_;
    sqlite3_stmt* version_ = nullptr;
    std::int64_t seen_ = -1;
    bool touched_ = true;
};

}  // namespace localdb
