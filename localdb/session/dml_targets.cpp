// Finding a DML statement's target table from its tokens and the catalog.
#include "localdb/session/dml_targets.h"

#include <string>

#include "localdb/catalog/catalog.h"

namespace localdb {

namespace {

bool isName(const Token& t) {
    return (t.kind == TokenKind::Identifier && !t.reserved) || t.kind == TokenKind::QuotedIdentifier;
}

}  // namespace

bool dmlTargets(const SessionContext& ctx, const StatementTokens& statement, std::vector<std::int64_t>& out) {
    out.clear();
    const std::vector<Token>& tokens = statement.tokens;
    std::size_t at = 0;
    auto word = [&](const char* keyword) {
        if (at < tokens.size() && tokens[at].kind == TokenKind::Identifier &&
            identifierName(tokens[at]) == keyword) {
            ++at;
            return true;
        }
        return false;
    };
    if (word("INSERT") || word("MERGE")) {
        if (!word("INTO")) return false;
    } else if (word("DELETE")) {
        word("FROM");
    } else if (!word("UPDATE")) {
        return false;
    }
    if (at >= tokens.size() || !isName(tokens[at])) return false;
    std::string owner, name = identifierName(tokens[at++]);
    if (at + 1 < tokens.size() && tokens[at].kind == TokenKind::Dot) {
        if (!isName(tokens[at + 1])) return false;
        owner = name;
        name = identifierName(tokens[at + 1]);
        at += 2;
    }
    if (at < tokens.size() && (tokens[at].kind == TokenKind::At || tokens[at].kind == TokenKind::Dot))
        return false;
    if (!ctx.catalog) return false;
    ResolvedObject target;
    OraError err;
    if (!ctx.catalog->resolve(ctx.currentSchema(), ctx.user, owner, name, target, err) ||
        target.type != ObjectType::Table || !target.table)
        return false;
    out.push_back(target.objectId);
    return true;
}

}  // namespace localdb
