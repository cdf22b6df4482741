// Failed SQLite calls as Oracle errors.
#include "localdb/common/sqlite_error.h"

#include <sqlite3.h>

#include <string>

namespace localdb {

bool parseOraMessage(std::string_view message, OraError& out) {
    if (message.size() < 11 || message.substr(0, 4) != "ORA-" || message.substr(9, 2) != ": ") return false;
    int code = 0;
    for (std::size_t i = 4; i < 9; ++i) {
        char c = message[i];
        if (c < '0' || c > '9') return false;
        code = code * 10 + (c - '0');
    }
    if (code == 0) return false;
    out = oraError(code, std::string(message.substr(11)));
    return true;
}

OraError sqliteError(int rc, std::string_view message) {
    OraError out;
    if (parseOraMessage(message, out)) return out;
    int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return oraError(54);
    std::string text = "internal error code, arguments: [sqlite";
    text += std::to_string(rc);
    text += "], [";
    text += message.empty() ? std::string_view(sqlite3_errstr(rc)) : message;
    text += "]";
    return oraError(600, std::move(text));
}

OraError sqliteError(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    return sqliteError(rc, msg ? std::string_view(msg) : std::string_view());
}

}  // namespace localdb
