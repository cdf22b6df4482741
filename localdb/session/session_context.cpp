// The session context's members are complete types only here and in their own libraries.
#include "localdb/session/session_context.h"

#include "localdb/catalog/catalog.h"
#include "localdb/session/metadata_watch.h"
#include "localdb/session/registry.h"
#include "localdb/translate/statement_cache.h"

namespace localdb {

SessionContext::SessionContext() = default;
SessionContext::~SessionContext() = default;

}  // namespace localdb
