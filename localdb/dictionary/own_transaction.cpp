// See own_transaction.h.
#include "localdb/dictionary/own_transaction.h"

#include "localdb/catalog/metadata_schema.h"
#include "localdb/catalog/metadata_writer.h"
#include "localdb/execution/session_context.h"
#include "localdb/execution/transaction.h"

namespace localdb {

bool runInOwnTransaction(SessionContext& ctx, const std::function<bool(OraError&)>& change, OraError& err) {
    if (!commitWork(ctx, err) || !beginWrite(ctx, err)) return false;
    // The change counter tells every session that what it cached of the metadata is stale.
    bool ok = change(err) && bumpChangeCounter(ctx.db, err) && commitWork(ctx, err);
    if (!ok) {
        OraError ignored;
        rollbackWork(ctx, ignored);
    }
    return ok;
}

}  // namespace localdb
