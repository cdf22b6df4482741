// The database session and its query cursor: the program's only channel to a database.
//
// A COciSession wraps one OCI logon. Operations that talk to the server return 0 on success
// and 1 on failure and leave the status, the Oracle error number and an error text of at most
// 1023 bytes (UTF-8, cut on a character boundary) in the session. Any status other than
// OCI_SUCCESS counts as failure. Column indexes are 0-based. Texts are UTF-8.
//
// The provider is chosen at each Logon by the service name: "local" (the default local
// database) and "local:PATH" (the local database in file PATH) go to the embedded engine;
// every other name goes to the vendor's client library, loaded at the first logon that
// needs it.
//
// Invariants:
//  - The password lives only in the session object and is overwritten when it is replaced and
//    when the object goes.
//  - A cursor's statement handle belongs to the logon that opened it; once that logon has ended
//    the cursor's handle is gone with it, and Fetch/CloseCursor only release the cursor's
//    buffers.
//  - Texts returned by GetText, GetColumnName and GetTypeName stay valid until the next fetch or
//    close of the cursor, or the next GetText of a DATE on the same session.
//  - Not thread-safe: a session and its cursors are used from one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/date_text.h"
#include "db/oci_api.h"

// One column of an open cursor.
struct COciColumn {
    std::int32_t fetchType = 0;      // external type the column is fetched as
    std::int32_t serverType = 0;     // OCI_ATTR_DATA_TYPE
    std::int32_t bufferSize = 0;     // size given to OCI for the value
    std::int32_t describedSize = 0;  // OCI_ATTR_DATA_SIZE
    std::int32_t name = 0;           // offset of the name in COciCursor::names
    std::int32_t slot = 0;           // offset of the value in COciCursor::rowBuffer
    oci::OCIDefine* define = nullptr;
    std::int16_t indicator = 0;  // -1: the value of the current row is NULL
    std::uint16_t returnedLength = 0;
};

// A query cursor: a plain record owned by the caller. OpenCursor fills it, CloseCursor empties
// it. Not copyable (OCI holds pointers into its buffers); moving keeps those buffers in place.
struct COciCursor {
    oci::OCIStmt* statement = nullptr;
    std::int32_t columnCount = 0;
    std::vector<COciColumn> columns;
    std::vector<char> names;      // every column name, each ending with a zero byte
    std::vector<char> rowBuffer;  // one slot per column: buffer size + 5 zeroed spare bytes
    std::int32_t rowBufferSize = 0;

    // The logon the statement handle belongs to (see the session's invariants).
    const oci::OciApi* api = nullptr;
    std::uint64_t logonSerial = 0;

    COciCursor() = default;
    COciCursor(const COciCursor&) = delete;
    COciCursor& operator=(const COciCursor&) = delete;
    // The moved-from cursor is left empty, so that only one of the two can close the handle.
    COciCursor(COciCursor&& other) noexcept { *this = std::move(other); }
    COciCursor& operator=(COciCursor&& other) noexcept {
        if (this == &other) return *this;
        statement = std::exchange(other.statement, nullptr);
        columnCount = std::exchange(other.columnCount, 0);
        columns = std::move(other.columns);
        names = std::move(other.names);
        rowBuffer = std::move(other.rowBuffer);
        rowBufferSize = std::exchange(other.rowBufferSize, 0);
        api = std::exchange(other.api, nullptr);
        logonSerial = std::exchange(other.logonSerial, 0);
        other.columns.clear();
        other.names.clear();
        other.rowBuffer.clear();
        return *this;
    }
};

// A DATE value as GetDate decodes it.
struct OciDateParts {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
};

class COciSession {
  public:
    static constexpr std::size_t kErrorTextSize = 1024;
    static constexpr std::size_t kCredentialSize = 128;
    static constexpr const char* kCredentialTooLong =
        "ユーザーID、パスワードまたはサービス名が長すぎます（127 バイトまで）";

    COciSession();
    // Logs off when connected; overwrites the password.
    ~COciSession();
    COciSession(const COciSession&) = delete;
    COciSession& operator=(const COciSession&) = delete;

    // Each text that is given (non-null) replaces the remembered one; absent texts use the
    // remembered ones. Logs off first when connected. A text of kCredentialSize bytes or more
    // is refused (kCredentialTooLong) and nothing is remembered.
    int Logon(const char* user = nullptr, const char* password = nullptr, const char* service = nullptr);
    int Logoff();
    bool IsConnected() const { return connected_; }
    int Commit();
    int Rollback();

    // Runs a statement that returns no rows; logs on again first when not connected.
    int Execute(std::string_view sql);
    // Runs an INSERT with " RETURNING ROWID INTO :1" appended; on success `rowid` holds the new
    // row's ROWID.
    int ExecuteReturningRowid(std::string_view sql, std::string& rowid);
    // The first column of the first row as an integer. Never logs on again; a NULL or a
    // missing row fails.
    int SelectInt(std::string_view sql, std::int32_t& out);
    // Execute and SelectInt with the placeholders :1, :2, ... of `sql` bound, in order, to
    // `values` as texts (nothing: NULL), which the server converts as it converts a literal.
    // The text of the statement stays the same whatever the values, so the server can keep it
    // prepared; no value ever becomes part of it.
    int ExecuteBound(std::string_view sql, std::span<const std::optional<std::string>> values);
    int SelectIntBound(std::string_view sql, std::span<const std::optional<std::string>> values,
                       std::int32_t& out);

    int OpenCursor(std::string_view sql, COciCursor& cursor);
    // 0 when a row was fetched, 1 otherwise (end of rows included: status OCI_NO_DATA).
    int Fetch(COciCursor& cursor);
    // Only after a successful OpenCursor.
    int CloseCursor(COciCursor& cursor);
    // As CloseCursor, but the status and error text of the last operation stay as they are (a
    // failed fetch stays reported); a failure of the close itself is not recorded.
    void CloseCursorKeepingStatus(COciCursor& cursor);

    // The value of the current row as text: DATE in the session's date format, NULL as "".
    const char* GetText(COciCursor& cursor, int column);
    // The text read as a decimal integer (leading digits only).
    std::int32_t GetInt(const COciCursor& cursor, int column) const;
    double GetDouble(const COciCursor& cursor, int column) const;
    OciDateParts GetDate(const COciCursor& cursor, int column) const;
    const char* GetColumnName(const COciCursor& cursor, int column) const;
    const char* GetTypeName(const COciCursor& cursor, int column) const;
    std::int32_t GetColumnCount(const COciCursor& cursor) const { return cursor.columnCount; }
    bool IsNull(const COciCursor& cursor, int column) const;
    // Index of the first column whose name matches ignoring letter case; 0 when none does.
    int FindColumn(const COciCursor& cursor, std::string_view name) const;

    // Copies `source` doubling every single quote. `destination` must hold twice the length
    // of `source` plus one byte. Returns `destination`.
    static char* QuoteLiteral(const char* source, char* destination);
    static std::string QuoteLiteral(std::string_view source);

    // Records an OCI return code as the status with its text (the server's message for an
    // error); returns it unchanged.
    int CheckStatus(int code);

    int GetStatus() const { return status_; }
    int GetErrorCode() const { return errorCode_; }
    const char* GetErrorText() const { return errorText_; }
    const char* GetUser() const { return user_; }
    const char* GetService() const { return service_; }

    // Number of DATE values converted to text by a query to the server since the last logon
    // (the others were formed in the client).
    int GetDateConversionQueries() const { return dateConversionQueries_; }

    // Where the client library is looked for first: the application installs a function that
    // returns the setting "OciLibrary" of section "Settings" (empty when not set). It is asked
    // at each logon that needs the library until the library has been loaded.
    static void SetOciLibraryLocator(std::function<std::string()> locator);

  private:
    enum class DateModel { Unknown, Client, Server };

    void setFailure(int status, int errorCode, std::string_view text);
    // OCIStmtPrepare and OCIStmtExecute on `statement`, the status recorded; true on success.
    bool prepare(oci::OCIStmt* statement, std::string_view sql);
    bool execute(oci::OCIStmt* statement, unsigned iterations);
    // OCIBindByPos of each value to the prepared statement_; the texts must outlive the execute.
    bool bindTexts(std::span<const std::optional<std::string>> values);
    // Executes the prepared statement_ and reads its first column of the first row.
    int selectPrepared(std::int32_t& out);
    bool reconnectIfNeeded();
    bool freshCursor(const COciCursor& cursor) const;
    void releaseCursor(COciCursor& cursor);
    bool describeAndDefine(COciCursor& cursor);
    bool convertDateOnServer(const char* dateText, char* out, std::size_t outSize);
    void learnDateModel();
    void noticeSessionChange(std::string_view sql);

    int status_ = 0;
    int errorCode_ = 0;
    char errorText_[kErrorTextSize] = {};
    bool connected_ = false;
    char user_[kCredentialSize] = {};
    char password_[kCredentialSize] = {};
    char service_[kCredentialSize] = {};

    const oci::OciApi* api_ = nullptr;
    std::uint64_t logonSerial_ = 0;
    oci::OCIEnv* environment_ = nullptr;
    oci::OCIError* errorHandle_ = nullptr;
    oci::OCISvcCtx* serviceContext_ = nullptr;
    oci::OCIStmt* statement_ = nullptr;

    DateModel dateModel_ = DateModel::Unknown;
    ruko::db::ClientDateModel dateFormat_;  // the model in force when dateModel_ is Client
    int dateConversionQueries_ = 0;
    char dateText_[64] = {};
    char dateFallback_[20] = {};
};
