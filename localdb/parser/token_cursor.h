// The token cursor the DDL grammar reads the statement's tokens with.
//
// It walks the tokens made once for the statement (statement_tokens.h). A lexical error shows
// as the end of the tokens and is the error reported there, so that a PL/SQL body after its
// header, whose := and other PL/SQL symbols are no SQL tokens, parses as well as any other
// statement. A ";" that ends the statement is no part of it (scripts may leave it).
// Expressions the executor does not interpret itself (CHECK conditions, DEFAULT values, view
// queries, PL/SQL bodies) are taken as spans of the original text. Every syntax error carries
// the byte offset of the token where parsing stopped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/common/ora_error.h"
#include "localdb/parser/lexer.h"
#include "localdb/parser/statement_tokens.h"

namespace localdb {

class TokenCursor {
  public:
    // Starts reading `statement`, which must outlive the cursor.
    explicit TokenCursor(const StatementTokens& statement);

    const Token& peek(std::size_t ahead = 0) const;
    const Token& take();
    bool atEnd() const { return peek().kind == TokenKind::End; }
    std::size_t position() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }
    std::string_view sql() const { return sql_; }

    // Takes the keyword when it comes next.
    bool accept(std::string_view keyword);
    bool accept(TokenKind kind);
    // Takes the keywords when they all come next, in order; else takes nothing.
    bool acceptAll(std::initializer_list<std::string_view> keywords);
    bool isKeyword(std::string_view keyword, std::size_t ahead = 0) const {
        return peek(ahead).isKeyword(keyword);
    }

    // Fails with `code` (standard text) at the next token.
    bool fail(int code, OraError& err) const;
    bool fail(int code, std::string message, OraError& err) const;
    // Takes the keyword or fails with `code` (ORA-00905 missing keyword by default).
    bool expect(std::string_view keyword, OraError& err, int code = 905);
    bool expect(TokenKind kind, OraError& err);
    // The statement must end here (ORA-00933 otherwise).
    bool expectEnd(OraError& err) const;

    // A name: a quoted identifier, or an unquoted one that is not a reserved word.
    // Fails with `code` when none comes.
    bool name(std::string& out, OraError& err, int code = 903);
    // [owner.]name
    bool qualifiedName(std::string& owner, std::string& name, OraError& err, int code = 903);
    // An integer literal, optionally signed; fails with `code`.
    bool integer(std::int64_t& out, OraError& err, int code = 2017);
    // A size: integer with an optional K, M or G suffix, in bytes.
    bool size(std::int64_t& out, OraError& err);
    // ( name [, name ...] )
    bool nameList(std::vector<std::string>& out, OraError& err);
    // Skips a balanced parenthesised group starting at the current "(" and returns the byte span
    // inside it, trimmed to its first and last tokens.
    bool parenthesised(std::string_view& inner, OraError& err);

    // The lexical error met so far, if any.
    bool lexicalError(OraError& err) const;
    // Byte offset of the current token.
    int offset() const { return peek().offset; }

  private:
    std::string_view sql_;
    const std::vector<Token>& tokens_;
    std::size_t count_ = 0;  // tokens before the end: without End, a final ";" or a lexical error
    Token end_;              // the End token the cursor stops at
    OraError lexError_;
    std::size_t pos_ = 0;
};

}  // namespace localdb
