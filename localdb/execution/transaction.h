// The transaction of a session, as the engine's layers start and end it.
//
// A session's transaction is one SQLite transaction on its own connection, begun with
// BEGIN IMMEDIATE before its first change: SQLite's write lock is taken at once (waiting at
// most about 2 s for another session's, then ORA-00054), so a change never meets a stale
// snapshot later. Reads outside a transaction see the latest committed data, as each Oracle
// statement does. Commit and rollback also release the session's row locks.
#pragma once

#include "localdb/common/ora_error.h"
#include "localdb/execution/session_context.h"

namespace localdb {

// Called before the first change of a transaction; does nothing when one is open.
bool beginWrite(SessionContext& ctx, OraError& err);
// Ends the SQLite transaction when nothing has changed in it yet (a DML statement that failed
// or changed no row), so that it does not keep other sessions from writing; the row locks stay,
// as they belong to the session's transaction, not to SQLite's.
void releaseIdleWrite(SessionContext& ctx);
// Makes the transaction's changes durable and visible; releases the row locks.
bool commitWork(SessionContext& ctx, OraError& err);
// Discards the transaction's changes; releases the row locks.
bool rollbackWork(SessionContext& ctx, OraError& err);

}  // namespace localdb
