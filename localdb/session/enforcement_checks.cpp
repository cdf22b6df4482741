// The sessions' checks by their connection, shared by the sessions' threads under a mutex.
#include "localdb/session/enforcement_checks.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace localdb {

namespace {

std::mutex checksMutex;
std::unordered_map<const SessionContext*, std::unique_ptr<EnforcementCheck>>& checks() {
    static std::unordered_map<const SessionContext*, std::unique_ptr<EnforcementCheck>> byContext;
    return byContext;
}

}  // namespace

EnforcementCheck& enforcementOf(SessionContext& ctx) {
    std::lock_guard<std::mutex> lock(checksMutex);
    std::unique_ptr<EnforcementCheck>& check = checks()[&ctx];
    if (!check) check = std::make_unique<EnforcementCheck>(ctx);
    return *check;
}

void forgetEnforcementOf(const SessionContext& ctx) {
    std::lock_guard<std::mutex> lock(checksMutex);
    checks().erase(&ctx);
}

}  // namespace localdb
