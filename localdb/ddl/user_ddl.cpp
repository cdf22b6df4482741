// CREATE USER, ALTER USER, DROP USER, GRANT and REVOKE.
//
// Every user may read every schema, so object privileges are accepted and have no effect; the
// DBA role is the one privilege that matters (DDL in other schemas, users, the DBA_ and V$
// views) and is kept in md_users.IS_DBA.
#include <sqlite3.h>

#include "localdb/catalog/metadata_schema.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/ddl/table_parts.h"
#include "localdb/session/password_hash.h"
#include "localdb/session/session_context.h"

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

class CreateUser final : public DdlAction {
  public:
    std::string name, pass;
    bool run(DdlRun& run, OraError& err) override {
        if (!run.requireDba(err)) return false;
        std::string hash = hashPassword(pass);
        if (hash.empty()) {
            err = oraError(600, "internal error code, arguments: [no randomness for a password salt]");
            return false;
        }
        return createUser(run.db, name, hash, false, err);
    }
};

class AlterUser final : public DdlAction {
  public:
    std::string name, pass;
    bool run(DdlRun& run, OraError& err) override {
        // A user may change his own password; anything else needs DBA rights.
        if (name != run.ctx.user && !run.requireDba(err)) return false;
        bool exists = false;
        if (!run.userExists(name, err, exists)) return false;
        if (!exists) {
            err = oraError(1918, "user '" + name + "' does not exist");
            return false;
        }
        if (pass.empty()) return true;
        std::string hash = hashPassword(pass);
        if (hash.empty()) {
            err = oraError(600, "internal error code, arguments: [no randomness for a password salt]");
            return false;
        }
        SqliteStmt q;
        if (!q.prepare(run.db, "UPDATE md_users SET PASSWORD_HASH = ?2 WHERE USERNAME = ?1", err))
            return false;
        q.bind(1, name);
        q.bind(2, hash);
        return q.run(err);
    }
};

class DropUser final : public DdlAction {
  public:
    std::string name;
    bool cascade = false;
    bool run(DdlRun& run, OraError& err) override {
        if (!run.requireDba(err)) return false;
        bool exists = false;
        if (!run.userExists(name, err, exists)) return false;
        if (!exists) {
            err = oraError(1918, "user '" + name + "' does not exist");
            return false;
        }
        if (name == run.ctx.user) {
            err = oraError(1940, "cannot drop a user that is currently connected");
            return false;
        }
        SqliteStmt q;
        if (!q.prepare(run.db,
                       "SELECT OBJECT_ID, OBJECT_TYPE FROM md_objects WHERE OWNER = ?1 ORDER BY OBJECT_ID",
                       err))
            return false;
        q.bind(1, name);
        std::vector<std::pair<std::int64_t, std::string>> objects;
        while (q.step(err)) objects.push_back({q.int64(0), q.text(1)});
        if (err) return false;
        if (!objects.empty() && !cascade) {
            err = oraError(1922, "CASCADE must be specified to drop '" + name + "'");
            return false;
        }
        for (const auto& [id, type] : objects)
            if (type == "TABLE" && !dropTable(run, id, true, err)) return false;
        for (const auto& [id, type] : objects)
            if (type != "TABLE" && !run.removeObjectRows(id, err)) return false;
        // What is left of the user's constraints (those of his views).
        for (const char* sql : {"DELETE FROM md_constraints WHERE OWNER = ?1",
                                "DELETE FROM md_cons_columns WHERE OWNER = ?1"}) {
            SqliteStmt c;
            if (!c.prepare(run.db, sql, err)) return false;
            c.bind(1, name);
            if (!c.run(err)) return false;
        }
        SqliteStmt d;
        if (!d.prepare(run.db, "DELETE FROM md_users WHERE USERNAME = ?1", err)) return false;
        d.bind(1, name);
        return d.run(err);
    }
};

class GrantRevoke final : public DdlAction {
  public:
    bool grant = true;
    bool dba = false;        // the DBA role is among the privileges
    bool systemOnly = true;  // no ON clause: system privileges and roles
    std::vector<std::string> grantees;
    bool run(DdlRun& run, OraError& err) override {
        if (systemOnly && !run.requireDba(err)) return false;
        for (const std::string& g : grantees) {
            if (g == "PUBLIC") continue;
            bool exists = false;
            if (!run.userExists(g, err, exists)) return false;
            if (!exists) {
                err = oraError(1917, "user or role '" + g + "' does not exist");
                return false;
            }
            if (!dba) continue;
            SqliteStmt q;
            if (!q.prepare(run.db, "SELECT IS_DBA FROM md_users WHERE USERNAME = ?1", err)) return false;
            q.bind(1, g);
            bool has = q.step(err) && q.integer(0) != 0;
            if (err) return false;
            if (!grant && !has) {
                err = oraError(1951, "ROLE 'DBA' not granted to '" + g + "'");
                return false;
            }
            SqliteStmt u;
            if (!u.prepare(run.db, "UPDATE md_users SET IS_DBA = ?2 WHERE USERNAME = ?1", err)) return false;
            u.bind(1, g);
            u.bind(2, grant ? 1 : 0);
            if (!u.run(err)) return false;
        }
        return true;
    }
};

}  // namespace

DdlActionPtr parseCreateUser(TokenCursor& p, OraError& err) {
    auto a = std::make_unique<CreateUser>();
    if (!p.name(a->name, err, 1935)) return nullptr;
    if (!p.expect("IDENTIFIED", err, 922) || !p.expect("BY", err, 922) || !password(p, a->pass, err))
        return nullptr;
    if (!userAttributes(p, err)) return nullptr;
    return a;
}

DdlActionPtr parseAlterUser(TokenCursor& p, OraError& err) {
    auto a = std::make_unique<AlterUser>();
    if (!p.name(a->name, err, 1935)) return nullptr;
    if (p.accept("IDENTIFIED")) {
        if (!p.expect("BY", err, 922) || !password(p, a->pass, err)) return nullptr;
        if (p.accept("REPLACE")) {
            std::string old;
            if (!password(p, old, err)) return nullptr;
        }
    }
    if (!userAttributes(p, err)) return nullptr;
    return a;
}

DdlActionPtr parseDropUser(TokenCursor& p, OraError& err) {
    auto a = std::make_unique<DropUser>();
    if (!p.name(a->name, err, 1935)) return nullptr;
    a->cascade = p.accept("CASCADE");
    if (!p.expectEnd(err)) return nullptr;
    return a;
}

DdlActionPtr parseGrantRevoke(TokenCursor& p, bool grant, OraError& err) {
    auto a = std::make_unique<GrantRevoke>();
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
        if (!p.qualifiedName(owner, name, err)) return nullptr;
    }
    if (!p.expect(grant ? "TO" : "FROM", err)) return nullptr;
    do {
        std::string g;
        if (p.accept("PUBLIC"))
            g = "PUBLIC";
        else if (!p.name(g, err, 987))
            return nullptr;
        a->grantees.push_back(g);
    } while (p.accept(TokenKind::Comma));
    if (grant && p.accept("WITH")) {
        if (!p.accept("ADMIN") && !p.accept("GRANT") && !p.accept("HIERARCHY")) {
            p.fail(905, err);
            return nullptr;
        }
        if (!p.expect("OPTION", err)) return nullptr;
    }
    if (!grant) p.acceptAll({"CASCADE", "CONSTRAINTS"});
    if (!p.expectEnd(err)) return nullptr;
    return a;
}

}  // namespace localdb
