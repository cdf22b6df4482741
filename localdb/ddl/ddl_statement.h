// The DDL executor: CREATE, ALTER, DROP, TRUNCATE, COMMENT, GRANT, REVOKE and RENAME.
//
// prepareDdl makes the statement of the parser's record; executing it commits
// the session's open transaction, applies the statement to the metadata tables and to the
// SQLite tables, indexes and triggers that enforce it, in a transaction of its own, and commits.
// A failed DDL rolls its transaction back and leaves nothing behind. DDL in another user's
// schema and the user statements need DBA rights (ORA-01031).
#pragma once

#include <memory>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/execution/statement.h"
#include "localdb/parser/ddl_records.h"

namespace localdb {

struct SessionContext;

// The statement of a record the parser made (localdb/parser/ddl_grammar.h).
std::unique_ptr<Statement> prepareDdl(SessionContext& ctx, DdlRecord record);
// The same from the text, parsed here, for callers outside Session::prepare.
std::unique_ptr<Statement> prepareDdl(SessionContext& ctx, std::string_view sql, OraError& err);

}  // namespace localdb
