// A DDL statement: the parser's record turned into its executor, run in a transaction of its own.
#include "localdb/ddl/ddl_statement.h"

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/metadata_schema.h"
#include "localdb/catalog/metadata_writer.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/execution/session_context.h"
#include "localdb/execution/transaction.h"
#include "localdb/parser/ddl_grammar.h"

namespace localdb {

namespace {

class DdlStatement final : public Statement {
  public:
    DdlStatement(SessionContext& ctx, DdlActionPtr action) : ctx_(ctx), action_(std::move(action)) {}

    StatementKind kind() const override { return StatementKind::Ddl; }
    const std::vector<ColumnDesc>& columns() const override {
        static const std::vector<ColumnDesc> none;
        return none;
    }

    bool execute(OraError& out) override {
        // The steps report through a fresh error: an earlier one left in `out` means nothing.
        OraError err;
        bool ok = run(err);
        if (!ok) out = err;
        return ok;
    }

  private:
    bool run(OraError& err) {
        // DDL commits the work before it, as Oracle does, even when it fails itself.
        if (!commitWork(ctx_, err)) return false;
        if (!beginWrite(ctx_, err)) return false;
        DdlRun run(ctx_);
        bool ok = action_->run(run, err) && bumpChangeCounter(ctx_.db, err);
        if (ok) ok = commitWork(ctx_, err);
        if (!ok) {
            OraError ignored;
            rollbackWork(ctx_, ignored);
        }
        if (ctx_.catalog) ctx_.catalog->invalidate();
        return ok;
    }

    SessionContext& ctx_;
    DdlActionPtr action_;
};

}  // namespace

std::unique_ptr<Statement> prepareDdl(SessionContext& ctx, std::string_view sql, OraError& err) {
    StatementTokens statement;
    statement.assign(sql);
    DdlRecord record;
    if (!parseDdl(statement, record, err)) return nullptr;
    return prepareDdl(ctx, std::move(record));
}

std::unique_ptr<Statement> prepareDdl(SessionContext& ctx, DdlRecord record) {
    DdlActionPtr action = std::visit([](auto& r) { return makeAction(std::move(r)); }, record);
    return std::make_unique<DdlStatement>(ctx, std::move(action));
}

}  // namespace localdb
