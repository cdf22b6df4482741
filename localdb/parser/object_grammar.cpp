// The grammar of CREATE VIEW, CREATE SYNONYM and COMMENT.
#include "localdb/parser/ddl_grammar.h"

namespace localdb {

// Captures the defining query as raw text instead of parsing it: the tokens after AS are taken one
// by one while the parenthesis depth is tracked, and the text from the first to the last of them
// is kept. The record is emplaced in out first, so a false return leaves it there partly filled.
bool parseCreateView(TokenCursor& p, bool replace, DdlRecord& out, OraError& err) {
    CreateViewRecord* a = &out.emplace<CreateViewRecord>();
    a->replace = replace;
    if (!p.qualifiedName(a->owner, a->name, err)) return false;
    if (p.peek().kind == TokenKind::LeftParen && !p.nameList(a->aliases, err)) return false;
    if (!p.expect("AS", err)) return false;
    // Tested before the start of the query is noted, so a view without a query gets 928 and not an
    // empty text.
    if (p.atEnd()) {
        p.fail(928, err);
        return false;
    }
    int start = p.offset();
    int end = start;
    int depth = 0;
    std::size_t firstItem = 0;
    bool sawSelect = false;
    while (!p.atEnd()) {
        const Token& t = p.peek();
        // At depth 0 a WITH ends the query when READ or CHECK follows; one that opens a common
        // table expression is taken as query text.
        if (depth == 0 && t.isKeyword("WITH") && (p.isKeyword("READ", 1) || p.isKeyword("CHECK", 1))) break;
        if (depth == 0 && !sawSelect && t.isKeyword("SELECT")) {
            sawSelect = true;
            firstItem = p.position() + 1;
            if (p.isKeyword("DISTINCT", 1) || p.isKeyword("ALL", 1) || p.isKeyword("UNIQUE", 1)) ++firstItem;
        }
        // In "SELECT * FROM t" the star follows SELECT directly and starOffset becomes 7; after
        // DISTINCT it is 16. A star elsewhere in the list is not recorded.
        if (sawSelect && p.position() == firstItem && t.kind == TokenKind::Star && p.isKeyword("FROM", 1))
            a->starOffset = t.offset - start;
        if (t.kind == TokenKind::LeftParen) ++depth;
        if (t.kind == TokenKind::RightParen) --depth;
        end = t.end();
        p.take();
    }
    a->query =
        std::string(p.sql().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    a->queryOffset = start;
    if (p.accept("WITH")) {
        if (p.acceptAll({"READ", "ONLY"})) {
            a->option = 'O';
        } else if (p.acceptAll({"CHECK", "OPTION"})) {
            a->option = 'V';
        }
        if (p.accept("CONSTRAINT") && !p.name(a->optionName, err, 902)) return false;
    }
    if (!p.expectEnd(err)) return false;
    return true;
}

bool parseCreateSynonym(TokenCursor& p, bool replace, bool isPublic, DdlRecord& out, OraError& err) {
    CreateSynonymRecord* a = &out.emplace<CreateSynonymRecord>();
    a->replace = replace;
    a->isPublic = isPublic;
    if (!p.qualifiedName(a->owner, a->name, err)) return false;
    // The synonym itself may carry no owner when it is public; the target after FOR still may.
    if (isPublic && !a->owner.empty()) {
        p.fail(933, err);
        return false;
    }
    if (!p.expect("FOR", err)) return false;
    if (!p.qualifiedName(a->targetOwner, a->targetName, err)) return false;
    if (p.accept(TokenKind::At)) {
        // A link name may be dotted (remote.example.com).
        std::string part;
        if (!p.name(part, err)) return false;
        a->dbLink = part;
        while (p.accept(TokenKind::Dot)) {
            if (!p.name(part, err)) return false;
            a->dbLink += "." + part;
        }
    }
    if (!p.expectEnd(err)) return false;
    return true;
}

bool parseComment(TokenCursor& p, DdlRecord& out, OraError& err) {
    CommentRecord* a = &out.emplace<CommentRecord>();
    if (!p.expect("ON", err)) return false;
    if (p.accept("TABLE")) {
        if (!p.qualifiedName(a->owner, a->table, err)) return false;
    } else if (p.accept("COLUMN")) {
        a->column = true;
        std::string first, second, third;
        if (!p.name(first, err) || !p.expect(TokenKind::Dot, err) || !p.name(second, err, 904)) return false;
        // What the first two names mean is known only here: a.b is table a and column b, while in
        // a.b.c the first is the owner.
        if (p.accept(TokenKind::Dot)) {
            if (!p.name(third, err, 904)) return false;
            a->owner = first;
            a->table = second;
            a->columnName = third;
        } else {
            a->table = first;
            a->columnName = second;
        }
    } else {
        p.fail(905, err);
        return false;
    }
    if (!p.expect("IS", err)) return false;
    if (p.peek().kind != TokenKind::String) {
        p.fail(1780, "string literal required", err);
        return false;
    }
    a->text = stringValue(p.take());
    if (!p.expectEnd(err)) return false;
    return true;
}

}  // namespace localdb
