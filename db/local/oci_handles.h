// The handles of the local OCI provider.
//
// Every handle starts with a Handle header (a magic number and its OCI handle type) so that a
// call given the wrong kind of handle answers OCI_INVALID_HANDLE. An Env owns the error,
// service context and statement handles allocated under it; a StatementHandle owns its
// defines, binds and parameter descriptors. A statement's engine Statement belongs to the
// engine Session of the service context that executed it and is dropped before that Session
// ends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "db/oci_api.h"
#include "localdb/engine.h"

namespace localdb::ocilocal {

constexpr std::uint32_t kHandleMagic = 0x4C6F4369;

struct Env;

struct Handle {
    Handle(oci::ub4 handleType, Env* owner) : type(handleType), env(owner) {}
    virtual ~Handle() { magic = 0; }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    std::uint32_t magic = kHandleMagic;
    oci::ub4 type;
    Env* env;
};

struct Env : Handle {
    Env() : Handle(oci::OCI_HTYPE_ENV, this) {}
    ~Env() override;
    std::vector<std::unique_ptr<Handle>> children;
};

struct ErrorHandle : Handle {
    using Handle::Handle;
    OraError error;  // the diagnostics of the last call that failed or warned
};

struct ServiceContext : Handle {
    using Handle::Handle;
    std::unique_ptr<Session> session;
};

// A define or a bind: where a value of one position goes.
struct ValueTarget : Handle {
    using Handle::Handle;
    oci::ub4 position = 0;
    void* value = nullptr;
    oci::sb4 size = 0;
    oci::ub2 dataType = 0;
    oci::sb2* indicator = nullptr;
    oci::ub2* length = nullptr;
    oci::ub2* returnCode = nullptr;
};

struct StatementHandle;

struct Param : Handle {
    Param(Env* owner, StatementHandle* stmt, int col)
        : Handle(oci::OCI_DTYPE_PARAM, owner), statement(stmt), column(col) {}
    StatementHandle* statement;
    int column;  // 0-based
};

struct StatementHandle : Handle {
    using Handle::Handle;
    std::string sql;
    bool prepared = false;            // OCIStmtPrepare has given a text
    ServiceContext* owner = nullptr;  // the logon whose Session made `statement`
    std::unique_ptr<Statement> statement;
    bool executed = false;  // a query is open for fetching
    std::int64_t rowCount = 0;
    std::map<oci::ub4, std::unique_ptr<ValueTarget>> defines;
    std::map<oci::ub4, std::unique_ptr<ValueTarget>> binds;
    std::vector<std::unique_ptr<Param>> params;

    // Drops the engine statement (before its Session goes).
    void reset() {
        statement.reset();
        owner = nullptr;
        executed = false;
        rowCount = 0;
        params.clear();
    }
};

// The handle behind an OCI pointer when it is a live handle of that type, else null.
template <typename T>
T* handleOf(const void* p, oci::ub4 type) {
    auto* h = static_cast<Handle*>(const_cast<void*>(p));
    if (h == nullptr || h->magic != kHandleMagic || h->type != type) return nullptr;
    return static_cast<T*>(h);
}

}  // namespace localdb::ocilocal
