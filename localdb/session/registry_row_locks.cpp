// Row locks of one session over the registry.
#include "localdb/session/registry_row_locks.h"

namespace localdb {

bool RegistryRowLocks::lock(std::int64_t objectId, const std::int64_t* rids, std::size_t count,
                            OraError& err) {
    if (!registry_.lockRows(sid_, objectId, rids, count, err)) return false;
    holding_ = holding_ || count > 0;
    return true;
}

void RegistryRowLocks::releaseAll() {
    if (!holding_) return;
    registry_.releaseRows(sid_);
    holding_ = false;
}

}  // namespace localdb
