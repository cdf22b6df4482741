// Parsing ANALYZE and running it in a transaction of its own.
#include "localdb/dictionary/analyze.h"

#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/dictionary/own_transaction.h"
#include "localdb/dictionary/statistics.h"
#include "localdb/parser/statement_tokens.h"
#include "localdb/session/session_context.h"

namespace localdb {

namespace {

const std::vector<ColumnDesc> kNoColumns;

const Token& at(const std::vector<Token>& tokens, std::size_t i) {
    return tokens[std::min(i, tokens.size() - 1)];
}

struct AnalyzeTarget {
    bool index = false;
    bool remove = false;  // DELETE STATISTICS
    std::string owner, name;
};

// The object id of the target; false with err set when there is none.
bool findTarget(sqlite3* db, const AnalyzeTarget& t, std::int64_t& id, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(
            db, "SELECT OBJECT_ID FROM md_objects WHERE OWNER = ?1 AND OBJECT_NAME = ?2 AND OBJECT_TYPE = ?3",
            err))
        return false;
    q.bind(1, t.owner);
    q.bind(2, t.name);
    q.bind(3, t.index ? "INDEX" : "TABLE");
    if (q.step(err)) {
        id = q.int64(0);
        return true;
    }
    if (!err) err = t.index ? oraError(1418) : oraError(942);
    return false;
}

class Analyze final : public Statement {
  public:
    Analyze(SessionContext& ctx, AnalyzeTarget target) : ctx_(ctx), target_(std::move(target)) {}
    StatementKind kind() const override { return StatementKind::Ddl; }
    const std::vector<ColumnDesc>& columns() const override { return kNoColumns; }

    bool execute(OraError& err) override {
        return runInOwnTransaction(
            ctx_,
            [this](OraError& e) {
                std::int64_t id = 0;
                if (!findTarget(ctx_.db, target_, id, e)) return false;
                if (target_.index)
                    return target_.remove ? deleteIndexStatistics(ctx_.db, id, e)
                                          : computeIndexStatistics(ctx_.db, id, e);
                return target_.remove ? deleteTableStatistics(ctx_.db, id, e)
                                      : computeTableStatistics(ctx_.db, id, e);
            },
            err);
    }

  private:
    SessionContext& ctx_;
    AnalyzeTarget target_;
};

}  // namespace

std::unique_ptr<Statement> prepareAnalyze(SessionContext& ctx, const StatementTokens& statement,
                                              OraError& err) {
    if (!lexed(statement, err)) return nullptr;
    const std::vector<Token>& tokens = statement.tokens;
    AnalyzeTarget target;
    std::size_t i = 1;
    if (at(tokens, i).isKeyword("INDEX"))
        target.index = true;
    else if (!at(tokens, i).isKeyword("TABLE")) {
        err = oraError(905, at(tokens, i).offset);
        return nullptr;
    }
    ++i;
    if (!at(tokens, i).isName()) {
        err = oraError(target.index ? 953 : 903,
                       target.index ? "missing or invalid index name" : "invalid table name",
                       at(tokens, i).offset);
        return nullptr;
    }
    target.name = identifierName(at(tokens, i++));
    if (at(tokens, i).kind == TokenKind::Dot) {
        if (!at(tokens, i + 1).isName()) {
            err = oraError(target.index ? 953 : 903,
                           target.index ? "missing or invalid index name" : "invalid table name",
                           at(tokens, i + 1).offset);
            return nullptr;
        }
        target.owner = target.name;
        target.name = identifierName(at(tokens, i + 1));
        i += 2;
    } else {
        target.owner = ctx.user;
    }
    const Token& mode = at(tokens, i);
    if (mode.isKeyword("DELETE"))
        target.remove = true;
    else if (!mode.isKeyword("COMPUTE") && !mode.isKeyword("ESTIMATE")) {
        err = oraError(905, mode.offset);
        return nullptr;
    }
    if (!at(tokens, i + 1).isKeyword("STATISTICS")) {
        err = oraError(905, at(tokens, i + 1).offset);
        return nullptr;
    }
    i += 2;
    if (mode.isKeyword("ESTIMATE") && at(tokens, i).isKeyword("SAMPLE")) {
        const Token& n = at(tokens, i + 1);
        const Token& unit = at(tokens, i + 2);
        if ((n.kind != TokenKind::Integer && n.kind != TokenKind::Number) ||
            !(unit.isKeyword("ROWS") || unit.isKeyword("PERCENT"))) {
            err = oraError(905, unit.offset);
            return nullptr;
        }
        i += 3;
    }
    if (at(tokens, i).kind != TokenKind::End) {
        err = oraError(933, at(tokens, i).offset);
        return nullptr;
    }
    if (target.owner != ctx.user && !ctx.dba) {
        err = oraError(1031);
        return nullptr;
    }
    std::int64_t id = 0;
    if (!findTarget(ctx.db, target, id, err)) return nullptr;
    return std::make_unique<Analyze>(ctx, std::move(target));
}

}  // namespace localdb
