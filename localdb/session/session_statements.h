// The statements that a session runs itself: COMMIT, ROLLBACK and ALTER SESSION SET.
#pragma once

#include <memory>
#include <string_view>

#include "localdb/engine.h"
#include "localdb/parser/statement_tokens.h"
#include "localdb/session/session_context.h"

namespace localdb {

// COMMIT [WORK] and ROLLBACK [WORK]; ORA-00933 for anything after them.
std::unique_ptr<Statement> prepareTransactionControl(SessionContext& ctx, const StatementTokens& statement,
                                                     OraError& err);

// ALTER SESSION SET NLS_DATE_FORMAT = 'model': the model is checked here (ORA-01821 for a bad
// one) and takes effect when the statement runs. Other parameters: ORA-02248.
std::unique_ptr<Statement> prepareAlterSession(SessionContext& ctx, const StatementTokens& statement,
                                               OraError& err);

}  // namespace localdb
