// The statement contract of the local database: what every executor's prepared statement
// answers, and the kinds of statements the session tells apart.
//
// A Statement is one parsed, bound and prepared SQL statement of one session (localdb/engine.h
// makes them). Failures return false and fill an OraError; no exception leaves a statement.
// Not thread-safe: a statement is used from the thread of its session.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "localdb/common/ora_error.h"
#include "localdb/common/ora_types.h"

namespace localdb {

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

}  // namespace localdb
