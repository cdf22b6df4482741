// The lexer of Oracle SQL: splits a statement into tokens.
//
// Tokens never own text: `text` is a view into the statement (for literals and quoted
// identifiers it includes the quotes), so the statement must outlive its tokens. Names and
// string values are decoded on demand by identifierName() and stringValue(). Blanks and
// comments (-- to the end of the line, /* */) separate tokens and are not returned.
// Errors are Oracle's, with the byte offset of the offending character or token:
// ORA-00911 invalid character, ORA-01756 unterminated string, ORA-01740 unterminated quoted
// identifier, ORA-01741 "" alone, ORA-00972 name longer than 128 bytes, ORA-01742
// unterminated comment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/common/ora_error.h"

namespace localdb {

enum class TokenKind : uint8_t {
    End,               // end of the statement; text is empty, offset = statement size
    Identifier,        // unquoted name or keyword
    QuotedIdentifier,  // "Name" (text includes the quotes)
    String,            // 'text', N'text', q'[text]' (text includes the quotes and prefix)
    Integer,           // 123
    Number,            // 1.5, .5, 1., 1e10, 2.5E-3
    Bind,              // :1, :name (text includes the colon)
    Concat,            // ||
    NotEqual,          // <> != ^=
    LessEqual,         // <=
    GreaterEqual,      // >=
    Equal,             // =
    Less,              // <
    Greater,           // >
    Plus,
    Minus,
    Star,
    Slash,
    LeftParen,
    RightParen,
    Comma,
    Dot,
    Semicolon,
    At,
    OuterJoin,  // (+), blanks allowed inside
};

struct Token {
    TokenKind kind = TokenKind::End;
    bool reserved = false;  // an unquoted reserved word (see isReservedWord), set by the lexer
    std::string_view text;
    int offset = 0;

    // True for an unquoted identifier spelling `upperKeyword` in any case.
    bool isKeyword(std::string_view upperKeyword) const;
    bool isName() const { return kind == TokenKind::Identifier || kind == TokenKind::QuotedIdentifier; }
    int end() const { return offset + static_cast<int>(text.size()); }
};

// Reads one token at a time; after an error every further call fails with the same error.
class Lexer {
  public:
    explicit Lexer(std::string_view sql) : sql_(sql) {}

    // The next token (End at the end, again and again). False with `err` set on a lexical error.
    bool next(Token& token, OraError& err);
    // Byte offset just after the last token read.
    int position() const { return static_cast<int>(pos_); }

  private:
    bool skipBlanksAndComments(OraError& err);
    // A '...' literal whose opening quote is at `quote` (after an N prefix from `start`).
    bool quotedString(Token& token, OraError& err, size_t start, size_t quote);
    bool fail(OraError& err, int code, size_t offset);

    std::string_view sql_;
    size_t pos_ = 0;
    OraError failed_;
};

// All tokens of `sql`, the final End token included. False with `err` set on a lexical error
// (`out` then holds the tokens read before it).
bool tokenize(std::string_view sql, std::vector<Token>& out, OraError& err);

// True for an unquoted identifier that is one of Oracle's reserved words (SELECT, FROM, ROWID,
// ...), which cannot name an object or a column unless quoted.
bool isReservedWord(const Token& token);

// The name a name token stands for: unquoted folded to upper case (ASCII letters; other
// characters kept), quoted without its quotes and with "" read as one ".
std::string identifierName(const Token& token);
// The value of a String token: without its prefix and quotes, with '' read as one ' (in
// q'[...]' literals the text between the delimiters stands as it is).
std::string stringValue(const Token& token);

}  // namespace localdb
