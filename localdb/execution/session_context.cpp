// The session context's members are complete types only here and in their own libraries.
#include "localdb/execution/session_context.h"

#include "localdb/catalog/catalog.h"
#include "localdb/execution/metadata_watch.h"

namespace localdb {

SessionContext::SessionContext() = default;
SessionContext::~SessionContext() = default;

}  // namespace localdb
