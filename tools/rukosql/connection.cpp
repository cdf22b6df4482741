// The connection rukosql's statements run on, local file or service.
#include "connection.h"

#include <cctype>

#include "base/ascii_case.h"

namespace rukosql {

namespace {

// Runs statements on one of two sessions, a localdb session in local_ or an OCI connection in
// remote_, and hides the difference from the caller. Both logon methods first end the current
// session and store the new logon data, then try to log on, so a failed attempt does not bring the
// former session back. Commit, rollback and run look at local_ first and turn to remote_
// otherwise. Failures come back as false with the message in `error`.
constexpr const char* kNotConnected = "SP2-0640: Not connected";

// Whether `sql` returns rows: it starts, after blanks, comments and parentheses, with SELECT
// or WITH. The session class needs to know, where the local engine tells by itself.
bool isQuery(const std::string& sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c) || c == '(') {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            std::size_t nl = sql.find('\n', i);
            i = nl == std::string::npos ? sql.size() : nl + 1;
        } else if (sql.compare(i, 2, "/*") == 0) {
            std::size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    // Only letters belong to the word, so "select*from t" still gives SELECT.
    std::size_t e = i;
    while (e < sql.size() && std::isalpha(static_cast<unsigned char>(sql[e]))) ++e;
    const std::string word = ruko::asciiUpperText(std::string_view(sql).substr(i, e - i));
    return word == "SELECT" || word == "WITH";
}

}  // namespace

// Does not commit; a caller that wants to keep open work must call commit() first.
Connection::~Connection() {
    logoff();
    password_.assign(password_.size(), '\0');
}

// Overwrites the old password before storing the new one, so `password` must not refer to
// password_ itself. The data is stored before the logon is tried and stays after a failure.
void Connection::remember(const std::string& place, const std::string& user, const std::string& password,
                          bool service) {
    password_.assign(password_.size(), '\0');
    place_ = place;
    user_ = user;
    password_ = password;
    throughService_ = service;
}

bool Connection::logonDatabase(const std::string& database, const std::string& user,
                               const std::string& password, std::string& error) {
    logoff();
    remember(database, user, password, false);
    localdb::OraError err;
    local_ = localdb::Session::logon(database, user, password, err);
    if (local_) return true;
    error = err.text();
    return false;
}

bool Connection::logonService(const std::string& service, const std::string& user,
                              const std::string& password, std::string& error) {
    logoff();
    remember(service, user, password, true);
    // The remote calls return 0 for success.
    if (remote_.Logon(user.c_str(), password.c_str(), service.c_str()) == 0) return true;
    error = remote_.GetErrorText();
    return false;
}

void Connection::logoff() {
    local_.reset();
    if (remote_.IsConnected()) remote_.Logoff();
}

bool Connection::commit(std::string& error) {
    if (local_) {
        localdb::OraError err;
        if (local_->commit(err)) return true;
        error = err.text();
        return false;
    }
    // Without a connection there is nothing to commit, and that counts as success.
    if (!remote_.IsConnected() || remote_.Commit() == 0) return true;
    error = remote_.GetErrorText();
    return false;
}

// Returns nothing, so a failed rollback goes unnoticed by the caller.
void Connection::rollback() {
    localdb::OraError ignored;
    if (local_) local_->rollback(ignored);
    if (remote_.IsConnected()) remote_.Rollback();
}

// Only the local path can set `offset`; on a service it keeps the value the caller passed in.
bool Connection::run(const std::string& sql, localdb::QueryOutput& rows, std::string& error, int& offset) {
    if (local_) return localdb::SessionTarget(*local_).run(sql, rows, error, offset);
    if (!remote_.IsConnected()) {
        error = kNotConnected;
        return false;
    }
    return runRemote(sql, rows, error);
}

bool Connection::runRemote(const std::string& sql, localdb::QueryOutput& rows, std::string& error) {
    if (!isQuery(sql)) {
        if (remote_.Execute(sql) == 0) return true;
        error = remote_.GetErrorText();
        return false;
    }
    // Not forEachRow: the names are needed even when no row comes.
    COciCursor cursor;
    if (remote_.OpenCursor(sql, cursor) != 0) {
        error = remote_.GetErrorText();
        return false;
    }
    const int count = remote_.GetColumnCount(cursor);
    std::vector<std::string> names;
    for (int c = 0; c < count; ++c) names.push_back(remote_.GetColumnName(cursor, c));
    // Handed over before the first fetch, so a query without rows still delivers its names.
    rows.columns(std::move(names));
    std::vector<std::string> values(static_cast<std::size_t>(count));
    while (remote_.Fetch(cursor) == 0) {
        for (int c = 0; c < count; ++c) values[static_cast<std::size_t>(c)] = remote_.GetText(cursor, c);
        rows.row(values);
    }
    // Fetch returns non-zero both at the end of the rows and on an error; only the status tells
    // them apart, and it is read before the cursor is closed.
    const bool ended = remote_.GetStatus() == oci::OCI_NO_DATA;
    remote_.CloseCursorKeepingStatus(cursor);
    if (!ended) {
        error = remote_.GetErrorText();
        return false;
    }
    // Reached only when all rows were fetched. After a failed fetch `rows` may already have
    // received names and rows, but no end().
    rows.end();
    return true;
}

}  // namespace rukosql
