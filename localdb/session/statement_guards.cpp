// The forwarding wrappers around DML and DDL statements.
#include "localdb/session/statement_guards.h"

#include <sqlite3.h>

#include "localdb/execution/metadata_watch.h"
#include "localdb/execution/transaction.h"
#include "localdb/session/enforcement_checks.h"

namespace localdb {

namespace {

class DmlGuard final : public Statement {
  public:
    DmlGuard(SessionContext& ctx, std::unique_ptr<Statement> dml, std::optional<std::vector<std::int64_t>> targets)
        : ctx_(ctx), dml_(std::move(dml)), targets_(std::move(targets)) {}

    StatementKind kind() const override { return dml_->kind(); }
    const std::vector<ColumnDesc>& columns() const override { return dml_->columns(); }
    int bindCount() const override { return dml_->bindCount(); }
    bool bindText(int pos, std::string_view value, OraError& err) override {
        return dml_->bindText(pos, value, err);
    }
    bool execute(OraError& err) override {
        bool ok = enforce(err) && dml_->execute(err);
        releaseIdleWrite(ctx_);
        return ok;
    }
    std::int64_t rowCount() const override { return dml_->rowCount(); }
    std::string_view returnedRowid() const override { return dml_->returnedRowid(); }

  private:
    // The triggers are looked for under the write lock, which no other session's DDL can commit
    // under until the transaction ends. Made at the start of a transaction of the statement's
    // own, they are committed at once, so that neither the statement's failure nor a rollback
    // takes them back (and looked for again under the new lock); made inside an earlier
    // transaction, they go with its rollback, as do the lists that name them, so the check
    // forgets what it saw. The rows of the lists count as no change of the transaction's.
    bool enforce(OraError& err) {
        EnforcementCheck& check = enforcementOf(ctx_);
        for (int attempt = 0;; ++attempt) {
            const bool own = !ctx_.inTransaction;
            if (!beginWrite(ctx_, err)) return false;
            const std::int64_t before = sqlite3_total_changes64(ctx_.db);
            const bool ok = targets_ ? check.ensure(*targets_, err, own) : check.ensureAll(err);
            const std::int64_t made = sqlite3_total_changes64(ctx_.db) - before;
            ctx_.changesAtBegin += made;
            if (!ok || made) check.forgetSeen();
            if (!ok) return false;
            if (!made || !own || attempt == 2) return true;
            if (sqlite3_exec(ctx_.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return true;
            ctx_.inTransaction = false;
        }
    }

    SessionContext& ctx_;
    std::unique_ptr<Statement> dml_;
    std::optional<std::vector<std::int64_t>> targets_;
};

class MetadataGuard final : public Statement {
  public:
    MetadataGuard(SessionContext& ctx, std::unique_ptr<Statement> ddl) : ctx_(ctx), ddl_(std::move(ddl)) {}

    StatementKind kind() const override { return ddl_->kind(); }
    const std::vector<ColumnDesc>& columns() const override { return ddl_->columns(); }
    int bindCount() const override { return ddl_->bindCount(); }
    bool bindText(int pos, std::string_view value, OraError& err) override {
        return ddl_->bindText(pos, value, err);
    }
    bool execute(OraError& err) override {
        bool ok = ddl_->execute(err);
        if (ctx_.metadataWatch) ctx_.metadataWatch->touch();
        return ok;
    }
    bool fetch(OraError& err) override { return ddl_->fetch(err); }
    bool isNull(int column) const override { return ddl_->isNull(column); }
    std::string_view text(int column) const override { return ddl_->text(column); }
    bool date7(int column, unsigned char out[7]) const override { return ddl_->date7(column, out); }
    std::int64_t rowCount() const override { return ddl_->rowCount(); }

  private:
    SessionContext& ctx_;
    std::unique_ptr<Statement> ddl_;
};

}  // namespace

std::unique_ptr<Statement> watchMetadata(SessionContext& ctx, std::unique_ptr<Statement> ddl) {
    if (!ddl) return ddl;
    return std::make_unique<MetadataGuard>(ctx, std::move(ddl));
}

std::unique_ptr<Statement> guardDml(SessionContext& ctx, std::unique_ptr<Statement> dml,
                                    std::optional<std::vector<std::int64_t>> targets) {
    if (!dml || dml->kind() != StatementKind::Dml) return dml;
    return std::make_unique<DmlGuard>(ctx, std::move(dml), std::move(targets));
}

}  // namespace localdb
