// The local database: an embedded Oracle stand-in that stores each database in one SQLite file.
//
// This header is the engine's public face, used by its OCI provider, by rukosql and by tests.
// A Session is one logon: its own SQLite connection with its own transaction. A Statement is
// one parsed, bound and prepared SQL statement of that session.
//
// Contracts:
//  - Every operation reports failure by returning false (or null) and filling an OraError;
//    no exception leaves the engine.
//  - A failed statement leaves nothing of itself behind; the transaction goes on.
//  - DDL commits before and after itself. DML stays open until commit or rollback.
//  - Not thread-safe: a session and its statements are used from one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/common/ora_error.h"
#include "localdb/common/ora_types.h"

namespace localdb {

struct SessionContext;

enum class StatementKind {
    Query,           // SELECT: has columns, rows are fetched
    Dml,             // INSERT, UPDATE, DELETE
    Ddl,             // CREATE, ALTER, DROP, TRUNCATE, COMMENT, GRANT, REVOKE, ANALYZE
    Transaction,     // COMMIT, ROLLBACK
    SessionControl,  // ALTER SESSION, ALTER SYSTEM
};

class Statement {
public:
    virtual ~Statement() = default;

    virtual StatementKind kind() const = 0;
    // Result columns of a query, described as Oracle describes them; empty for other kinds.
    virtual const std::vector<ColumnDesc>& columns() const = 0;

    // Number of :name or :n placeholders, in order of appearance.
    virtual int bindCount() const { return 0; }
    // Gives placeholder `pos` (1-based) a text value (empty = NULL).
    virtual bool bindText(int pos, std::string_view value, OraError& err);

    // Runs the statement; a query is opened for fetching. May be called again to re-run.
    virtual bool execute(OraError& err) = 0;

    // Query only: moves to the next row. False at the end of the rows (err untouched) or on
    // failure (err set).
    virtual bool fetch(OraError& err);
    // Values of the current row, by 0-based column.
    virtual bool isNull(int column) const;
    // Oracle's text of the value: NUMBER as TO_CHAR prints it, DATE in the session's
    // NLS_DATE_FORMAT, RAW in upper-case hexadecimal, character data as stored.
    // Valid until the next fetch or execute.
    virtual std::string_view text(int column) const;
    // DATE only: the 7-byte internal form (century+100, year+100, month, day, hour+1, min+1, sec+1).
    virtual bool date7(int column, unsigned char out[7]) const;

    // Rows inserted, updated or deleted by the last execute of a DML statement.
    virtual std::int64_t rowCount() const { return 0; }
    // After INSERT ... RETURNING ROWID INTO :n: the new row's ROWID text.
    virtual std::string_view returnedRowid() const { return {}; }
};

class Session {
public:
    // Opens the database in `path`, creating it when the file does not exist (the user then
    // becomes its first user, with DBA rights and this password), and logs on.
    // Fails with ORA-01017 for a wrong user or password.
    static std::unique_ptr<Session> logon(const std::string& path, std::string_view user,
                                          std::string_view password, OraError& err);
    // Rolls back open work, releases the session's row locks and leaves.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Parses, binds and prepares one statement (without the trailing ';' or '/').
    std::unique_ptr<Statement> prepare(std::string_view sql, OraError& err);
    // Prepares and runs a statement; for a query the rows are discarded.
    bool execute(std::string_view sql, OraError& err);
    bool commit(OraError& err);
    bool rollback(OraError& err);

    // The user logged on, upper-case; also the current schema.
    const std::string& user() const;
    // The engine's own layers reach the session's state through its context.
    SessionContext& context();

private:
    explicit Session(std::unique_ptr<SessionContext> ctx);
    std::unique_ptr<SessionContext> ctx_;
};

}  // namespace localdb
