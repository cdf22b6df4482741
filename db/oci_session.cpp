// COciSession and COciCursor over the OCI seam.
//
// Every OCI return code passes through CheckStatus, and each operation stops at the first
// call that does not return OCI_SUCCESS. Cursor handles are tagged with the serial number of
// the logon that allocated them: a logoff frees every handle of its environment, so a cursor
// of an earlier logon no longer has a handle to fetch from or free.
#include "db/oci_session.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "base/ascii_case.h"
#include "base/sql_text.h"
#include "base/utf8_cut.h"
#include "db/client_library.h"
#include "db/date_text.h"
#include "db/fixed_field.h"
#include "db/oci_provider.h"

using namespace oci;

namespace {

constexpr const char* kNoMemory = "メモリーが確保できません";
constexpr const char* kDateConversionSql =
    "SELECT TO_CHAR( TO_DATE( '%s' , 'YYYY/MM/DD HH24:MI:SS' ) ) FROM DUAL";
// A date whose fields all differ, so that its text in a model names the model's elements.
constexpr OciDateParts kProbeDate{2003, 12, 31, 23, 59, 58};
constexpr ub4 kPrefetchRows = 256;
constexpr int kSlotSpare = 5;
// The most of a LOB a row holds as text (a BLOB's hexadecimal digits count): far more than a
// grid cell shows, and whole for LOBs of the sizes scripts insert.
constexpr int kLobTextBytes = 1 << 20;

std::atomic<std::uint64_t> nextLogonSerial{1};

const OraText* oraText(const char* s) { return reinterpret_cast<const OraText*>(s); }

}  // namespace

COciSession::COciSession() = default;

COciSession::~COciSession() {
    if (connected_) Logoff();
    explicit_bzero(password_, sizeof password_);
}

void COciSession::SetOciLibraryLocator(std::function<std::string()> locator) {
    ruko::db::setClientLibraryLocator(std::move(locator));
}

void COciSession::setFailure(int status, int errorCode, std::string_view text) {
    status_ = status;
    errorCode_ = errorCode;
    std::string_view part = ruko::utf8Prefix(text, sizeof errorText_ - 1);
    std::memcpy(errorText_, part.data(), part.size());
    errorText_[part.size()] = '\0';
}

bool COciSession::prepare(OCIStmt* statement, std::string_view sql) {
    return CheckStatus(api_->OCIStmtPrepare(statement, errorHandle_, oraText(sql.data()),
                                            static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT)) ==
           OCI_SUCCESS;
}

bool COciSession::execute(OCIStmt* statement, unsigned iterations) {
    return CheckStatus(api_->OCIStmtExecute(serviceContext_, statement, errorHandle_, iterations, 0, nullptr,
                                            nullptr, OCI_DEFAULT)) == OCI_SUCCESS;
}

int COciSession::CheckStatus(int code) {
    const char* name = nullptr;
    switch (code) {
        case OCI_SUCCESS:
            name = "OCI_SUCCESS";
            break;
        case OCI_SUCCESS_WITH_INFO:
            name = "OCI_SUCCESS_WITH_INFO";
            break;
        case OCI_NEED_DATA:
            name = "OCI_NEED_DATA";
            break;
        case OCI_NO_DATA:
            name = "OCI_NODATA";
            break;
        case OCI_CONTINUE:
            name = "OCI_CONTINUE";
            break;
        case OCI_STILL_EXECUTING:
            name = "OCI_STILL_EXECUTE";
            break;
        case OCI_INVALID_HANDLE:
            name = "OCI_INVALID_HANDLE";
            break;
        default:
            break;
    }
    if (name != nullptr) {
        setFailure(code, 0, name);
        return code;
    }
    sb4 oraCode = 0;
    OraText message[kErrorTextSize] = {};
    if (api_ != nullptr && errorHandle_ != nullptr)
        api_->OCIErrorGet(errorHandle_, 1, nullptr, &oraCode, message, sizeof message, OCI_HTYPE_ERROR);
    std::string_view text(reinterpret_cast<const char*>(message),
                          strnlen(reinterpret_cast<const char*>(message), sizeof message));
    // The client library ends its messages with a line feed, which is no part of the text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    setFailure(code, oraCode, text.empty() ? std::string_view("OCI_ERROR") : text);
    return code;
}

int COciSession::Logon(const char* user, const char* password, const char* service) {
    if (connected_) Logoff();
    // A cut name would log on elsewhere (a local database at a shortened path): refuse it.
    for (const char* given : {user, password, service}) {
        if (given != nullptr && std::strlen(given) >= kCredentialSize) {
            setFailure(-1, -1, kCredentialTooLong);
            return 1;
        }
    }
    if (user != nullptr) ruko::db::copyToField(user_, sizeof user_, user);
    if (password != nullptr) ruko::db::copyToField(password_, sizeof password_, password);
    if (service != nullptr) ruko::db::copyToField(service_, sizeof service_, service);
    dateModel_ = DateModel::Unknown;
    dateFormat_ = {};
    dateConversionQueries_ = 0;

    std::string problem;
    api_ = ruko::db::ociProviderFor(service_, problem);
    if (api_ == nullptr) {
        setFailure(-1, -1, problem);
        return 1;
    }

    sword rc = OCI_SUCCESS;
    if (api_->OCIEnvNlsCreate != nullptr) {
        rc = api_->OCIEnvNlsCreate(&environment_, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                                   OCI_AL32UTF8_ID, OCI_AL32UTF8_ID);
    } else {
        rc = api_->OCIInitialize(OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr);
        if (rc == OCI_SUCCESS) rc = api_->OCIEnvInit(&environment_, OCI_DEFAULT, 0, nullptr);
    }
    void* handle = nullptr;
    if (CheckStatus(rc) == OCI_SUCCESS &&
        CheckStatus(api_->OCIHandleAlloc(environment_, &handle, OCI_HTYPE_ERROR, 0, nullptr)) ==
            OCI_SUCCESS) {
        errorHandle_ = static_cast<OCIError*>(handle);
        handle = nullptr;
        if (CheckStatus(api_->OCIHandleAlloc(environment_, &handle, OCI_HTYPE_STMT, 0, nullptr)) ==
            OCI_SUCCESS) {
            statement_ = static_cast<OCIStmt*>(handle);
            const ub4 userLength = static_cast<ub4>(std::strlen(user_));
            const ub4 passwordLength = static_cast<ub4>(std::strlen(password_));
            const ub4 serviceLength = static_cast<ub4>(std::strlen(service_));
            CheckStatus(api_->OCILogon(environment_, errorHandle_, &serviceContext_, oraText(user_),
                                       userLength, oraText(password_), passwordLength, oraText(service_),
                                       serviceLength));
        }
    }
    if (status_ != OCI_SUCCESS) {
        // The error text of the failed call stays; freeing must not replace it.
        if (statement_ != nullptr) api_->OCIHandleFree(statement_, OCI_HTYPE_STMT);
        if (errorHandle_ != nullptr) api_->OCIHandleFree(errorHandle_, OCI_HTYPE_ERROR);
        if (environment_ != nullptr) api_->OCIHandleFree(environment_, OCI_HTYPE_ENV);
        statement_ = nullptr;
        errorHandle_ = nullptr;
        environment_ = nullptr;
        serviceContext_ = nullptr;
        return 1;
    }
    logonSerial_ = nextLogonSerial++;
    connected_ = true;
    return 0;
}

int COciSession::Logoff() {
    if (!connected_) return status_ == OCI_SUCCESS ? 0 : 1;
    int last = CheckStatus(api_->OCILogoff(serviceContext_, errorHandle_));
    last = CheckStatus(api_->OCIHandleFree(statement_, OCI_HTYPE_STMT));
    OCIError* errorHandle = errorHandle_;
    // A failure to free the error handle cannot be asked of that handle.
    errorHandle_ = nullptr;
    last = CheckStatus(api_->OCIHandleFree(errorHandle, OCI_HTYPE_ERROR));
    api_->OCIHandleFree(environment_, OCI_HTYPE_ENV);
    environment_ = nullptr;
    serviceContext_ = nullptr;
    statement_ = nullptr;
    connected_ = false;
    dateModel_ = DateModel::Unknown;
    return last == OCI_SUCCESS ? 0 : 1;
}

bool COciSession::reconnectIfNeeded() {
    if (connected_) return true;
    return Logon() == 0;
}

int COciSession::Commit() {
    if (!connected_) return CheckStatus(OCI_INVALID_HANDLE) == OCI_SUCCESS ? 0 : 1;
    return CheckStatus(api_->OCITransCommit(serviceContext_, errorHandle_, OCI_DEFAULT)) == OCI_SUCCESS ? 0
                                                                                                        : 1;
}

int COciSession::Rollback() {
    if (!connected_) return CheckStatus(OCI_INVALID_HANDLE) == OCI_SUCCESS ? 0 : 1;
    return CheckStatus(api_->OCITransRollback(serviceContext_, errorHandle_, OCI_DEFAULT)) == OCI_SUCCESS ? 0
                                                                                                          : 1;
}

int COciSession::Execute(std::string_view sql) {
    if (!reconnectIfNeeded()) return 1;
    if (!prepare(statement_, sql) || !execute(statement_, 1)) return 1;
    noticeSessionChange(sql);
    return 0;
}

void COciSession::noticeSessionChange(std::string_view sql) {
    std::string model;
    switch (ruko::db::dateFormatChangeOf(sql, model)) {
        case ruko::db::DateFormatChange::None:
            return;
        case ruko::db::DateFormatChange::Unknown:
            dateModel_ = DateModel::Unknown;
            return;
        case ruko::db::DateFormatChange::Set:
            if (!ruko::db::isClientDateModel(model)) {
                dateModel_ = DateModel::Server;
            } else if (ruko::db::dateModelHasMonthName(model)) {
                dateModel_ = DateModel::Unknown;  // the month's language is confirmed by the probe
            } else {
                dateModel_ = DateModel::Client;
                dateFormat_ = ruko::db::compileClientDateModel(model);
            }
            return;
    }
}

int COciSession::ExecuteReturningRowid(std::string_view sql, std::string& rowid) {
    std::string text;
    try {
        text.reserve(sql.size() + 32);
        text.append(sql).append(" RETURNING ROWID INTO :1");
    } catch (const std::bad_alloc&) {
        return 1;
    }
    if (!reconnectIfNeeded()) return 1;
    if (!prepare(statement_, text)) return 1;
    char buffer[24] = {};
    OCIBind* bind = nullptr;
    if (CheckStatus(api_->OCIBindByPos(statement_, &bind, errorHandle_, 1, buffer, 23, SQLT_STR, nullptr,
                                       nullptr, nullptr, 0, nullptr, OCI_DEFAULT)) != OCI_SUCCESS)
        return 1;
    if (!execute(statement_, 1)) return 1;
    rowid.assign(buffer, strnlen(buffer, 22));
    return 0;
}

bool COciSession::bindTexts(std::span<const std::optional<std::string>> values) {
    static const char kEmpty[] = "";
    static std::int16_t nullIndicator = -1;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<std::string>& v = values[i];
        OCIBind* bind = nullptr;
        void* text = const_cast<char*>(v ? v->c_str() : kEmpty);
        const auto size = static_cast<std::int32_t>(v ? v->size() + 1 : 1);
        if (CheckStatus(api_->OCIBindByPos(statement_, &bind, errorHandle_, static_cast<std::uint32_t>(i + 1),
                                           text, size, SQLT_STR, v ? nullptr : &nullIndicator, nullptr,
                                           nullptr, 0, nullptr, OCI_DEFAULT)) != OCI_SUCCESS)
            return false;
    }
    return true;
}

int COciSession::ExecuteBound(std::string_view sql, std::span<const std::optional<std::string>> values) {
    if (!reconnectIfNeeded()) return 1;
    if (!prepare(statement_, sql) || !bindTexts(values) || !execute(statement_, 1)) return 1;
    return 0;
}

int COciSession::SelectIntBound(std::string_view sql, std::span<const std::optional<std::string>> values,
                                std::int32_t& out) {
    if (!connected_) return CheckStatus(OCI_INVALID_HANDLE) == OCI_SUCCESS ? 0 : 1;
    if (!prepare(statement_, sql) || !bindTexts(values)) return 1;
    return selectPrepared(out);
}

int COciSession::SelectInt(std::string_view sql, std::int32_t& out) {
    if (!connected_) return CheckStatus(OCI_INVALID_HANDLE) == OCI_SUCCESS ? 0 : 1;
    if (!prepare(statement_, sql)) return 1;
    return selectPrepared(out);
}

int COciSession::selectPrepared(std::int32_t& out) {
    if (!execute(statement_, 0)) return 1;
    std::int32_t value = 0;
    OCIDefine* define = nullptr;
    if (CheckStatus(api_->OCIDefineByPos(statement_, &define, errorHandle_, 1, &value, sizeof value, SQLT_INT,
                                         nullptr, nullptr, nullptr, OCI_DEFAULT)) != OCI_SUCCESS)
        return 1;
    if (CheckStatus(api_->OCIStmtFetch(statement_, errorHandle_, 1, OCI_FETCH_NEXT, OCI_DEFAULT)) !=
        OCI_SUCCESS)
        return 1;
    out = value;
    return 0;
}

bool COciSession::freshCursor(const COciCursor& cursor) const {
    return connected_ && cursor.statement != nullptr && cursor.api == api_ &&
           cursor.logonSerial == logonSerial_;
}

void COciSession::releaseCursor(COciCursor& cursor) {
    cursor.columns.clear();
    cursor.names.clear();
    cursor.rowBuffer.clear();
    cursor.columnCount = 0;
    cursor.rowBufferSize = 0;
    cursor.statement = nullptr;
    cursor.api = nullptr;
    cursor.logonSerial = 0;
}

int COciSession::OpenCursor(std::string_view sql, COciCursor& cursor) {
    if (!reconnectIfNeeded()) return 1;
    // A cursor opened again without a close would lose its handle.
    if (freshCursor(cursor)) api_->OCIHandleFree(cursor.statement, OCI_HTYPE_STMT);
    releaseCursor(cursor);

    void* handle = nullptr;
    if (CheckStatus(api_->OCIHandleAlloc(environment_, &handle, OCI_HTYPE_STMT, 0, nullptr)) != OCI_SUCCESS)
        return 1;
    cursor.statement = static_cast<OCIStmt*>(handle);
    cursor.api = api_;
    cursor.logonSerial = logonSerial_;

    bool ok = prepare(cursor.statement, sql);
    if (ok && api_->OCIAttrSet != nullptr) {
        // Rows are read one per Fetch; the prefetch spares a round trip for each of them.
        ub4 rows = kPrefetchRows;
        api_->OCIAttrSet(cursor.statement, OCI_HTYPE_STMT, &rows, sizeof rows, OCI_ATTR_PREFETCH_ROWS,
                         errorHandle_);
    }
    ok = ok && execute(cursor.statement, 0);
    ok = ok && describeAndDefine(cursor);
    if (!ok) {
        api_->OCIHandleFree(cursor.statement, OCI_HTYPE_STMT);
        releaseCursor(cursor);
        return 1;
    }
    return 0;
}

bool COciSession::describeAndDefine(COciCursor& cursor) {
    try {
        for (ub4 position = 1;; ++position) {
            void* param = nullptr;
            if (api_->OCIParamGet(cursor.statement, OCI_HTYPE_STMT, errorHandle_, &param, position) !=
                OCI_SUCCESS)
                break;
            ub2 type = 0;
            ub2 size = 0;
            OraText* name = nullptr;
            ub4 nameLength = 0;
            bool described = CheckStatus(api_->OCIAttrGet(param, OCI_DTYPE_PARAM, &type, nullptr,
                                                          OCI_ATTR_DATA_TYPE, errorHandle_)) == OCI_SUCCESS &&
                             CheckStatus(api_->OCIAttrGet(param, OCI_DTYPE_PARAM, &size, nullptr,
                                                          OCI_ATTR_DATA_SIZE, errorHandle_)) == OCI_SUCCESS &&
                             CheckStatus(api_->OCIAttrGet(param, OCI_DTYPE_PARAM, &name, &nameLength,
                                                          OCI_ATTR_NAME, errorHandle_)) == OCI_SUCCESS;
            if (api_->OCIDescriptorFree != nullptr) api_->OCIDescriptorFree(param, OCI_DTYPE_PARAM);
            // A column that cannot be described would silently drop out of the rows.
            if (!described) return false;

            COciColumn column;
            column.serverType = type;
            column.describedSize = size;
            switch (type) {
                case SQLT_NUM:
                    column.fetchType = SQLT_STR;
                    // Oracle's longest text of a number: a sign, a point and 40 digits, or an
                    // exponent form; with room to spare and the terminator.
                    column.bufferSize = 64;
                    break;
                case SQLT_IBFLOAT:
                case SQLT_IBDOUBLE:
                    // The server's text: -1.2345678901234567E-308 and the terminator, or Nan, Inf.
                    column.fetchType = SQLT_STR;
                    column.bufferSize = 32;
                    break;
                case SQLT_LNG:
                case SQLT_LBI:
                    column.fetchType = SQLT_STR;
                    column.bufferSize = 32767;
                    break;
                case SQLT_RID:
                case SQLT_RDD:
                    column.fetchType = SQLT_STR;
                    column.bufferSize = 22;
                    break;
                case SQLT_TIMESTAMP_DESC:
                case SQLT_TIMESTAMP_TZ_DESC:
                case SQLT_TIMESTAMP_LTZ_DESC:
                    // The server's text in NLS_TIMESTAMP_FORMAT: spelled months and days, nine
                    // fractional digits and quoted text fit with room to spare.
                    column.fetchType = SQLT_STR;
                    column.bufferSize = 256;
                    break;
                case SQLT_INTERVAL_YM_DESC:
                case SQLT_INTERVAL_DS_DESC:
                    // The server's text: '-999999999 23:59:59.999999999' and the terminator.
                    column.fetchType = SQLT_STR;
                    column.bufferSize = 32;
                    break;
                case SQLT_CLOB:
                case SQLT_BLOB:
                    // As text (a BLOB in hexadecimal) up to what a grid cell shows: LOBs have no
                    // length limit of their own.
                    column.fetchType = SQLT_STR;
                    column.bufferSize = kLobTextBytes + 1;
                    break;
                case SQLT_BIN:
                    // Two hexadecimal digits per byte and the terminator.
                    column.fetchType = SQLT_STR;
                    column.bufferSize = 2 * size + 1;
                    break;
                case SQLT_CHR:
                case SQLT_AFC:
                    column.fetchType = type;
                    column.bufferSize = std::min(size * ruko::db::characterExpansion(api_), 32767);
                    break;
                default:
                    column.fetchType = type;
                    column.bufferSize = size;
                    break;
            }
            column.name = static_cast<std::int32_t>(cursor.names.size());
            column.slot = cursor.rowBufferSize;
            cursor.names.insert(cursor.names.end(), reinterpret_cast<const char*>(name),
                                reinterpret_cast<const char*>(name) + (name != nullptr ? nameLength : 0));
            cursor.names.push_back('\0');
            cursor.rowBufferSize += column.bufferSize + kSlotSpare;
            cursor.columns.push_back(column);
        }
        if (cursor.columns.empty()) {
            setFailure(-1, -1, kNoMemory);
            return false;
        }
        cursor.rowBuffer.assign(static_cast<std::size_t>(cursor.rowBufferSize), '\0');
    } catch (const std::bad_alloc&) {
        setFailure(-1, -1, kNoMemory);
        return false;
    }
    cursor.columnCount = static_cast<std::int32_t>(cursor.columns.size());
    for (std::size_t i = 0; i < cursor.columns.size(); ++i) {
        COciColumn& c = cursor.columns[i];
        if (CheckStatus(api_->OCIDefineByPos(cursor.statement, &c.define, errorHandle_,
                                             static_cast<ub4>(i + 1), cursor.rowBuffer.data() + c.slot,
                                             c.bufferSize, static_cast<ub2>(c.fetchType), &c.indicator,
                                             &c.returnedLength, nullptr, OCI_DEFAULT)) != OCI_SUCCESS)
            return false;
    }
    return true;
}

int COciSession::Fetch(COciCursor& cursor) {
    if (!freshCursor(cursor)) return CheckStatus(OCI_INVALID_HANDLE) == OCI_SUCCESS ? 0 : 1;
    std::fill(cursor.rowBuffer.begin(), cursor.rowBuffer.end(), '\0');
    CheckStatus(api_->OCIStmtFetch(cursor.statement, errorHandle_, 1, OCI_FETCH_NEXT, OCI_DEFAULT));
    // A NULL fetched into a column without an indicator still gives a row.
    if (status_ != OCI_SUCCESS && errorCode_ == 1405) CheckStatus(OCI_SUCCESS);
    return status_ == OCI_SUCCESS ? 0 : 1;
}

int COciSession::CloseCursor(COciCursor& cursor) {
    int result = 0;
    if (freshCursor(cursor))
        result = CheckStatus(api_->OCIHandleFree(cursor.statement, OCI_HTYPE_STMT)) == OCI_SUCCESS ? 0 : 1;
    releaseCursor(cursor);
    return result;
}

void COciSession::CloseCursorKeepingStatus(COciCursor& cursor) {
    if (freshCursor(cursor)) api_->OCIHandleFree(cursor.statement, OCI_HTYPE_STMT);
    releaseCursor(cursor);
}

namespace {

const COciColumn* columnOf(const COciCursor& cursor, int column) {
    if (column < 0 || column >= cursor.columnCount) return nullptr;
    return &cursor.columns[static_cast<std::size_t>(column)];
}

}  // namespace

const char* COciSession::GetText(COciCursor& cursor, int column) {
    const COciColumn* c = columnOf(cursor, column);
    if (c == nullptr) return "";
    const char* slot = cursor.rowBuffer.data() + c->slot;
    if (c->serverType != SQLT_DAT) return slot;
    if (c->indicator == -1) return "";

    OciDateParts d = GetDate(cursor, column);
    const bool inRange = d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12;
    if (dateModel_ == DateModel::Unknown && inRange) learnDateModel();
    if (dateModel_ == DateModel::Client && inRange) {
        ruko::db::formatClientDate(d, dateFormat_, dateText_, sizeof dateText_);
        return dateText_;
    }
    std::snprintf(dateFallback_, sizeof dateFallback_, "%04d/%02d/%02d %02d:%02d:%02d", d.year, d.month,
                  d.day, d.hour, d.minute, d.second);
    return convertDateOnServer(dateFallback_, dateText_, sizeof dateText_) ? dateText_ : dateFallback_;
}

bool COciSession::convertDateOnServer(const char* dateText, char* out, std::size_t outSize) {
    if (!connected_) return false;
    ++dateConversionQueries_;
    char sql[128];
    std::snprintf(sql, sizeof sql, kDateConversionSql, dateText);
    // The text is the server's conversion, which fits in 40 bytes.
    char buffer[40] = {};
    OCIDefine* define = nullptr;
    bool ok =
        prepare(statement_, sql) && execute(statement_, 0) &&
        CheckStatus(api_->OCIDefineByPos(statement_, &define, errorHandle_, 1, buffer, sizeof buffer,
                                         SQLT_STR, nullptr, nullptr, nullptr, OCI_DEFAULT)) == OCI_SUCCESS &&
        CheckStatus(api_->OCIStmtFetch(statement_, errorHandle_, 1, OCI_FETCH_NEXT, OCI_DEFAULT)) ==
            OCI_SUCCESS;
    if (!ok) return false;
    std::size_t n = strnlen(buffer, sizeof buffer - 1);
    if (n >= outSize) n = outSize - 1;
    std::memcpy(out, buffer, n);
    out[n] = '\0';
    return true;
}

// Finds out which model the session's date format is by converting a probe date on the
// server once and comparing it with the client's texts of that date.
void COciSession::learnDateModel() {
    char probe[20];
    std::snprintf(probe, sizeof probe, "%04d/%02d/%02d %02d:%02d:%02d", kProbeDate.year, kProbeDate.month,
                  kProbeDate.day, kProbeDate.hour, kProbeDate.minute, kProbeDate.second);
    char serverText[64] = {};
    dateModel_ = DateModel::Server;
    if (!convertDateOnServer(probe, serverText, sizeof serverText)) return;
    for (std::string_view model : ruko::db::clientDateModels()) {
        char clientText[64];
        ruko::db::formatClientDate(kProbeDate, model, clientText, sizeof clientText);
        if (std::strcmp(clientText, serverText) == 0) {
            dateModel_ = DateModel::Client;
            dateFormat_ = ruko::db::compileClientDateModel(model);
            return;
        }
    }
}

std::int32_t COciSession::GetInt(const COciCursor& cursor, int column) const {
    const COciColumn* c = columnOf(cursor, column);
    if (c == nullptr) return 0;
    std::string_view text(cursor.rowBuffer.data() + c->slot);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? std::numeric_limits<std::int32_t>::min()
                                     : std::numeric_limits<std::int32_t>::max();
    if (ec != std::errc()) return 0;
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

double COciSession::GetDouble(const COciCursor& cursor, int column) const {
    const COciColumn* c = columnOf(cursor, column);
    if (c == nullptr) return 0;
    std::string_view text(cursor.rowBuffer.data() + c->slot);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // The server writes the session's decimal character; from_chars reads the C locale's
    // syntax whatever the process locale is.
    const std::string plain = ruko::sqlNumber(text);
    double value = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return value;
}

OciDateParts COciSession::GetDate(const COciCursor& cursor, int column) const {
    const COciColumn* c = columnOf(cursor, column);
    if (c == nullptr) return {};
    const auto* b = reinterpret_cast<const unsigned char*>(cursor.rowBuffer.data() + c->slot);
    return OciDateParts{(b[0] - 101) * 100 + b[1], b[2], b[3], b[4] - 1, b[5] - 1, b[6] - 1};
}

const char* COciSession::GetColumnName(const COciCursor& cursor, int column) const {
    const COciColumn* c = columnOf(cursor, column);
    return c == nullptr ? "" : cursor.names.data() + c->name;
}

const char* COciSession::GetTypeName(const COciCursor& cursor, int column) const {
    const COciColumn* c = columnOf(cursor, column);
    if (c == nullptr) return "UNKNOWN";
    switch (c->serverType) {
        case 1:
        case 9:
            return "VARCHAR2";
        case 2:
            return "NUMBER";
        case 8:
            return "LONG";
        case 11:
        case 104:
            return "ROWID";
        case 12:
            return "DATE";
        case SQLT_TIMESTAMP_DESC:
            return "TIMESTAMP";
        case SQLT_CLOB:
            return "CLOB";
        case SQLT_BLOB:
            return "BLOB";
        case SQLT_IBFLOAT:
            return "BINARY_FLOAT";
        case SQLT_IBDOUBLE:
            return "BINARY_DOUBLE";
        case SQLT_TIMESTAMP_TZ_DESC:
            return "TIMESTAMP WITH TIME ZONE";
        case SQLT_TIMESTAMP_LTZ_DESC:
            return "TIMESTAMP WITH LOCAL TIME ZONE";
        case SQLT_INTERVAL_YM_DESC:
            return "INTERVAL YEAR TO MONTH";
        case SQLT_INTERVAL_DS_DESC:
            return "INTERVAL DAY TO SECOND";
        case 23:
            return "RAW";
        case 24:
            return "LONG RAW";
        case 96:
            return "CHAR";
        default:
            return "UNKNOWN";
    }
}

bool COciSession::IsNull(const COciCursor& cursor, int column) const {
    const COciColumn* c = columnOf(cursor, column);
    return c != nullptr && c->indicator == -1;
}

int COciSession::FindColumn(const COciCursor& cursor, std::string_view name) const {
    for (int i = 0; i < cursor.columnCount; ++i) {
        const std::string_view candidate(cursor.names.data() +
                                         cursor.columns[static_cast<std::size_t>(i)].name);
        if (ruko::equalsIgnoringCase(candidate, name)) return i;
    }
    return 0;
}

char* COciSession::QuoteLiteral(const char* source, char* destination) {
    const std::string body = ruko::sqlLiteralBody(source != nullptr ? source : "");
    std::memcpy(destination, body.c_str(), body.size() + 1);
    return destination;
}

std::string COciSession::QuoteLiteral(std::string_view source) { return ruko::sqlLiteralBody(source); }
