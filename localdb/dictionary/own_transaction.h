// Running a statement's change in a transaction of its own, as DDL does: the session's open
// work is committed first, the change commits by itself, and a failure leaves nothing of it.
#pragma once

#include <functional>

#include "localdb/common/ora_error.h"

namespace localdb {

struct SessionContext;

// Commits open work, runs `change` in a new write transaction and commits it; on failure
// rolls that transaction back and returns false with `err` set.
bool runInOwnTransaction(SessionContext& ctx, const std::function<bool(OraError&)>& change, OraError& err);

}  // namespace localdb
