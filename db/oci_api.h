// The OCI seam: our own declarations of the Oracle Call Interface calls, handle types,
// constants and type codes that the session class uses, and the table of function pointers
// through which it calls them.
//
// Two providers fill an OciApi: the local database (db/local, in process) and the vendor's
// client library (libclntsh.so, loaded at run time). The declarations follow the published OCI
// signatures so that the symbols of the vendor library can be stored in the table as they are;
// no vendor header is needed. This header depends on nothing but the standard library, so the
// local provider (db/local) implements it without linking the session layer.
//
// Invariants: every required member of a filled table is non-null; the optional members
// (marked below) may be null, and the caller then takes the documented fallback.
#pragma once

#include <cstddef>
#include <cstdint>

namespace oci {

using sword = std::int32_t;
using sb4 = std::int32_t;
using ub4 = std::uint32_t;
using sb2 = std::int16_t;
using ub2 = std::uint16_t;
using ub1 = std::uint8_t;
using OraText = unsigned char;

// Opaque handles and descriptors; each provider gives them its own layout.
struct OCIEnv;
struct OCIError;
struct OCISvcCtx;
struct OCIStmt;
struct OCIDefine;
struct OCIBind;
struct OCIParam;
struct OCISnapshot;

// Return codes.
constexpr sword OCI_SUCCESS = 0;
constexpr sword OCI_SUCCESS_WITH_INFO = 1;
constexpr sword OCI_NEED_DATA = 99;
constexpr sword OCI_NO_DATA = 100;
constexpr sword OCI_ERROR = -1;
constexpr sword OCI_INVALID_HANDLE = -2;
constexpr sword OCI_STILL_EXECUTING = -3123;
constexpr sword OCI_CONTINUE = -24200;

// Modes and options.
constexpr ub4 OCI_DEFAULT = 0;
constexpr ub4 OCI_NTV_SYNTAX = 1;
constexpr ub2 OCI_FETCH_NEXT = 2;

// Handle and descriptor types.
constexpr ub4 OCI_HTYPE_ENV = 1;
constexpr ub4 OCI_HTYPE_ERROR = 2;
constexpr ub4 OCI_HTYPE_SVCCTX = 3;
constexpr ub4 OCI_HTYPE_STMT = 4;
constexpr ub4 OCI_HTYPE_BIND = 5;
constexpr ub4 OCI_HTYPE_DEFINE = 6;
constexpr ub4 OCI_DTYPE_PARAM = 53;

// Attributes.
constexpr ub4 OCI_ATTR_DATA_SIZE = 1;
constexpr ub4 OCI_ATTR_DATA_TYPE = 2;
constexpr ub4 OCI_ATTR_NAME = 4;
constexpr ub4 OCI_ATTR_PRECISION = 5;
constexpr ub4 OCI_ATTR_SCALE = 6;
constexpr ub4 OCI_ATTR_IS_NULL = 7;
constexpr ub4 OCI_ATTR_ROW_COUNT = 9;
constexpr ub4 OCI_ATTR_PREFETCH_ROWS = 11;

// External and internal data type codes.
constexpr ub2 SQLT_CHR = 1;    // VARCHAR2
constexpr ub2 SQLT_NUM = 2;    // NUMBER
constexpr ub2 SQLT_INT = 3;    // native signed integer
constexpr ub2 SQLT_STR = 5;    // null-terminated text
constexpr ub2 SQLT_LNG = 8;    // LONG
constexpr ub2 SQLT_RID = 11;   // ROWID
constexpr ub2 SQLT_DAT = 12;   // 7-byte internal DATE
constexpr ub2 SQLT_BIN = 23;   // RAW
constexpr ub2 SQLT_LBI = 24;   // LONG RAW
constexpr ub2 SQLT_AFC = 96;   // CHAR
constexpr ub2 SQLT_RDD = 104;  // ROWID as described in a select list
constexpr ub2 SQLT_IBFLOAT = 100;   // BINARY_FLOAT
constexpr ub2 SQLT_IBDOUBLE = 101;  // BINARY_DOUBLE
constexpr ub2 SQLT_CLOB = 112;               // CLOB and NCLOB
constexpr ub2 SQLT_BLOB = 113;               // BLOB
constexpr ub2 SQLT_TIMESTAMP_DESC = 180;     // TIMESTAMP as described in a select list
constexpr ub2 SQLT_TIMESTAMP_TZ_DESC = 181;  // TIMESTAMP WITH TIME ZONE as described
constexpr ub2 SQLT_INTERVAL_YM_DESC = 182;   // INTERVAL YEAR TO MONTH as described
constexpr ub2 SQLT_INTERVAL_DS_DESC = 183;   // INTERVAL DAY TO SECOND as described
constexpr ub2 SQLT_TIMESTAMP_LTZ_DESC = 231;  // TIMESTAMP WITH LOCAL TIME ZONE as described

// Character set id of AL32UTF8 (UTF-8), the client character set on Linux.
constexpr ub2 OCI_AL32UTF8_ID = 873;

using MallocFn = void* (*)(void* ctx, std::size_t size);
using ReallocFn = void* (*)(void* ctx, void* memptr, std::size_t newsize);
using FreeFn = void (*)(void* ctx, void* memptr);

// The OCI calls, one member per function, with the published signatures.
struct OciApi {
    // Optional pair: the old initialisation, used when OCIEnvNlsCreate is missing.
    sword (*OCIInitialize)(ub4 mode, void* ctxp, MallocFn malocfp, ReallocFn ralocfp, FreeFn mfreefp);
    sword (*OCIEnvInit)(OCIEnv** envp, ub4 mode, std::size_t xtramemsz, void** usrmempp);
    // Optional: creates an environment in the given client character sets.
    sword (*OCIEnvNlsCreate)(OCIEnv** envp, ub4 mode, void* ctxp, MallocFn malocfp, ReallocFn ralocfp,
                             FreeFn mfreefp, std::size_t xtramemsz, void** usrmempp, ub2 charset,
                             ub2 ncharset);
    sword (*OCIHandleAlloc)(const void* parenth, void** hndlpp, ub4 type, std::size_t xtramemSz,
                            void** usrmempp);
    sword (*OCIHandleFree)(void* hndlp, ub4 type);
    sword (*OCILogon)(OCIEnv* envhp, OCIError* errhp, OCISvcCtx** svchp, const OraText* username,
                      ub4 unameLen, const OraText* password, ub4 passwdLen, const OraText* dbname,
                      ub4 dbnameLen);
    sword (*OCILogoff)(OCISvcCtx* svchp, OCIError* errhp);
    sword (*OCIStmtPrepare)(OCIStmt* stmtp, OCIError* errhp, const OraText* stmt, ub4 stmtLen, ub4 language,
                            ub4 mode);
    sword (*OCIStmtExecute)(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters, ub4 rowoff,
                            const OCISnapshot* snapIn, OCISnapshot* snapOut, ub4 mode);
    sword (*OCIStmtFetch)(OCIStmt* stmtp, OCIError* errhp, ub4 nrows, ub2 orientation, ub4 mode);
    sword (*OCIDefineByPos)(OCIStmt* stmtp, OCIDefine** defnpp, OCIError* errhp, ub4 position, void* valuep,
                            sb4 valueSz, ub2 dty, void* indp, ub2* rlenp, ub2* rcodep, ub4 mode);
    sword (*OCIBindByPos)(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp, ub4 position, void* valuep,
                          sb4 valueSz, ub2 dty, void* indp, ub2* alenp, ub2* rcodep, ub4 maxarrLen,
                          ub4* curelep, ub4 mode);
    sword (*OCIParamGet)(const void* hndlp, ub4 htype, OCIError* errhp, void** parmdpp, ub4 pos);
    sword (*OCIAttrGet)(const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep, ub4 attrtype,
                        OCIError* errhp);
    // Optional: without it no row prefetch is asked for.
    sword (*OCIAttrSet)(void* trgthndlp, ub4 trghndltyp, void* attributep, ub4 size, ub4 attrtype,
                        OCIError* errhp);
    // Optional: without it parameter descriptors are left to be freed with their statement.
    sword (*OCIDescriptorFree)(void* descp, ub4 type);
    sword (*OCITransCommit)(OCISvcCtx* svchp, OCIError* errhp, ub4 flags);
    sword (*OCITransRollback)(OCISvcCtx* svchp, OCIError* errhp, ub4 flags);
    sword (*OCIErrorGet)(void* hndlp, ub4 recordno, OraText* sqlstate, sb4* errcodep, OraText* bufp,
                         ub4 bufsiz, ub4 type);
};

}  // namespace oci
