// The compiler's entry point: a query or DML statement text to a prepared Statement.
//
// The session hands SELECT, WITH, "(", INSERT, UPDATE and DELETE here. Texts that differ only
// in their literals share one translation and prepared SQLite statement (statement_cache.h);
// the session's StatementCache is made on first use. The session's catalog must be current
// (Session::prepare refreshes it before every statement). Errors are Oracle's, parse errors
// with their byte offset.
#pragma once

#include <memory>
#include <string_view>

#include "localdb/execution/statement.h"

namespace localdb {

struct SessionContext;
struct StatementTokens;

std::unique_ptr<Statement> compileStatement(SessionContext& ctx, std::string_view sql, OraError& err);
// The same over the statement's tokens, as Session::prepare made them once.
std::unique_ptr<Statement> compileStatement(SessionContext& ctx, const StatementTokens& statement,
                                            OraError& err);

}  // namespace localdb
