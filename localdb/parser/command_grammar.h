// The parser's entry point for every statement that is not a query or DML.
//
// Session::prepare hands a statement here after the lexer's one run over it (queries and DML go
// to the compiler, which parses them from the same tokens when it has no shared translation).
// The leading keywords choose the grammar: COMMIT, ROLLBACK, ALTER SESSION, ALTER SYSTEM,
// ANALYZE, and the DDL statements of ddl_grammar.h. Stored PL/SQL blocks (BEGIN, DECLARE,
// CALL, EXEC, EXECUTE) are refused with ORA-06550, any other statement with ORA-00900.
// Errors are Oracle's, with the byte offset where parsing stopped; a lexical error counts
// where the grammar reaches it (in DDL) or before anything else (in the other statements).
#pragma once

#include <variant>

#include "localdb/common/ora_error.h"
#include "localdb/parser/command_records.h"
#include "localdb/parser/ddl_records.h"
#include "localdb/parser/statement_tokens.h"

namespace localdb {

using CommandRecord =
    std::variant<TransactionControlRecord, AlterSessionRecord, AlterSystemRecord, AnalyzeRecord, DdlRecord>;

bool parseCommand(const StatementTokens& statement, CommandRecord& out, OraError& err);

}  // namespace localdb
