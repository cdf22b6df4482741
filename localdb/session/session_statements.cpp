// Transaction control and ALTER SESSION, parsed from the statement's tokens.
#include "localdb/session/session_statements.h"

#include <algorithm>
#include <vector>

#include "localdb/parser/statement_tokens.h"
#include "localdb/session/transaction.h"
#include "localdb/types/ora_date.h"

namespace localdb {

namespace {

const std::vector<ColumnDesc> kNoColumns;

class TransactionControl final : public Statement {
  public:
    TransactionControl(SessionContext& ctx, bool commit) : ctx_(ctx), commit_(commit) {}
    StatementKind kind() const override { return StatementKind::Transaction; }
    const std::vector<ColumnDesc>& columns() const override { return kNoColumns; }
    bool execute(OraError& err) override { return commit_ ? commitWork(ctx_, err) : rollbackWork(ctx_, err); }

  private:
    SessionContext& ctx_;
    bool commit_;
};

class SetDateFormat final : public Statement {
  public:
    SetDateFormat(SessionContext& ctx, std::string model) : ctx_(ctx), model_(std::move(model)) {}
    StatementKind kind() const override { return StatementKind::SessionControl; }
    const std::vector<ColumnDesc>& columns() const override { return kNoColumns; }
    bool execute(OraError&) override {
        ctx_.nlsDateFormat = model_;
        return true;
    }

  private:
    SessionContext& ctx_;
    std::string model_;
};

// The token after `i`, or the End token.
const Token& at(const std::vector<Token>& tokens, std::size_t i) {
    return tokens[std::min(i, tokens.size() - 1)];
}

// The error for a token where the statement should have ended: a ";" is a character the
// server does not take (it ends statements only in tools such as SQL*Plus).
OraError notEnded(const Token& token, int code) {
    return token.kind == TokenKind::Semicolon ? oraError(911, token.offset) : oraError(code, token.offset);
}

}  // namespace

std::unique_ptr<Statement> prepareTransactionControl(SessionContext& ctx, const StatementTokens& statement,
                                                     OraError& err) {
    if (!lexed(statement, err)) return nullptr;
    const std::vector<Token>& tokens = statement.tokens;
    bool commit = at(tokens, 0).isKeyword("COMMIT");
    std::size_t i = 1;
    if (at(tokens, i).isKeyword("WORK")) ++i;
    if (at(tokens, i).kind != TokenKind::End) {
        err = notEnded(at(tokens, i), 933);
        return nullptr;
    }
    return std::make_unique<TransactionControl>(ctx, commit);
}

std::unique_ptr<Statement> prepareAlterSession(SessionContext& ctx, const StatementTokens& statement,
                                               OraError& err) {
    if (!lexed(statement, err)) return nullptr;
    const std::vector<Token>& tokens = statement.tokens;
    // tokens: ALTER SESSION SET <parameter> = '<value>'
    const Token& set = at(tokens, 2);
    if (!set.isKeyword("SET")) {
        err = oraError(922, set.offset);
        return nullptr;
    }
    const Token& param = at(tokens, 3);
    if (param.kind != TokenKind::Identifier) {
        err = oraError(922, param.offset);
        return nullptr;
    }
    if (!param.isKeyword("NLS_DATE_FORMAT")) {
        err = oraError(2248, "invalid option for ALTER SESSION", param.offset);
        return nullptr;
    }
    const Token& eq = at(tokens, 4);
    if (eq.kind != TokenKind::Equal) {
        err = oraError(927, eq.offset);
        return nullptr;
    }
    const Token& value = at(tokens, 5);
    if (value.kind != TokenKind::String) {
        err = oraError(value.kind == TokenKind::End ? 921 : 922, value.offset);
        return nullptr;
    }
    const Token& end = at(tokens, 6);
    if (end.kind != TokenKind::End) {
        err = notEnded(end, 922);
        return nullptr;
    }
    std::string model = stringValue(value);
    if (model.empty()) {
        err = oraError(1821, "date format not recognized");
        return nullptr;
    }
    DateFormat format;
    if (!compileDateFormat(model, format, err)) return nullptr;
    return std::make_unique<SetDateFormat>(ctx, std::move(model));
}

}  // namespace localdb
