// Loading libclntsh.so and filling the call table from its symbols.
#include "db/client_library.h"

#include <dlfcn.h>
#include <glob.h>

#include <algorithm>

#include "base/utf8_cut.h"

namespace ruko::db {

namespace {

constexpr const char* kLibraryName = "libclntsh.so";
constexpr std::size_t kDetailLimit = 600;

struct ClientLibrary {
    std::function<std::string()> locator;
    void* handle = nullptr;
    oci::OciApi api{};
};

ClientLibrary& library() {
    static ClientLibrary lib;
    return lib;
}

std::vector<std::string> globbed(const char* pattern) {
    std::vector<std::string> out;
    glob_t g{};
    if (::glob(pattern, 0, nullptr, &g) == 0)
        for (std::size_t i = 0; i < g.gl_pathc; ++i) out.emplace_back(g.gl_pathv[i]);
    ::globfree(&g);
    // Newest version first: the folders carry the version in their names.
    std::sort(out.rbegin(), out.rend());
    return out;
}

template <typename F>
void resolve(void* handle, const char* name, F& slot) {
    slot = reinterpret_cast<F>(::dlsym(handle, name));
}

// Fills `api` from the library; the name of a missing required call, or empty.
std::string fillApi(void* h, oci::OciApi& api) {
    resolve(h, "OCIInitialize", api.OCIInitialize);
    resolve(h, "OCIEnvInit", api.OCIEnvInit);
    resolve(h, "OCIEnvNlsCreate", api.OCIEnvNlsCreate);
    resolve(h, "OCIHandleAlloc", api.OCIHandleAlloc);
    resolve(h, "OCIHandleFree", api.OCIHandleFree);
    resolve(h, "OCILogon", api.OCILogon);
    resolve(h, "OCILogoff", api.OCILogoff);
    resolve(h, "OCIStmtPrepare", api.OCIStmtPrepare);
    resolve(h, "OCIStmtExecute", api.OCIStmtExecute);
    resolve(h, "OCIStmtFetch", api.OCIStmtFetch);
    resolve(h, "OCIDefineByPos", api.OCIDefineByPos);
    resolve(h, "OCIBindByPos", api.OCIBindByPos);
    resolve(h, "OCIParamGet", api.OCIParamGet);
    resolve(h, "OCIAttrGet", api.OCIAttrGet);
    resolve(h, "OCIAttrSet", api.OCIAttrSet);
    resolve(h, "OCIDescriptorFree", api.OCIDescriptorFree);
    resolve(h, "OCITransCommit", api.OCITransCommit);
    resolve(h, "OCITransRollback", api.OCITransRollback);
    resolve(h, "OCIErrorGet", api.OCIErrorGet);
    if (api.OCIEnvNlsCreate == nullptr && (api.OCIInitialize == nullptr || api.OCIEnvInit == nullptr))
        return "OCIEnvNlsCreate";
    const std::pair<const char*, bool> required[] = {
        {"OCIHandleAlloc", api.OCIHandleAlloc != nullptr},
        {"OCIHandleFree", api.OCIHandleFree != nullptr},
        {"OCILogon", api.OCILogon != nullptr},
        {"OCILogoff", api.OCILogoff != nullptr},
        {"OCIStmtPrepare", api.OCIStmtPrepare != nullptr},
        {"OCIStmtExecute", api.OCIStmtExecute != nullptr},
        {"OCIStmtFetch", api.OCIStmtFetch != nullptr},
        {"OCIDefineByPos", api.OCIDefineByPos != nullptr},
        {"OCIBindByPos", api.OCIBindByPos != nullptr},
        {"OCIParamGet", api.OCIParamGet != nullptr},
        {"OCIAttrGet", api.OCIAttrGet != nullptr},
        {"OCITransCommit", api.OCITransCommit != nullptr},
        {"OCITransRollback", api.OCITransRollback != nullptr},
        {"OCIErrorGet", api.OCIErrorGet != nullptr},
    };
    for (const auto& [name, present] : required)
        if (!present) return name;
    return {};
}

}  // namespace

void setClientLibraryLocator(std::function<std::string()> locator) { library().locator = std::move(locator); }

std::vector<std::string> clientLibraryCandidates(const std::string& located) {
    std::vector<std::string> out;
    if (!located.empty()) out.push_back(located);
    out.emplace_back(kLibraryName);
    for (const char* pattern :
         {"/usr/lib/oracle/*/client64/lib/libclntsh.so", "/opt/oracle/instantclient*/libclntsh.so"})
        for (std::string& path : globbed(pattern)) out.push_back(std::move(path));
    return out;
}

const oci::OciApi* clientLibraryApi(std::string& error) {
    ClientLibrary& lib = library();
    if (lib.handle != nullptr) return &lib.api;
    std::string located = lib.locator ? lib.locator() : std::string();
    std::string firstProblem;
    for (const std::string& path : clientLibraryCandidates(located)) {
        void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        std::string problem;
        if (h == nullptr) {
            const char* why = ::dlerror();
            problem = why != nullptr ? why : path;
        } else {
            oci::OciApi api{};
            std::string missing = fillApi(h, api);
            if (missing.empty()) {
                lib.handle = h;
                lib.api = api;
                return &lib.api;
            }
            problem = path + ": " + missing + " not found";
            ::dlclose(h);
        }
        if (firstProblem.empty()) firstProblem = problem;
    }
    // The detail is cut so that the remedy after it always fits in the session's error text.
    if (firstProblem.size() > kDetailLimit)
        firstProblem = std::string(ruko::utf8Prefix(firstProblem, kDetailLimit)) + "...";
    error = std::string("Oracle クライアントライブラリ ") + kLibraryName + " を読み込めません (" +
            firstProblem +
            ")。Oracle Instant Client をインストールするか、サービス名 \"local\" "
            "でローカルデータベースを使ってください。";
    return nullptr;
}

}  // namespace ruko::db
