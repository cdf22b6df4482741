// Dispatching a DDL statement to its parser, and running it in a transaction of its own.
#include "localdb/ddl/ddl_statement.h"

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/metadata_schema.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/parser/ddl_grammar.h"
#include "localdb/session/session_context.h"
#include "localdb/session/transaction.h"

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

// The executor of a record the parser made, or null when parsing failed.
DdlActionPtr record(bool parsed, DdlRecord& r) {
    if (!parsed) return nullptr;
    return std::visit([](auto& made) { return makeAction(std::move(made)); }, r);
}

DdlActionPtr parseCreate(TokenCursor& p, OraError& err) {
    DdlRecord r;
    bool replace = p.acceptAll({"OR", "REPLACE"});
    if (p.accept("TABLE")) {
        if (replace) return p.fail(922, err), nullptr;
        return record(parseCreateTable(p, r, err), r);
    }
    if (p.accept("UNIQUE")) {
        if (!p.expect("INDEX", err, 901)) return nullptr;
        return record(parseCreateIndex(p, true, r, err), r);
    }
    if (p.accept("INDEX")) return record(parseCreateIndex(p, false, r, err), r);
    if (p.accept("FORCE") || p.acceptAll({"NO", "FORCE"})) {
        if (!p.expect("VIEW", err, 901)) return nullptr;
        return record(parseCreateView(p, replace, r, err), r);
    }
    if (p.accept("VIEW")) return record(parseCreateView(p, replace, r, err), r);
    if (p.accept("SEQUENCE")) return record(parseCreateSequence(p, r, err), r);
    if (p.accept("PUBLIC")) {
        if (!p.expect("SYNONYM", err, 901)) return nullptr;
        return record(parseCreateSynonym(p, replace, true, r, err), r);
    }
    if (p.accept("SYNONYM")) return record(parseCreateSynonym(p, replace, false, r, err), r);
    if (p.accept("USER")) return record(parseCreateUser(p, r, err), r);
    if (p.isKeyword("PROCEDURE") || p.isKeyword("FUNCTION") || p.isKeyword("PACKAGE") ||
        p.isKeyword("TRIGGER"))
        return record(parseCreatePlsql(p, replace, r, err), r);
    p.fail(901, err);
    return nullptr;
}

DdlActionPtr parseAlter(TokenCursor& p, OraError& err) {
    DdlRecord r;
    if (p.accept("TABLE")) return record(parseAlterTable(p, r, err), r);
    if (p.accept("USER")) return record(parseAlterUser(p, r, err), r);
    if (p.accept("SEQUENCE")) return record(parseAlterSequence(p, r, err), r);
    p.fail(940, "invalid ALTER command", err);
    return nullptr;
}

}  // namespace

std::unique_ptr<Statement> prepareDdl(SessionContext& ctx, std::string_view sql, OraError& err) {
    StatementTokens statement;
    statement.assign(sql);
    return prepareDdl(ctx, statement, err);
}

std::unique_ptr<Statement> prepareDdl(SessionContext& ctx, const StatementTokens& statement, OraError& err) {
    TokenCursor p(statement);
    DdlRecord r;
    DdlActionPtr action;
    if (p.accept("CREATE"))
        action = parseCreate(p, err);
    else if (p.accept("ALTER"))
        action = parseAlter(p, err);
    else if (p.accept("DROP"))
        action = record(parseDrop(p, r, err), r);
    else if (p.accept("TRUNCATE"))
        action = record(parseTruncate(p, r, err), r);
    else if (p.accept("COMMENT"))
        action = record(parseComment(p, r, err), r);
    else if (p.accept("GRANT"))
        action = record(parseGrantRevoke(p, true, r, err), r);
    else if (p.accept("REVOKE"))
        action = record(parseGrantRevoke(p, false, r, err), r);
    else if (p.accept("RENAME"))
        action = record(parseRename(p, r, err), r);
    else
        p.fail(900, err);
    if (!action) return nullptr;
    return std::make_unique<DdlStatement>(ctx, std::move(action));
}

}  // namespace localdb
