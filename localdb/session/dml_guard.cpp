// The forwarding wrapper around DML statements.
#include "localdb/session/dml_guard.h"

#include "localdb/session/transaction.h"

namespace localdb {

namespace {

class DmlGuard final : public Statement {
  public:
    DmlGuard(SessionContext& ctx, std::unique_ptr<Statement> dml) : ctx_(ctx), dml_(std::move(dml)) {}

    StatementKind kind() const override { return dml_->kind(); }
    const std::vector<ColumnDesc>& columns() const override { return dml_->columns(); }
    int bindCount() const override { return dml_->bindCount(); }
    bool bindText(int pos, std::string_view value, OraError& err) override {
        return dml_->bindText(pos, value, err);
    }
    bool execute(OraError& err) override {
        bool ok = dml_->execute(err);
        releaseIdleWrite(ctx_);
        return ok;
    }
    std::int64_t rowCount() const override { return dml_->rowCount(); }
    std::string_view returnedRowid() const override { return dml_->returnedRowid(); }

  private:
    SessionContext& ctx_;
    std::unique_ptr<Statement> dml_;
};

}  // namespace

std::unique_ptr<Statement> guardDml(SessionContext& ctx, std::unique_ptr<Statement> dml) {
    if (!dml || dml->kind() != StatementKind::Dml) return dml;
    return std::make_unique<DmlGuard>(ctx, std::move(dml));
}

}  // namespace localdb
