// Wrappers that let the session follow what the statements of its executors do.
//
// guardDml: a DML statement that gives SQLite's write lock back when it leaves nothing changed.
// DML takes SQLite's write lock of the database before it looks for its rows; when it then
// fails (a row locked by another session, a constraint) or changes no row, and the transaction
// holds no earlier change, keeping that lock would stop every other session's writing until
// this one commits. The guard ends such an empty SQLite transaction after each run.
// Before each run, under the write lock, it makes the enforcement triggers of the tables the
// statement writes (localdb/ddl/enforcement_cache.h), of every table when those are not known.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "localdb/execution/session_context.h"
#include "localdb/execution/statement.h"

namespace localdb {

// `targets`: the tables the statement writes; none: not known.
std::unique_ptr<Statement> guardDml(SessionContext& ctx, std::unique_ptr<Statement> dml,
                                    std::optional<std::vector<std::int64_t>> targets);

// A statement that may change the metadata (DDL, ANALYZE, ALTER SYSTEM): once it has run, the
// session's catalog copy is refreshed before the next statement is bound.
std::unique_ptr<Statement> watchMetadata(SessionContext& ctx, std::unique_ptr<Statement> ddl);

}  // namespace localdb
