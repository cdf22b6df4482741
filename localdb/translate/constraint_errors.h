// Oracle's errors for a DML statement that SQLite refused.
//
// Checks of the engine raise their Oracle text themselves (functions, the DDL executor's
// triggers); what SQLite enforces on its own arrives as its constraint errors and is named
// here as Oracle names it: a unique index -> ORA-00001 with the key's name (the catalog
// knows which constraint or index it is), NOT NULL -> ORA-01400 (INSERT) or ORA-01407
// (UPDATE) with the column.
#pragma once

#include "localdb/common/ora_error.h"
#include "localdb/translate/compiled_statement.h"

namespace localdb {

struct SessionContext;

// The error of a failed sqlite3_step of `plan`'s statement on the session's connection.
OraError constraintError(SessionContext& ctx, const CompiledStatement& plan);

}  // namespace localdb
