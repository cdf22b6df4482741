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

// User attributes a server would take; only ACCOUNT LOCK and UNLOCK mean something here.
bool userAttributes(TokenCursor& p, OraError& err, AlterUserRecord::Account* account = nullptr) {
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
            AlterUserRecord::Account a = AlterUserRecord::Account::Lock;
            if (p.accept("UNLOCK"))
                a = AlterUserRecord::Account::Unlock;
            else if (!p.accept("LOCK"))
                return p.fail(922, err);
            if (account) *account = a;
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
    if (!userAttributes(p, err, &a->account)) return false;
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
    const char* toward = grant ? "TO" : "FROM";
    // Privileges and roles, each a run of words, up to ON, TO or FROM.
    do {
        std::string words;
        while (!p.atEnd() && !p.isKeyword("ON") && !p.isKeyword(toward) && p.peek().kind != TokenKind::Comma) {
            const Token& t = p.peek();
            if (t.kind == TokenKind::LeftParen)
                return p.fail(3001, "unimplemented feature: privileges on columns", err);
            if (t.kind != TokenKind::Identifier && t.kind != TokenKind::QuotedIdentifier)
                return p.fail(990, "missing or invalid privilege", err);
            // Privileges are made of reserved words (SELECT, TABLE, ANY) too.
            std::string word = identifierName(t);
            p.take();
            if (!words.empty()) words += ' ';
            words += word;
        }
        if (words.empty()) return p.fail(990, "missing or invalid privilege", err);
        if (words == "ALL PRIVILEGES") words = "ALL";
        a->privileges.push_back(words);
    } while (p.accept(TokenKind::Comma));
    if (p.accept("ON")) {
        a->onObject = true;
        p.accept("DIRECTORY");
        if (!p.qualifiedName(a->owner, a->object, err)) return false;
    }
    if (!p.expect(toward, err)) return false;
    do {
        std::string g;
        if (p.accept("PUBLIC"))
            g = "PUBLIC";
        else if (!p.name(g, err, 987))
            return false;
        a->grantees.push_back(g);
    } while (p.accept(TokenKind::Comma));
    if (grant && p.accept("WITH")) {
        if (p.accept("ADMIN") && !a->onObject)
            a->adminOption = true;
        else if (p.accept("GRANT") && a->onObject)
            a->grantOption = true;
        else if (!p.accept("HIERARCHY"))
            return p.fail(905, err);
        if (!p.expect("OPTION", err)) return false;
    }
    if (!grant) p.acceptAll({"CASCADE", "CONSTRAINTS"});
    if (!p.expectEnd(err)) return false;
    return true;
}

bool parseRole(TokenCursor& p, bool create, DdlRecord& out, OraError& err) {
    RoleRecord* a = &out.emplace<RoleRecord>();
    a->create = create;
    if (!p.name(a->name, err, 1937)) return false;
    if (create) p.acceptAll({"NOT", "IDENTIFIED"});
    return p.expectEnd(err);
}

}  // namespace localdb
