// The grammar of CREATE USER, ALTER USER, DROP USER, GRANT and REVOKE.
#include "localdb/parser/ddl_grammar.h"

namespace localdb {

namespace {

// A password as written: unquoted passwords keep their case, as Oracle's case-sensitive
// passwords do.
bool password(TokenCursor& p, std::string& out, OraError& err) {
    const Token& t = p.peek();
    if (t.kind == TokenKind::Identifier) {
        out = std::string(t.text);
    } else if (t.kind == TokenKind::QuotedIdentifier) {
        out = identifierName(t);
    } else {
        return p.fail(988, "missing or invalid password(s)", err);
    }
    p.take();
    return true;
}

// User attributes a server would take; they mean nothing here.
bool userAttributes(TokenCursor& p, OraError& err) {
    for (;;) {
        std::string ignored;
        if (p.accept("PROFILE")) {
            if (!p.accept("DEFAULT") && !p.name(ignored, err, 922)) return false;
        } else if (p.acceptAll({"DEFAULT", "TABLESPACE"}) || p.acceptAll({"TEMPORARY", "TABLESPACE"})) {
            if (!p.name(ignored, err, 922)) return false;
        } else if (p.accept("QUOTA")) {
            std::int64_t size = 0;
            if (!p.accept("UNLIMITED") && !p.size(size, err)) return false;
            if (!p.expect("ON", err) || !p.name(ignored, err, 922)) return false;
        } else if (p.accept("ACCOUNT")) {
            if (!p.accept("LOCK") && !p.accept("UNLOCK")) return p.fail(922, err);
        } else if (!p.acceptAll({"PASSWORD", "EXPIRE"})) {
            return p.expectEnd(err);
        }
    }
}

}  // namespace

bool parseCreateUser(TokenCursor& p, DdlRecord& out, OraError& err) {
    CreateUserRecord* a = &out.emplace<CreateUserRecord>();
    if (!p.name(a->name, err, 1935)) return false;
    if (!p.expect("IDENTIFIED", err, 922) || !p.expect("BY", err, 922) || !password(p, a->pass, err))
        return false;
    if (!userAttributes(p, err)) return false;
    return true;
}

bool parseAlterUser(TokenCursor& p, DdlRecord& out, OraError& err) {
    AlterUserRecord* a = &out.emplace<AlterUserRecord>();
    if (!p.name(a->name, err, 1935)) return false;
    if (p.accept("IDENTIFIED")) {
        if (!p.expect("BY", err, 922) || !password(p, a->pass, err)) return false;
        if (p.accept("REPLACE")) {
            std::string old;
            if (!password(p, old, err)) return false;
        }
    }
    if (!userAttributes(p, err)) return false;
    return true;
}

bool parseDropUser(TokenCursor& p, DdlRecord& out, OraError& err) {
    DropUserRecord* a = &out.emplace<DropUserRecord>();
    if (!p.name(a->name, err, 1935)) return false;
    a->cascade = p.accept("CASCADE");
    if (!p.expectEnd(err)) return false;
    return true;
}

bool parseGrantRevoke(TokenCursor& p, bool grant, DdlRecord& out, OraError& err) {
    GrantRevokeRecord* a = &out.emplace<GrantRevokeRecord>();
    a->grant = grant;
    // Privileges and roles up to ON, TO or FROM.
    int depth = 0;
    while (!p.atEnd()) {
        if (depth == 0 && (p.isKeyword("ON") || p.isKeyword(grant ? "TO" : "FROM"))) break;
        const Token& t = p.take();
        if (t.kind == TokenKind::LeftParen) ++depth;
        if (t.kind == TokenKind::RightParen) --depth;
        if (t.isKeyword("DBA")) a->dba = true;
    }
    if (p.accept("ON")) {
        a->systemOnly = false;
        a->dba = false;
        std::string owner, name;
        p.accept("DIRECTORY");
        if (!p.qualifiedName(owner, name, err)) return false;
    }
    if (!p.expect(grant ? "TO" : "FROM", err)) return false;
    do {
        std::string g;
        if (p.accept("PUBLIC"))
            g = "PUBLIC";
        else if (!p.name(g, err, 987))
            return false;
        a->grantees.push_back(g);
    } while (p.accept(TokenKind::Comma));
    if (grant && p.accept("WITH")) {
        if (!p.accept("ADMIN") && !p.accept("GRANT") && !p.accept("HIERARCHY")) {
            p.fail(905, err);
            return false;
        }
        if (!p.expect("OPTION", err)) return false;
    }
    if (!grant) p.acceptAll({"CASCADE", "CONSTRAINTS"});
    if (!p.expectEnd(err)) return false;
    return true;
}

}  // namespace localdb
