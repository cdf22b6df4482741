// The Statement objects of queries and DML, run over a shared translation.
//
// Each holds its own literal values and placeholder values, and borrows a prepared SQLite
// statement of its cache entry for its lifetime. A query is fetched with sqlite3_step; its
// values are printed as Oracle prints them into per-column buffers that keep their capacity,
// so fetching allocates nothing per value once the buffers have grown. A DML statement is one
// SQLite statement, run after beginWrite and after locking the rows it changes; SQLite backs
// out all of a failed statement's changes itself; MERGE's few statements run under a savepoint.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "localdb/execution/statement.h"
#include "localdb/translate/statement_cache.h"
#include "localdb/types/ora_date.h"

struct sqlite3_stmt;

namespace localdb {

struct SessionContext;

class SharedStatement : public Statement {
  public:
    SharedStatement(SessionContext& ctx, std::shared_ptr<StatementCache::Entry> entry, sqlite3_stmt* stmt,
                    std::vector<LiteralValue> literals);
    ~SharedStatement() override;

    StatementKind kind() const override {
        return plan_.kind == PlanKind::Query ? StatementKind::Query : StatementKind::Dml;
    }
    const std::vector<ColumnDesc>& columns() const override { return plan_.columns; }
    int bindCount() const override { return plan_.bindCount; }
    bool bindText(int pos, std::string_view value, OraError& err) override;

  protected:
    // Binds the literals and placeholders to `stmt` for `params`.
    bool bindParams(sqlite3_stmt* stmt, const std::vector<ParamRef>& params, OraError& err);

    SessionContext& ctx_;
    std::shared_ptr<StatementCache::Entry> entry_;
    const CompiledStatement& plan_;
    sqlite3_stmt* stmt_;
    std::vector<LiteralValue> literals_;
    std::vector<std::string> binds_;
    std::vector<char> bound_;
};

class QueryStatement final : public SharedStatement {
  public:
    using SharedStatement::SharedStatement;

    bool execute(OraError& err) override;
    bool fetch(OraError& err) override;
    bool isNull(int column) const override;
    std::string_view text(int column) const override;
    bool date7(int column, unsigned char out[7]) const override;

  private:
    bool lockRows(OraError& err);

    bool open_ = false;
    bool onRow_ = false;
    bool ended_ = false;  // the last row was passed
    mutable std::vector<std::string> buffers_;
    std::string formatText_;      // the NLS_DATE_FORMAT `format_` was compiled from
    std::int64_t startedAt_ = 0;  // the moment of execute (microseconds): SYSDATE for every row
    DateFormat format_;
    std::string timestampFormatText_;  // the NLS_TIMESTAMP_FORMAT `timestampFormat_` was compiled from
    DateFormat timestampFormat_;
    std::string timestampTzFormatText_;  // the same for NLS_TIMESTAMP_TZ_FORMAT
    DateFormat timestampTzFormat_;
};

class DmlStatement final : public SharedStatement {
  public:
    using SharedStatement::SharedStatement;
    ~DmlStatement() override;

    bool execute(OraError& err) override;
    std::int64_t rowCount() const override { return rowCount_; }
    std::string_view returnedRowid() const override { return rowid_; }

  private:
    bool run(OraError& err);
    bool runWithEndChecks(OraError& err);
    // MERGE: the check of `stmt_`, then the plan's steps (prepared on first use).
    bool runSteps(OraError& err);
    bool lockRows(OraError& err);
    // UPDATE with values the same on every row: computes them and binds them to `stmt_`; false
    // with `err` unset when computing one fails (the plan's per-row form is then to run).
    bool bindPresets(OraError& err);
    // Steps `st` (bound) once as the statement's change.
    bool change(sqlite3_stmt* st, OraError& err);

    std::int64_t rowCount_ = 0;
    std::string rowid_;
    sqlite3_stmt* lockStmt_ = nullptr;
    sqlite3_stmt* presetStmt_ = nullptr;
    sqlite3_stmt* fallbackStmt_ = nullptr;
    sqlite3_stmt* checksStmt_ = nullptr;  // empties md_fk_pending, running its checks
    std::vector<sqlite3_stmt*> steps_;
};

}  // namespace localdb
