// A prepared SQLite statement that finalizes itself, for the metadata code of the catalog and
// the DDL executor. Failures become OraErrors through sqliteError; no exception is thrown.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/common/sqlite_error.h"

namespace localdb {

class SqliteStmt {
  public:
    SqliteStmt() = default;
    SqliteStmt(const SqliteStmt&) = delete;
    SqliteStmt& operator=(const SqliteStmt&) = delete;
    ~SqliteStmt() { sqlite3_finalize(stmt_); }

    bool prepared() const { return stmt_ != nullptr; }
    bool prepare(sqlite3* db, std::string_view sql, OraError& err) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        db_ = db;
        int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
        if (rc == SQLITE_OK) return true;
        err = sqliteError(db, rc);
        return false;
    }

    // Parameters are 1-based, as in SQLite.
    void bind(int pos, std::int64_t v) { sqlite3_bind_int64(stmt_, pos, v); }
    void bind(int pos, int v) { sqlite3_bind_int64(stmt_, pos, v); }
    void bind(int pos, std::string_view v) {
        sqlite3_bind_text(stmt_, pos, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void bind(int pos, const char* v) { bind(pos, std::string_view(v)); }
    void bind(int pos, const std::string& v) { bind(pos, std::string_view(v)); }
    void bindNull(int pos) { sqlite3_bind_null(stmt_, pos); }
    // Binds NULL for an empty text (metadata texts that are NULL when absent).
    void bindOrNull(int pos, std::string_view v) {
        if (v.empty())
            bindNull(pos);
        else
            bind(pos, v);
    }
    void bind(int pos, const std::optional<int>& v) {
        if (v)
            bind(pos, *v);
        else
            bindNull(pos);
    }

    // Steps once: true with a row, false at the end (err untouched) or on failure (err set).
    bool step(OraError& err) {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) err = sqliteError(db_, rc);
        return false;
    }
    // Runs a statement that returns no rows.
    bool run(OraError& err) {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        err = sqliteError(db_, rc);
        return false;
    }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    std::int64_t int64(int col) const { return sqlite3_column_int64(stmt_, col); }
    int integer(int col) const { return sqlite3_column_int(stmt_, col); }
    int intOr(int col, int fallback) const { return isNull(col) ? fallback : integer(col); }
    std::string text(int col) const {
        const unsigned char* p = sqlite3_column_text(stmt_, col);
        if (!p) return {};
        return std::string(reinterpret_cast<const char*>(p),
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)));
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs SQL text of one or more statements without rows.
inline bool execSql(sqlite3* db, const char* sql, OraError& err) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) return true;
    sqlite3_free(msg);
    err = sqliteError(db, rc);
    return false;
}
inline bool execSql(sqlite3* db, const std::string& sql, OraError& err) {
    return execSql(db, sql.c_str(), err);
}

}  // namespace localdb
