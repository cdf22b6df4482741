// The statements that a session runs itself: COMMIT, ROLLBACK and ALTER SESSION SET.
#pragma once

#include <memory>
#include <string_view>

#include "localdb/execution/session_context.h"
#include "localdb/execution/statement.h"
#include "localdb/parser/command_records.h"

namespace localdb {

// COMMIT [WORK] and ROLLBACK [WORK].
std::unique_ptr<Statement> prepareTransactionControl(SessionContext& ctx,
                                                     const TransactionControlRecord& record);

// ALTER SESSION SET NLS_DATE_FORMAT = 'model': the model is checked here (ORA-01821 for a bad
// one) and takes effect when the statement runs.
std::unique_ptr<Statement> prepareAlterSession(SessionContext& ctx, AlterSessionRecord record, OraError& err);

}  // namespace localdb
