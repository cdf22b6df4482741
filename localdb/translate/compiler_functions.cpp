// SQLite functions and settings of the compiler's translations.
#include "localdb/translate/compiler_functions.h"

#include <sqlite3.h>

#include "localdb/common/sqlite_error.h"

namespace localdb {

namespace {

void notNull(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc != 2) return;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        const char* msg = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        sqlite3_result_error(ctx, msg ? msg : "ORA-01400: cannot insert NULL", -1);
        return;
    }
    sqlite3_result_value(ctx, argv[0]);
}

}  // namespace

bool registerCompilerFunctions(sqlite3* db, OraError& err) {
    int rc = sqlite3_create_function(db, "ora_not_null", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     notNull, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    err = sqliteError(db, rc);
    return false;
}

}  // namespace localdb
