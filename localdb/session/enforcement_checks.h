// Each session's EnforcementCheck (localdb/ddl/enforcement_cache.h), kept for its connection's
// lifetime so that its prepared lookups serve every DML statement of the session.
#pragma once

#include "localdb/ddl/enforcement_cache.h"
#include "localdb/execution/session_context.h"

namespace localdb {

// The session's check, made at its first use.
EnforcementCheck& enforcementOf(SessionContext& ctx);
// Forgets the check of the session's connection; before the connection closes.
void forgetEnforcementOf(const SessionContext& ctx);

}  // namespace localdb
