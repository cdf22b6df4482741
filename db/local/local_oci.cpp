// The OCI calls of the seam answered by the local database engine.
//
// Statements are parsed by the engine when they are executed: OCIStmtPrepare only keeps the
// text, as OCI's own prepare does not reach the server either, so syntax errors surface at
// execute. A query executed with 0 iterations is run and described; with 1 iteration it also
// fetches its first row. Any other statement needs at least one iteration (ORA-24333).
#include "db/local/local_oci.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/utf8_cut.h"
#include "db/local/define_values.h"
#include "db/local/local_service.h"
#include "db/local/oci_handles.h"
#include "localdb/execution/session_context.h"

namespace localdb {

namespace ocilocal {

// Implements the OCI call table over engine objects. A typical call turns its opaque pointers into
// handles with handleOf, clears the error handle and then works, leaving diagnostics there for
// localErrorGet. A logon creates a Session inside a ServiceContext; prepare stores text, binds and
// defines store pointers to caller memory, execute has the Session build and run an engine
// statement, and fetchRow moves rows into the defines. Engine statements must go before the
// Session that made them, which is why this destructor, logoff and the freeing of a service
// context reset statements first.
Env::~Env() {
    // Engine statements first: they belong to the sessions of the service contexts below.
    for (auto& child : children)
        if (child->type == oci::OCI_HTYPE_STMT) static_cast<StatementHandle*>(child.get())->reset();
    // With the engine statements gone the Sessions can end. Resetting leaves null entries in the
    // vector, so nothing may look inside the children between here and the clear.
    for (auto& child : children)
        if (child->type == oci::OCI_HTYPE_SVCCTX) child.reset();
    children.clear();
}

}  // namespace ocilocal

namespace {

using namespace oci;
using namespace ocilocal;

// Handles leave as the address of their Handle base, because handleOf casts the untyped pointer
// straight back to Handle. Passing out a derived pointer as void* would break that if the base sat
// at another address.
template <typename O>
O* toOci(Handle* h) {
    return reinterpret_cast<O*>(h);
}

sword fail(ErrorHandle* err, OraError error) {
    err->error = std::move(error);
    return OCI_ERROR;
}

sword warn(ErrorHandle* err, OraError error) {
    err->error = std::move(error);
    return OCI_SUCCESS_WITH_INFO;
}

// The environment becomes the owner, so the returned pointer is only borrowed and ends with
// releaseChild or the environment.
template <typename T>
T* adopt(Env* env, std::unique_ptr<T> handle) {
    T* raw = handle.get();
    env->children.push_back(std::move(handle));
    return raw;
}

void releaseChild(Env* env, Handle* handle) {
    auto& c = env->children;
    c.erase(std::remove_if(c.begin(), c.end(), [handle](const auto& h) { return h.get() == handle; }),
            c.end());
}

// Drops the engine statements made by a logon's Session before that Session ends.
void dropStatementsOf(ServiceContext* svc) {
    // reset keeps the SQL text, binds and defines, so a statement that loses its logon here can be
    // executed again under another one.
    for (auto& child : svc->env->children) {
        if (child->type != OCI_HTYPE_STMT) continue;
        auto* st = static_cast<StatementHandle*>(child.get());
        if (st->owner == svc) st->reset();
    }
}

std::string_view textOf(const OraText* p, ub4 length) {
    return p == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(p), length);
}

sword localInitialize(ub4, void*, MallocFn, ReallocFn, FreeFn) { return OCI_SUCCESS; }

// No parent owns an environment, so it lives until localHandleFree deletes it. Extra user memory
// is not provided, which the caller sees as a null usrmempp result.
sword localEnvInit(OCIEnv** envp, ub4, std::size_t, void** usrmempp) {
    if (envp == nullptr) return OCI_INVALID_HANDLE;
    *envp = toOci<OCIEnv>(static_cast<Handle*>(new Env));
    if (usrmempp != nullptr) *usrmempp = nullptr;
    return OCI_SUCCESS;
}

// The engine works in UTF-8 only, which is the character set the session asks for.
sword localEnvNlsCreate(OCIEnv** envp, ub4 mode, void*, MallocFn, ReallocFn, FreeFn, std::size_t xtramem,
                        void** usrmempp, ub2, ub2) {
    return localEnvInit(envp, mode, xtramem, usrmempp);
}

// Three kinds can be allocated here; defines, binds and parameter descriptors come from their own
// calls. A service context made here has no Session, unlike the one localLogon creates, so execute
// and the transaction calls refuse it.
sword localHandleAlloc(const void* parent, void** out, ub4 type, std::size_t, void** usrmempp) {
    Env* env = handleOf<Env>(parent, OCI_HTYPE_ENV);
    if (env == nullptr || out == nullptr) return OCI_INVALID_HANDLE;
    if (usrmempp != nullptr) *usrmempp = nullptr;
    switch (type) {
        case OCI_HTYPE_ERROR:
            *out = static_cast<Handle*>(adopt(env, std::make_unique<ErrorHandle>(type, env)));
            return OCI_SUCCESS;
        case OCI_HTYPE_SVCCTX:
            *out = static_cast<Handle*>(adopt(env, std::make_unique<ServiceContext>(type, env)));
            return OCI_SUCCESS;
        case OCI_HTYPE_STMT:
            *out = static_cast<Handle*>(adopt(env, std::make_unique<StatementHandle>(type, env)));
            return OCI_SUCCESS;
        default:
            return OCI_INVALID_HANDLE;
    }
}

sword localHandleFree(void* hndlp, ub4 type) {
    Handle* handle = handleOf<Handle>(hndlp, type);
    if (handle == nullptr) return OCI_INVALID_HANDLE;
    switch (type) {
        case OCI_HTYPE_ENV:
            delete static_cast<Env*>(handle);
            return OCI_SUCCESS;
        case OCI_HTYPE_DEFINE:
        case OCI_HTYPE_BIND:
            return OCI_SUCCESS;  // they go with their statement
        case OCI_HTYPE_SVCCTX:
            dropStatementsOf(static_cast<ServiceContext*>(handle));
            break;
        case OCI_HTYPE_STMT:
            static_cast<StatementHandle*>(handle)->reset();
            break;
        default:
            break;
    }
    releaseChild(handle->env, handle);
    return OCI_SUCCESS;
}

// The service context is created only once the Session exists, so a failed logon leaves svchp
// unwritten and adds no handle to the environment.
sword localLogon(OCIEnv* envhp, OCIError* errhp, OCISvcCtx** svchp, const OraText* username, ub4 unameLen,
                 const OraText* password, ub4 passwdLen, const OraText* dbname, ub4 dbnameLen) {
    Env* env = handleOf<Env>(envhp, OCI_HTYPE_ENV);
    auto* err = handleOf<ErrorHandle>(errhp, OCI_HTYPE_ERROR);
    if (env == nullptr || err == nullptr || svchp == nullptr) return OCI_INVALID_HANDLE;
    err->error = {};
    std::string_view service = textOf(dbname, dbnameLen);
    std::string path = localDatabasePath(service);
    // Also reached for "local:" with no file after it, and for the default service when no data
    // folder can be found.
    if (path.empty())
        return fail(err, oraError(12154, "TNS:could not resolve the connect identifier specified"));
    OraError error;
    if (!prepareLocalDatabase(service, path, error)) return fail(err, std::move(error));
    auto session = Session::logon(path, textOf(username, unameLen), textOf(password, passwdLen), error);
    if (!session) return fail(err, std::move(error));
    auto svc = std::make_unique<ServiceContext>(OCI_HTYPE_SVCCTX, env);
    svc->session = std::move(session);
    *svchp = toOci<OCISvcCtx>(adopt(env, std::move(svc)));
    return OCI_SUCCESS;
}

sword localLogoff(OCISvcCtx* svchp, OCIError* errhp) {
    auto* svc = handleOf<ServiceContext>(svchp, OCI_HTYPE_SVCCTX);
    auto* err = handleOf<ErrorHandle>(errhp, OCI_HTYPE_ERROR);
    if (svc == nullptr || err == nullptr) return OCI_INVALID_HANDLE;
    err->error = {};
    // Releasing the service context destroys its Session, so the order of these two lines matters,
    // and svchp is invalid afterwards.
    dropStatementsOf(svc);
    releaseChild(svc->env, svc);
    return OCI_SUCCESS;
}

sword localStmtPrepare(OCIStmt* stmtp, OCIError* errhp, const OraText* stmt, ub4 stmtLen, ub4, ub4) {
    auto* st = handleOf<StatementHandle>(stmtp, OCI_HTYPE_STMT);
    auto* err = handleOf<ErrorHandle>(errhp, OCI_HTYPE_ERROR);
    if (st == nullptr || err == nullptr) return OCI_INVALID_HANDLE;
    err->error = {};
    // Old binds and defines refer to positions of the previous text and are destroyed, so the
    // caller has to bind and define after preparing. The text is copied, so the caller's buffer
    // need not outlive the call.
    st->reset();
    st->defines.clear();
    st->binds.clear();
    st->sql.assign(textOf(stmt, stmtLen));
    st->prepared = true;
    return OCI_SUCCESS;
}

// The text an input bind gives the engine; empty is NULL.
std::string bindValue(const ValueTarget& b) {
    // An indicator of -1 means NULL and wins over the buffer, which is then not read.
    if (b.indicator != nullptr && *b.indicator == -1) return {};
    const char* p = static_cast<const char*>(b.value);
    std::size_t size = b.size > 0 ? static_cast<std::size_t>(b.size) : 0;
    switch (b.dataType) {
        case SQLT_STR:
            return std::string(p, strnlen(p, size));
        case SQLT_INT:
            if (size == 8) return std::to_string(*static_cast<const std::int64_t*>(b.value));
            if (size == 4) return std::to_string(*static_cast<const std::int32_t*>(b.value));
            if (size == 2) return std::to_string(*static_cast<const std::int16_t*>(b.value));
            return std::to_string(*static_cast<const std::int8_t*>(b.value));
        default:
            // The given length is capped by the buffer: length 50 with size 20 passes 20 bytes.
            // Without a length the whole buffer counts.
            return std::string(p, b.length != nullptr ? std::min<std::size_t>(*b.length, size) : size);
    }
}

// Moves a query to its next row and places its values into the defines.
sword fetchRow(StatementHandle* st, ErrorHandle* err) {
    // executed is set only for queries and is cleared by a cancelling fetch, so both other
    // statements and cancelled cursors end in ORA-01002.
    if (!st->statement || !st->executed) return fail(err, oraError(1002, "fetch out of sequence"));
    OraError error;
    // A false result means either the end of the rows or a failure; only the error object tells
    // them apart.
    if (!st->statement->fetch(error)) {
        if (error) return fail(err, std::move(error));
        return OCI_NO_DATA;
    }
    // The loop goes on after a failed column, so the other buffers still receive this row's
    // values. The first hard failure outranks a truncation, and the row is passed either way: the
    // next fetch moves on.
    OraError firstError;
    OraError truncation;
    const int columns = static_cast<int>(st->statement->columns().size());
    const char decimal = st->owner->session->context().nlsNumericCharacters[0];
    for (auto& [position, define] : st->defines) {
        const int column = static_cast<int>(position) - 1;
        // Defines made before execution are not checked against the select list; position 5 of a
        // three-column query gives index 4 and is skipped.
        if (column >= columns) continue;
        OraError e;
        PlaceResult r = placeColumn(*st->statement, decimal, column, *define, e);
        if (r == PlaceResult::Failed && !firstError) firstError = std::move(e);
        if (r == PlaceResult::Truncated && !truncation) truncation = std::move(e);
    }
    if (firstError) return fail(err, std::move(firstError));
    if (truncation) return warn(err, std::move(truncation));
    return OCI_SUCCESS;
}

sword localStmtExecute(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters, ub4, const OCISnapshot*,
                       OCISnapshot*, ub4) {
    auto* svc = handleOf<ServiceContext>(svchp, OCI_HTYPE_SVCCTX);
    auto* st = handleOf<StatementHandle>(stmtp, OCI_HTYPE_STMT);
    auto* err = handleOf<ErrorHandle>(errhp, OCI_HTYPE_ERROR);
    if (svc == nullptr || st == nullptr || err == nullptr || !svc->session) return OCI_INVALID_HANDLE;
    err->error = {};
    if (!st->prepared) return fail(err, oraError(24337, "statement handle not prepared"));
    // The previous run's engine statement, parameter descriptors and row count go first. The new
    // statement stays in a local until it has run, so a failure up to that point leaves the handle
    // without one and unable to fetch.
    st->reset();
    OraError error;
    std::unique_ptr<Statement> statement = svc->session->prepare(st->sql, error);
    if (!statement) return fail(err, std::move(error));
    const bool query = statement->kind() == StatementKind::Query;
    // The kind is known only after the engine has parsed the text, so a syntax error is reported
    // before a zero iteration count.
    if (iters == 0 && !query) return fail(err, oraError(24333, "zero iteration count"));
    // Bind buffers are read now, not when they were bound, so their memory must still be valid,
    // and changed contents are picked up by a repeated execute. Positions above the statement's
    // bind count are passed over.
    for (auto& [position, bind] : st->binds) {
        if (static_cast<int>(position) > statement->bindCount()) continue;
        if (!statement->bindText(static_cast<int>(position), bindValue(*bind), error))
            return fail(err, std::move(error));
    }
    if (!statement->execute(error)) return fail(err, std::move(error));
    st->statement = std::move(statement);
    st->owner = svc;
    st->rowCount = st->statement->rowCount();
    if (!query) {
        std::string_view rowid = st->statement->returnedRowid();
        // The map is ordered by position, so rbegin is the highest bind. The statement has already
        // run, so a cut rowid is a warning and does not undo it.
        if (!rowid.empty() && !st->binds.empty()) {
            // RETURNING ... INTO is the statement's last placeholder.
            if (placeText(rowid, *st->binds.rbegin()->second, error) == PlaceResult::Truncated)
                return warn(err, std::move(error));
        }
        return OCI_SUCCESS;
    }
    st->executed = true;
    return iters == 0 ? OCI_SUCCESS : fetchRow(st, err);
}

sword localStmtFetch(OCIStmt* stmtp, OCIError* errhp, ub4 nrows, ub2, ub4) {
    auto* st = handleOf<StatementHandle>(stmtp, OCI_HTYPE_STMT);
    auto* err = handleOf<ErrorHandle>(errhp, OCI_HTYPE_ERROR);
    if (st == nullptr || err == nullptr) return OCI_INVALID_HANDLE;
    err->error = {};
    if (nrows == 0) {  // cancels the cursor
        // The engine statement is kept, so its columns can still be described, but fetching needs
        // a new execute.
        st->executed = false;
        return OCI_SUCCESS;
    }
    if (nrows != 1) return fail(err, oraError(3115, "unsupported network datatype or representation"));
    return fetchRow(st, err);
}

// Stores the caller's pointers without copying what they point to; value, indicator, length and
// return code must stay valid for as long as executes or fetches use them.
std::unique_ptr<ValueTarget> makeTarget(ub4 type, Env* env, ub4 position, void* valuep, sb4 valueSz, ub2 dty,
                                        void* indp, ub2* lengthp, ub2* rcodep) {
    auto t = std::make_unique<ValueTarget>(type, env);
    t->position = position;
    t->value = valuep;
    t->size = valueSz;
    t->dataType = dty;
    t->indicator = static_cast<sb2*>(indp);
    t->length = lengthp;
    t->returnCode = rcodep;
    return t;
}

sword localDefineByPos(OCIStmt* stmtp, OCIDefine** defnpp, OCIError* errhp, ub4 position, void* valuep,
                       sb4 valueSz, ub2 dty, void* indp, ub2* rlenp, ub2* rcodep, ub4) {
    auto* st = handleOf<StatementHandle>(stmtp, OCI_HTYPE_STMT);
    auto* err = handleOf<ErrorHandle>(errhp, OCI_HTYPE_ERROR);
    if (st == nullptr || err == nullptr || defnpp == nullptr) return OCI_INVALID_HANDLE;
    err->error = {};
    if (position == 0 || valuep == nullptr || valueSz < 0)
        return fail(err, oraError(1007, "variable not in select list"));
    // The column count exists only after an execute. Earlier defines pass, and fetchRow skips
    // those out of range.
    if (st->statement && position > st->statement->columns().size())
        return fail(err, oraError(1007, "variable not in select list"));
    // Defining a position again replaces its target and destroys the previous define handle.
    auto& slot = st->defines[position];
    slot = makeTarget(OCI_HTYPE_DEFINE, st->env, position, valuep, valueSz, dty, indp, rlenp, rcodep);
    *defnpp = toOci<OCIDefine>(slot.get());
    return OCI_SUCCESS;
}

sword localBindByPos(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp, ub4 position, void* valuep,
                     sb4 valueSz, ub2 dty, void* indp, ub2* alenp, ub2* rcodep, ub4, ub4*, ub4) {
    auto* st = handleOf<StatementHandle>(stmtp, OCI_HTYPE_STMT);
    auto* err = handleOf<ErrorHandle>(errhp, OCI_HTYPE_ERROR);
    if (st == nullptr || err == nullptr || bindpp == nullptr) return OCI_INVALID_HANDLE;
    err->error = {};
    // There is no upper limit here, since placeholders are counted only when the text is parsed at
    // execute.
    if (position == 0 || valuep == nullptr || valueSz < 0)
        return fail(err, oraError(1036, "illegal variable name/number"));
    auto& slot = st->binds[position];
    slot = makeTarget(OCI_HTYPE_BIND, st->env, position, valuep, valueSz, dty, indp, alenp, rcodep);
    *bindpp = toOci<OCIBind>(slot.get());
    return OCI_SUCCESS;
}

sword localParamGet(const void* hndlp, ub4 htype, OCIError* errhp, void** parmdpp, ub4 pos) {
    // Type 0 matches no handle created here, so any other htype falls into the invalid-handle
    // answer.
    auto* st = handleOf<StatementHandle>(hndlp, htype == OCI_HTYPE_STMT ? OCI_HTYPE_STMT : 0);
    auto* err = handleOf<ErrorHandle>(errhp, OCI_HTYPE_ERROR);
    if (st == nullptr || err == nullptr || parmdpp == nullptr) return OCI_INVALID_HANDLE;
    err->error = {};
    if (!st->statement) return fail(err, oraError(24338, "statement handle not executed"));
    if (pos < 1 || pos > st->statement->columns().size())
        return fail(err, oraError(24334, "no descriptor for this position"));
    // Each call makes a new descriptor, even for the same column. It lasts until
    // localDescriptorFree or the statement's next reset, as by a prepare or execute.
    st->params.push_back(std::make_unique<Param>(st->env, st, static_cast<int>(pos) - 1));
    *parmdpp = static_cast<Handle*>(st->params.back().get());
    return OCI_SUCCESS;
}

sword localAttrGet(const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep, ub4 attrtype,
                   OCIError* errhp) {
    auto* err = handleOf<ErrorHandle>(errhp, OCI_HTYPE_ERROR);
    if (err == nullptr || attributep == nullptr) return OCI_INVALID_HANDLE;
    err->error = {};
    if (trghndltyp == OCI_HTYPE_STMT) {
        auto* st = handleOf<StatementHandle>(trgthndlp, OCI_HTYPE_STMT);
        if (st == nullptr) return OCI_INVALID_HANDLE;
        if (attrtype != OCI_ATTR_ROW_COUNT) return fail(err, oraError(24315, "illegal attribute type"));
        *static_cast<ub4*>(attributep) = static_cast<ub4>(st->rowCount);
        return OCI_SUCCESS;
    }
    auto* param = handleOf<Param>(trgthndlp, trghndltyp == OCI_DTYPE_PARAM ? OCI_DTYPE_PARAM : 0);
    if (param == nullptr) return OCI_INVALID_HANDLE;
    const Statement* statement = param->statement->statement.get();
    if (statement == nullptr || param->column >= static_cast<int>(statement->columns().size()))
        return fail(err, oraError(24338, "statement handle not executed"));
    const ColumnDesc& col = statement->columns()[param->column];
    // Each attribute is written at its own width, so the caller's variable must match: two bytes
    // for type, size and precision, one for scale and nullability.
    switch (attrtype) {
        case OCI_ATTR_DATA_TYPE:
            *static_cast<ub2*>(attributep) = col.type;
            break;
        // The attribute has 16 bits; a size of 100000 is reported as 65535 rather than wrapping.
        case OCI_ATTR_DATA_SIZE:
            *static_cast<ub2*>(attributep) = static_cast<ub2>(std::min<std::uint32_t>(col.size, 65535));
            break;
        // The name is not copied. The pointer serves only while the engine statement lives, and
        // the caller should take the text's end from sizep, not from a terminator.
        case OCI_ATTR_NAME:
            *static_cast<const OraText**>(attributep) = reinterpret_cast<const OraText*>(col.name.data());
            if (sizep != nullptr) *sizep = static_cast<ub4>(col.name.size());
            break;
        case OCI_ATTR_PRECISION:
            *static_cast<sb2*>(attributep) = static_cast<sb2>(col.precision);
            break;
        case OCI_ATTR_SCALE:
            *static_cast<signed char*>(attributep) = static_cast<signed char>(col.scale);
            break;
        case OCI_ATTR_IS_NULL:
            *static_cast<ub1*>(attributep) = col.nullable ? 1 : 0;
            break;
        default:
            return fail(err, oraError(24315, "illegal attribute type"));
    }
    return OCI_SUCCESS;
}

// Rows are produced in process, so a prefetch is accepted and has nothing to do.
sword localAttrSet(void* trgthndlp, ub4 trghndltyp, void*, ub4, ub4 attrtype, OCIError* errhp) {
    auto* err = handleOf<ErrorHandle>(errhp, OCI_HTYPE_ERROR);
    auto* st = handleOf<StatementHandle>(trgthndlp, trghndltyp == OCI_HTYPE_STMT ? OCI_HTYPE_STMT : 0);
    if (err == nullptr || st == nullptr) return OCI_INVALID_HANDLE;
    err->error = {};
    if (attrtype != OCI_ATTR_PREFETCH_ROWS) return fail(err, oraError(24315, "illegal attribute type"));
    return OCI_SUCCESS;
}

sword localDescriptorFree(void* descp, ub4 type) {
    auto* param = handleOf<Param>(descp, type == OCI_DTYPE_PARAM ? OCI_DTYPE_PARAM : 0);
    if (param == nullptr) return OCI_INVALID_HANDLE;
    // The owning statement is reached through the descriptor before erasing destroys it. A
    // descriptor already dropped by a reset of its statement must not be passed in.
    auto& params = param->statement->params;
    params.erase(
        std::remove_if(params.begin(), params.end(), [param](const auto& p) { return p.get() == param; }),
        params.end());
    return OCI_SUCCESS;
}

sword endTransaction(OCISvcCtx* svchp, OCIError* errhp, bool commit) {
    auto* svc = handleOf<ServiceContext>(svchp, OCI_HTYPE_SVCCTX);
    auto* err = handleOf<ErrorHandle>(errhp, OCI_HTYPE_ERROR);
    if (svc == nullptr || err == nullptr || !svc->session) return OCI_INVALID_HANDLE;
    err->error = {};
    OraError error;
    bool ok = commit ? svc->session->commit(error) : svc->session->rollback(error);
    return ok ? OCI_SUCCESS : fail(err, std::move(error));
}

sword localTransCommit(OCISvcCtx* svchp, OCIError* errhp, ub4) { return endTransaction(svchp, errhp, true); }
sword localTransRollback(OCISvcCtx* svchp, OCIError* errhp, ub4) {
    return endTransaction(svchp, errhp, false);
}

sword localErrorGet(void* hndlp, ub4 recordno, OraText* sqlstate, sb4* errcodep, OraText* bufp, ub4 bufsiz,
                    ub4 type) {
    // Only error handles keep diagnostics, so another kind of live handle answers that there are
    // none. The Env in the cast is not used as one; only the null test counts.
    if (type != OCI_HTYPE_ERROR)
        return handleOf<Env>(hndlp, type) != nullptr ? OCI_NO_DATA : OCI_INVALID_HANDLE;
    auto* err = handleOf<ErrorHandle>(hndlp, OCI_HTYPE_ERROR);
    if (err == nullptr) return OCI_INVALID_HANDLE;
    // There is at most one record, so a caller looping over recordno stops at 2. Reading does not
    // clear it.
    if (recordno != 1 || !err->error) return OCI_NO_DATA;
    if (sqlstate != nullptr) sqlstate[0] = '\0';
    if (errcodep != nullptr) *errcodep = err->error.code;
    if (bufp != nullptr && bufsiz > 0) {
        std::string text = err->error.text();
        // One byte is kept for the terminator: a bufsiz of 10 takes at most 9 bytes, fewer if a
        // character would be split.
        std::string_view part = ruko::utf8Prefix(text, bufsiz - 1);
        std::memcpy(bufp, part.data(), part.size());
        bufp[part.size()] = '\0';
    }
    return OCI_SUCCESS;
}

// The entries are matched to OciApi's members by position. Commit and rollback have the same
// signature, so swapping them would still compile.
const OciApi kLocalApi = {
    localInitialize,     localEnvInit,     localEnvNlsCreate,  localHandleAlloc, localHandleFree,
    localLogon,          localLogoff,      localStmtPrepare,   localStmtExecute, localStmtFetch,
    localDefineByPos,    localBindByPos,   localParamGet,      localAttrGet,     localAttrSet,
    localDescriptorFree, localTransCommit, localTransRollback, localErrorGet,
};

}  // namespace

const oci::OciApi& localOciApi() { return kLocalApi; }

}  // namespace localdb
