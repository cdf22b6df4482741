// A statement's tokens, made once by the lexer for every stage that reads the statement.
//
// Session::prepare tokenizes the text once; the dispatch, the cursor sharing key, the parser of
// queries and DML and the grammar of every other statement kind read these tokens and never
// run the lexer over the text again. A lexical error does not stop tokenizing from being
// useful: `tokens` then holds the tokens before the faulty character (without an End token)
// and `lexError` the error, which each reader reports where it reaches that place, as a lexer
// run of its own would have. The text must outlive the tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "localdb/common/ora_error.h"
#include "localdb/parser/lexer.h"

namespace localdb {

struct StatementTokens {
    std::string_view sql;
    std::vector<Token> tokens;  // ends with the End token unless lexError is set
    OraError lexError;

    // Tokenizes `text`, reusing the storage of an earlier statement.
    void assign(std::string_view text);
};

// True when the lexer read the whole statement; else false with its error in `err`.
bool lexed(const StatementTokens& statement, OraError& err);

// The first `max` words of a statement, upper-cased, for dispatching it to its executor:
// leading unquoted identifiers, stopping at the first other token; a statement that opens
// with "(" gives {"("}. Comments and blanks before and between the words are skipped.
// Lexical errors end the list (the executor reports them when it parses).
std::vector<std::string> leadingKeywords(const StatementTokens& statement, size_t max);
std::vector<std::string> leadingKeywords(std::string_view sql, size_t max = 3);

}  // namespace localdb
