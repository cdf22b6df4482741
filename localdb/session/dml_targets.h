// The tables a DML statement writes, read from its first tokens, so that the session can make
// their enforcement triggers (localdb/ddl/enforcement_cache.h) before the statement runs.
#pragma once

#include <cstdint>
#include <vector>

#include "localdb/execution/session_context.h"
#include "localdb/parser/statement_tokens.h"

namespace localdb {

// The target of INSERT INTO t, UPDATE t, DELETE [FROM] t and MERGE INTO t ([owner.]name, through
// synonyms) when it is a table. False when the statement names its target otherwise (a view, a
// subquery, several tables): the caller then treats every table as written.
bool dmlTargets(const SessionContext& ctx, const StatementTokens& statement, std::vector<std::int64_t>& out);

}  // namespace localdb
