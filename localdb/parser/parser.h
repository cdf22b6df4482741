// The parser of Oracle SQL: statements, queries and expressions into the syntax tree of ast.h.
//
// Recursive descent over the lexer's tokens. Each entry point fills `tree` (which must be fresh:
// one parse per tree) and returns true, or returns false with Oracle's error at the byte
// offset where parsing stopped (ORA-00936 missing expression, ORA-00907 missing right
// parenthesis, ORA-00933 SQL command not properly ended, ...). The statement text must outlive
// the tree. Nesting is limited so that no input can exhaust the stack of the parser or of the
// stages that walk the tree: more than kMaxSyntaxNesting nested parentheses, subqueries or
// prefix operators, or a tree higher than kMaxTreeHeight (ast.h), fails with ORA-22813.
// The parser never throws (beyond std::bad_alloc) and never reads past the text.
#pragma once

#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/parser/ast.h"
#include "localdb/parser/statement_tokens.h"

namespace localdb {

// How deeply the parser itself may recurse: each parenthesis, subquery, CASE and prefix
// operator (NOT, unary minus) opens one level.
constexpr int kMaxSyntaxNesting = 200;

// A query or DML statement (SELECT, WITH, "(", INSERT, UPDATE, DELETE): sets tree.statement,
// and tree.query for a query. Anything else is ORA-00900.
bool parseStatement(std::string_view sql, SyntaxTree& tree, OraError& err);
// The same over the tokens the lexer made once for the statement.
bool parseStatement(const StatementTokens& statement, SyntaxTree& tree, OraError& err);

// A query alone, as a view's text (SELECT, WITH or a parenthesized query): sets tree.query.
bool parseQuery(std::string_view sql, SyntaxTree& tree, OraError& err);

// A value expression alone, as a column DEFAULT: sets tree.expression.
bool parseExpression(std::string_view sql, SyntaxTree& tree, OraError& err);

// A condition alone, as a CHECK constraint: sets tree.expression (a node with isCondition()).
bool parseCondition(std::string_view sql, SyntaxTree& tree, OraError& err);

}  // namespace localdb
