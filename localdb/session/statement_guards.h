// Wrappers that let the session follow what the statements of its executors do.
//
// guardDml: a DML statement that gives SQLite's write lock back when it leaves nothing changed.
// DML takes SQLite's write lock of the database before it looks for its rows; when it then
// fails (a row locked by another session, a constraint) or changes no row, and the transaction
// holds no earlier change, keeping that lock would stop every other session's writing until
// this one commits. The guard ends such an empty SQLite transaction after each run.
#pragma once

#include <memory>

#include "localdb/execution/session_context.h"
#include "localdb/execution/statement.h"

namespace localdb {

std::unique_ptr<Statement> guardDml(SessionContext& ctx, std::unique_ptr<Statement> dml);

// A statement that may change the metadata (DDL, ANALYZE, ALTER SYSTEM): once it has run, the
// session's catalog copy is refreshed before the next statement is bound.
std::unique_ptr<Statement> watchMetadata(SessionContext& ctx, std::unique_ptr<Statement> ddl);

}  // namespace localdb
