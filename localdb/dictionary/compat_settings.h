// Compatibility settings of a database: which Oracle release the local database answers as.
//
// A DBA sets them with ALTER SYSTEM; they are kept in the database file (md_settings) and read
// by every session at logon:
//   ALTER SYSTEM SET COMPATIBLE_VERSION = '8.1.7.0.0'   the version PRODUCT_COMPONENT_VERSION
//       reports (default '19.0.0.0.0'); below 8, INSERT ... RETURNING fails as it did there.
//       Given with fewer than five numbers, it is completed with zeros.
//   ALTER SYSTEM SET INLINE_VIEWS = FALSE               a subquery in FROM fails, as on servers
//       before 7.1 (default TRUE).
// An optional SCOPE = MEMORY | SPFILE | BOTH is accepted; the setting is always kept in the
// file, in a transaction of its own (open work is committed first, as DDL does). It takes effect at once for
// the session that sets it and for PRODUCT_COMPONENT_VERSION, and for other sessions at their next logon.
// Errors: ORA-01031 for a user without DBA rights, ORA-02065 for an unknown parameter, ORA-02097 for a value
// the parameter cannot take.
#pragma once

#include <memory>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/execution/statement.h"
#include "localdb/parser/command_records.h"

namespace localdb {

struct SessionContext;

// ALTER SYSTEM SET parameter = value [SCOPE = ...], checked here and applied when run.
std::unique_ptr<Statement> prepareAlterSystem(SessionContext& ctx, AlterSystemRecord record, OraError& err);

// Reads the database's settings into ctx.serverVersion and ctx.inlineViews (defaults where
// none was set).
bool loadCompatSettings(SessionContext& ctx, OraError& err);

}  // namespace localdb
