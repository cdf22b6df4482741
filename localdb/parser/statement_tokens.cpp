// Tokenizing a statement once.
#include "localdb/parser/statement_tokens.h"

namespace localdb {

void StatementTokens::assign(std::string_view text) {
    sql = text;
    // clear() keeps the vector's capacity for the next statement, and lexError must be reset with
    // it, or an earlier statement's error would stick to this text.
    tokens.clear();
    tokens.reserve(text.size() / 3 + 2);
    lexError = {};
    tokenize(text, tokens, lexError);
}

bool lexed(const StatementTokens& statement, OraError& err) {
    if (!statement.lexError) return true;
    err = statement.lexError;
    return false;
}

std::vector<std::string> leadingKeywords(const StatementTokens& statement, size_t max) {
    std::vector<std::string> words;
    for (const Token& token : statement.tokens) {
        // Testing the limit first makes a max of 0 give an empty list, even for a statement
        // opening with "(".
        if (words.size() >= max) break;
        if (token.kind == TokenKind::LeftParen && words.empty()) {
            words.emplace_back("(");
            break;
        }
        if (token.kind != TokenKind::Identifier) break;
        words.push_back(identifierName(token));
    }
    return words;
}

std::vector<std::string> leadingKeywords(std::string_view sql, size_t max) {
    StatementTokens statement;
    statement.assign(sql);
    // The words are strings of their own, so they outlive the local token list.
    return leadingKeywords(statement, max);
}

}  // namespace localdb
