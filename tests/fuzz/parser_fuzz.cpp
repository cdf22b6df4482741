// libFuzzer target of the SQL parser: arbitrary bytes through every entry point.
//
// Each input is parsed as a statement, a view query, a value expression and a condition. A
// parse must either succeed, with every node's span inside the text (checked while printing
// the tree, which also touches every node), or fail with an error at an offset inside the
// text. Crashes, leaks and sanitizer findings are the failures libFuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ast_dump.h"
#include "localdb/parser/lexer.h"
#include "localdb/parser/parser.h"
#include "localdb/parser/statement_tokens.h"

namespace {

using localdb::OraError;
using localdb::SyntaxTree;

void require(bool condition) {
    if (!condition) std::abort();
}

void checkError(const OraError& err, std::string_view sql) {
    require(err.code != 0);
    require(err.offset >= 0 && err.offset <= static_cast<int>(sql.size()));
}

void checkQuerySpans(const localdb::Query& q, std::string_view sql) {
    require(q.offset >= 0 && q.offset <= q.end && q.end <= static_cast<int>(sql.size()));
    require(q.height <= localdb::kMaxTreeHeight);
    for (const localdb::QueryTerm* t : q.terms) {
        require(t->offset >= q.offset && t->end <= q.end);
        if (!t->block) continue;
        for (const localdb::SelectItem* item : t->block->select) {
            require(item->offset >= t->offset && item->end <= t->end);
            localdb::expressionName(sql.substr(item->offset, item->end - item->offset));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view sql(reinterpret_cast<const char*>(data), size);
    {
        SyntaxTree tree;
        OraError err;
        if (localdb::parseStatement(sql, tree, err)) {
            require(tree.statement->end <= static_cast<int>(size));
            if (tree.query) checkQuerySpans(*tree.query, sql);
            localdb::dumpStatement(*tree.statement);
        } else {
            checkError(err, sql);
        }
    }
    {
        SyntaxTree tree;
        OraError err;
        if (localdb::parseQuery(sql, tree, err)) {
            checkQuerySpans(*tree.query, sql);
            localdb::dumpQuery(*tree.query);
        } else {
            checkError(err, sql);
        }
    }
    for (auto entry : {localdb::parseExpression, localdb::parseCondition}) {
        SyntaxTree tree;
        OraError err;
        if (entry(sql, tree, err)) {
            const localdb::Expr& e = *tree.expression;
            require(e.offset >= 0 && e.offset <= e.end && e.end <= static_cast<int>(size));
            localdb::dumpExpr(e);
        } else {
            checkError(err, sql);
        }
    }
    localdb::leadingKeywords(sql);
    localdb::expressionName(sql);
    return 0;
}
