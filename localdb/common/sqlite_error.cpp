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

namespace {

bool startsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// SQLite's limits and name faults, by the message of an SQLITE_ERROR, as the Oracle error of
// the same meaning; code 0 for any other message.
OraError limitOrName(std::string_view message) {
    if (startsWith(message, "no such table")) return oraError(942);
    if (startsWith(message, "no such column")) return oraError(904, "invalid identifier");
    if (startsWith(message, "too many columns"))
        return oraError(1792, "maximum number of columns in a table or view is 1000");
    if (startsWith(message, "too many terms in compound SELECT"))
        return oraError(1795, "maximum number of expressions in a list is 500 (queries of one compound query)");
    if (startsWith(message, "too many arguments on function"))
        return oraError(939, "too many arguments for function");
    if (startsWith(message, "ESCAPE expression must be a single character"))
        return oraError(1425, "escape character must be character string of length 1");
    if (startsWith(message, "Expression tree is too large") || startsWith(message, "parser stack overflow"))
        return oraError(1795, "maximum number of expressions in a list is 1000 (expression nested too deeply)");
    if (startsWith(message, "LIKE or GLOB pattern too complex"))
        return oraError(1795, "maximum number of expressions in a list is 1000 (LIKE pattern too long)");
    if (startsWith(message, "too many SQL variables"))
        return oraError(1795, "maximum number of expressions in a list is 32766 (bind variables)");
    return {};
}

}  // namespace

OraError sqliteError(int rc, std::string_view message) {
    OraError out;
    if (parseOraMessage(message, out)) return out;
    int primary = rc & 0xff;
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return oraError(54);
        case SQLITE_FULL:
            return oraError(1653, "unable to extend table in tablespace USERS: the disk of the database file is full");
        case SQLITE_READONLY:
            return oraError(16000, "database or pluggable database open for read-only access");
        case SQLITE_CORRUPT:
            return oraError(1578, "ORACLE data block corrupted: the database file is damaged");
        case SQLITE_NOTADB:
            return oraError(1122, "database file failed verification check: not a database file");
        case SQLITE_IOERR:
            return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ
                       ? oraError(1115, "IO error reading block from the database file")
                       : oraError(1114, "IO error writing block to the database file");
        case SQLITE_CANTOPEN:
            return oraError(27041, "unable to open file");
        case SQLITE_NOMEM:
            return oraError(4030, "out of process memory");
        case SQLITE_TOOBIG:
            return oraError(1489, "result of string concatenation is too long");
        case SQLITE_SCHEMA:
            // The object changed under the statement more often than SQLite retries it.
            return oraError(942);
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return oraError(1031);
        case SQLITE_ERROR:
            if (OraError named = limitOrName(message)) return named;
            break;
        default:
            break;
    }
    std::string text = "internal error code, arguments: [sqlite";
    text += std::to_string(rc);
    text += "], [";
    text += message.empty() ? std::string_view(sqlite3_errstr(rc)) : message;
    text += "]";
    return oraError(600, std::move(text));
}

OraError sqliteError(sqlite3* db, int rc) {
    // A write refused for want of space (the disk, a quota or the process's file size limit)
    // is a full disk, whatever SQLite's code for it.
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    return sqliteError(rc, msg ? std::string_view(msg) : std::string_view());
}

}  // namespace localdb
