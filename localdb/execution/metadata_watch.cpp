// The data version check in front of the catalog's refresh.
#include "localdb/execution/metadata_watch.h"

#include <sqlite3.h>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/privileges.h"
#include "localdb/common/sqlite_error.h"
#include "localdb/execution/session_context.h"

namespace localdb {

MetadataWatch::~MetadataWatch() { sqlite3_finalize(version_); }

bool MetadataWatch::refreshCatalog(SessionContext& ctx, OraError& err) {
    if (!version_) {
        int rc =
            sqlite3_prepare_v3(db_, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &version_, nullptr);
        if (rc != SQLITE_OK) {
            err = sqliteError(db_, rc);
            return false;
        }
    }
    int rc = sqlite3_step(version_);
    std::int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(version_, 0) : -1;
    sqlite3_reset(version_);
    if (rc != SQLITE_ROW) {
        err = sqliteError(db_, rc);
        return false;
    }
    if (!touched_ && version == seen_) return true;
    if (!ctx.catalog->refresh(err)) return false;
    // Roles granted or revoked meanwhile count from the next statement on.
    if (!readHoldsRole(db_, ctx.user, "DBA", ctx.dba, err)) return false;
    seen_ = version;
    touched_ = false;
    return true;
}

}  // namespace localdb
