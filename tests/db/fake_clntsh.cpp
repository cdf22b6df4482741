// A stand-in for the vendor's libclntsh.so, built only for the tests. It exports the OCI
// functions under their own names with C linkage and answers them with the local provider of
// the program that loads it (found through rukoTestLocalOciApi), so that the client-library
// provider's dlopen path runs end to end. A service name given to OCILogon is taken as the
// file of a local database, and messages end with a line feed as the vendor's do.
#include "tests/db/fake_clntsh.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace oci;

namespace {

FakeClntshStats stats;

const OciApi& host() {
    static const OciApi* api = [] {
        auto* get = reinterpret_cast<const OciApi* (*)()>(::dlsym(RTLD_DEFAULT, "rukoTestLocalOciApi"));
        if (get == nullptr) {
            std::fprintf(stderr, "fake libclntsh: the loading program does not export rukoTestLocalOciApi\n");
            std::abort();
        }
        return get();
    }();
    return *api;
}

}  // namespace

extern "C" {

const FakeClntshStats* rukoFakeClntshStats() { return &stats; }

sword OCIInitialize(ub4 mode, void* ctxp, MallocFn m, ReallocFn r, FreeFn f) {
    return host().OCIInitialize(mode, ctxp, m, r, f);
}

sword OCIEnvInit(OCIEnv** envp, ub4 mode, std::size_t xtramem, void** usrmempp) {
    ++stats.oldEnvironments;
    return host().OCIEnvInit(envp, mode, xtramem, usrmempp);
}

// Left out of the variant that stands for an old client without it.
#ifndef RUKO_FAKE_WITHOUT_NLS_CREATE
sword OCIEnvNlsCreate(OCIEnv** envp, ub4 mode, void* ctxp, MallocFn m, ReallocFn r, FreeFn f,
                      std::size_t xtramem, void** usrmempp, ub2 charset, ub2 ncharset) {
    ++stats.environments;
    stats.charset = charset;
    return host().OCIEnvNlsCreate(envp, mode, ctxp, m, r, f, xtramem, usrmempp, charset, ncharset);
}
#endif

sword OCIHandleAlloc(const void* parenth, void** hndlpp, ub4 type, std::size_t xtramem, void** usrmempp) {
    return host().OCIHandleAlloc(parenth, hndlpp, type, xtramem, usrmempp);
}

sword OCIHandleFree(void* hndlp, ub4 type) { return host().OCIHandleFree(hndlp, type); }

sword OCILogon(OCIEnv* envhp, OCIError* errhp, OCISvcCtx** svchp, const OraText* username, ub4 unameLen,
               const OraText* password, ub4 passwdLen, const OraText* dbname, ub4 dbnameLen) {
    std::string service = "local:" + std::string(reinterpret_cast<const char*>(dbname), dbnameLen);
    return host().OCILogon(envhp, errhp, svchp, username, unameLen, password, passwdLen,
                           reinterpret_cast<const OraText*>(service.data()),
                           static_cast<ub4>(service.size()));
}

sword OCILogoff(OCISvcCtx* svchp, OCIError* errhp) { return host().OCILogoff(svchp, errhp); }

sword OCIStmtPrepare(OCIStmt* stmtp, OCIError* errhp, const OraText* stmt, ub4 stmtLen, ub4 language,
                     ub4 mode) {
    return host().OCIStmtPrepare(stmtp, errhp, stmt, stmtLen, language, mode);
}

sword OCIStmtExecute(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters, ub4 rowoff,
                     const OCISnapshot* snapIn, OCISnapshot* snapOut, ub4 mode) {
    return host().OCIStmtExecute(svchp, stmtp, errhp, iters, rowoff, snapIn, snapOut, mode);
}

sword OCIStmtFetch(OCIStmt* stmtp, OCIError* errhp, ub4 nrows, ub2 orientation, ub4 mode) {
    return host().OCIStmtFetch(stmtp, errhp, nrows, orientation, mode);
}

sword OCIDefineByPos(OCIStmt* stmtp, OCIDefine** defnpp, OCIError* errhp, ub4 position, void* valuep,
                     sb4 valueSz, ub2 dty, void* indp, ub2* rlenp, ub2* rcodep, ub4 mode) {
    return host().OCIDefineByPos(stmtp, defnpp, errhp, position, valuep, valueSz, dty, indp, rlenp, rcodep,
                                 mode);
}

sword OCIBindByPos(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp, ub4 position, void* valuep, sb4 valueSz,
                   ub2 dty, void* indp, ub2* alenp, ub2* rcodep, ub4 maxarrLen, ub4* curelep, ub4 mode) {
    return host().OCIBindByPos(stmtp, bindpp, errhp, position, valuep, valueSz, dty, indp, alenp, rcodep,
                               maxarrLen, curelep, mode);
}

sword OCIParamGet(const void* hndlp, ub4 htype, OCIError* errhp, void** parmdpp, ub4 pos) {
    return host().OCIParamGet(hndlp, htype, errhp, parmdpp, pos);
}

sword OCIAttrGet(const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep, ub4 attrtype,
                 OCIError* errhp) {
    return host().OCIAttrGet(trgthndlp, trghndltyp, attributep, sizep, attrtype, errhp);
}

sword OCIAttrSet(void* trgthndlp, ub4 trghndltyp, void* attributep, ub4 size, ub4 attrtype, OCIError* errhp) {
    if (trghndltyp == OCI_HTYPE_STMT && attrtype == OCI_ATTR_PREFETCH_ROWS && attributep != nullptr) {
        ++stats.prefetchRequests;
        stats.prefetchRows = *static_cast<const ub4*>(attributep);
    }
    return host().OCIAttrSet(trgthndlp, trghndltyp, attributep, size, attrtype, errhp);
}

sword OCIDescriptorFree(void* descp, ub4 type) { return host().OCIDescriptorFree(descp, type); }

sword OCITransCommit(OCISvcCtx* svchp, OCIError* errhp, ub4 flags) {
    return host().OCITransCommit(svchp, errhp, flags);
}

sword OCITransRollback(OCISvcCtx* svchp, OCIError* errhp, ub4 flags) {
    return host().OCITransRollback(svchp, errhp, flags);
}

sword OCIErrorGet(void* hndlp, ub4 recordno, OraText* sqlstate, sb4* errcodep, OraText* bufp, ub4 bufsiz,
                  ub4 type) {
    sword rc = host().OCIErrorGet(hndlp, recordno, sqlstate, errcodep, bufp, bufsiz, type);
    if (rc == OCI_SUCCESS && bufp != nullptr) {
        std::size_t n = std::strlen(reinterpret_cast<char*>(bufp));
        if (n + 1 < bufsiz) {
            bufp[n] = '\n';
            bufp[n + 1] = '\0';
        }
    }
    return rc;
}

}  // extern "C"
