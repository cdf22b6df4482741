// The token cursor over a statement's tokens.
#include "localdb/parser/token_cursor.h"

namespace localdb {

TokenCursor::TokenCursor(const StatementTokens& statement)
    : sql_(statement.sql), tokens_(statement.tokens), lexError_(statement.lexError) {
    end_.kind = TokenKind::End;
    count_ = tokens_.size();
    if (lexError_) {
        end_.offset = lexError_.offset >= 0 ? lexError_.offset : static_cast<int>(sql_.size());
        return;
    }
    end_.offset = static_cast<int>(sql_.size());
    if (count_ > 0 && tokens_[count_ - 1].kind == TokenKind::End) --count_;
    if (count_ > 0 && tokens_[count_ - 1].kind == TokenKind::Semicolon) --count_;
}

const Token& TokenCursor::peek(std::size_t ahead) const {
    std::size_t at = pos_ + ahead;
    return at < count_ ? tokens_[at] : end_;
}

const Token& TokenCursor::take() {
    const Token& t = peek();
    if (t.kind != TokenKind::End) ++pos_;
    return t;
}

bool TokenCursor::accept(std::string_view keyword) {
    if (!peek().isKeyword(keyword)) return false;
    ++pos_;
    return true;
}

bool TokenCursor::accept(TokenKind kind) {
    if (peek().kind != kind || kind == TokenKind::End) return false;
    ++pos_;
    return true;
}

bool TokenCursor::lexicalError(OraError& err) const {
    if (!lexError_) return false;
    err = lexError_;
    return true;
}

bool TokenCursor::acceptAll(std::initializer_list<std::string_view> keywords) {
    std::size_t i = 0;
    for (std::string_view k : keywords)
        if (!peek(i++).isKeyword(k)) return false;
    pos_ += keywords.size();
    return true;
}

bool TokenCursor::fail(int code, OraError& err) const {
    std::string_view text = oraStandardMessage(code);
    if (text.empty() && code == 2017) text = "integer value required";
    return fail(code, std::string(text), err);
}

bool TokenCursor::fail(int code, std::string message, OraError& err) const {
    if (atEnd() && lexError_) {
        err = lexError_;
        return false;
    }
    err = oraError(code, std::move(message), offset());
    return false;
}

bool TokenCursor::expect(std::string_view keyword, OraError& err, int code) {
    if (accept(keyword)) return true;
    return fail(code, err);
}

bool TokenCursor::expect(TokenKind kind, OraError& err) {
    if (accept(kind)) return true;
    switch (kind) {
        case TokenKind::LeftParen:
            return fail(906, err);
        case TokenKind::RightParen:
            return fail(907, err);
        case TokenKind::Comma:
            return fail(917, err);
        default:
            return fail(atEnd() ? 921 : 933, err);
    }
}

bool TokenCursor::expectEnd(OraError& err) const {
    if (atEnd() && !lexicalError(err)) return true;
    return fail(933, err);
}

bool TokenCursor::name(std::string& out, OraError& err, int code) {
    const Token& t = peek();
    // A reserved word is no name unless quoted (CREATE TABLE SELECT ... fails as on a server).
    if (!t.isName() || (t.kind == TokenKind::Identifier && t.reserved)) return fail(code, err);
    out = identifierName(t);
    if (out.size() > 128) {
        err = oraError(972, t.offset);
        return false;
    }
    ++pos_;
    return true;
}

bool TokenCursor::qualifiedName(std::string& owner, std::string& name, OraError& err, int code) {
    owner.clear();
    if (!this->name(name, err, code)) return false;
    if (accept(TokenKind::Dot)) {
        owner = std::move(name);
        if (!this->name(name, err, code)) return false;
    }
    return true;
}

bool TokenCursor::integer(std::int64_t& out, OraError& err, int code) {
    bool negative = false;
    if (accept(TokenKind::Minus))
        negative = true;
    else
        accept(TokenKind::Plus);
    const Token& t = peek();
    if (t.kind != TokenKind::Integer || t.text.size() > 18) return fail(code, err);
    out = std::stoll(std::string(t.text));
    if (negative) out = -out;
    ++pos_;
    return true;
}

bool TokenCursor::size(std::int64_t& out, OraError& err) {
    const Token& t = peek();
    if (t.kind != TokenKind::Integer || t.text.size() > 15) return fail(2017, "integer value required", err);
    std::string digits(t.text);
    out = std::stoll(digits);
    ++pos_;
    const Token& unit = peek();
    // The lexer reads "64K" as the integer 64 followed by the name K.
    if (unit.kind == TokenKind::Identifier && unit.offset == t.end()) {
        if (unit.isKeyword("K"))
            out *= 1024;
        else if (unit.isKeyword("M"))
            out *= 1024 * 1024;
        else if (unit.isKeyword("G"))
            out *= 1024LL * 1024 * 1024;
        else
            return fail(2017, "integer value required", err);
        ++pos_;
    }
    return true;
}

bool TokenCursor::nameList(std::vector<std::string>& out, OraError& err) {
    if (!expect(TokenKind::LeftParen, err)) return false;
    do {
        std::string n;
        if (!name(n, err, 904)) return false;
        out.push_back(std::move(n));
    } while (accept(TokenKind::Comma));
    return expect(TokenKind::RightParen, err);
}

bool TokenCursor::parenthesised(std::string_view& inner, OraError& err) {
    if (!expect(TokenKind::LeftParen, err)) return false;
    int depth = 1;
    if (peek().kind == TokenKind::RightParen) return fail(936, err);
    int begin = peek().offset;
    int end = begin;
    while (true) {
        const Token& t = peek();
        if (t.kind == TokenKind::End) return fail(907, err);
        if (t.kind == TokenKind::LeftParen) ++depth;
        if (t.kind == TokenKind::RightParen && --depth == 0) break;
        end = t.end();
        ++pos_;
    }
    inner = sql_.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
    ++pos_;  // the closing ")"
    return true;
}

}  // namespace localdb
