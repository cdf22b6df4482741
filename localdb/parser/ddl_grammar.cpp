// The DDL statements' entry point: the leading keywords choose the grammar of the family.
#include "localdb/parser/ddl_grammar.h"

namespace localdb {

namespace {

// Each accept moves past the word it matches, so the family parser called next starts just after
// the leading keywords; the order of tests matters only for prefixes such as UNIQUE or PUBLIC.
bool parseCreate(TokenCursor& p, DdlRecord& r, OraError& err) {
    bool replace = p.acceptAll({"OR", "REPLACE"});
    if (p.accept("TABLE")) {
        // OR REPLACE is read before the object type is known, so it can be refused for a table
        // only here, with ORA-00922.
        if (replace) return p.fail(922, err);
        return parseCreateTable(p, r, err);
    }
    if (p.accept("UNIQUE")) {
        if (!p.expect("INDEX", err, 901)) return false;
        return parseCreateIndex(p, true, r, err);
    }
    if (p.accept("INDEX")) return parseCreateIndex(p, false, r, err);
    // FORCE and NO FORCE lead to the same call, as CreateViewRecord has no field for either.
    if (p.accept("FORCE") || p.acceptAll({"NO", "FORCE"})) {
        if (!p.expect("VIEW", err, 901)) return false;
        return parseCreateView(p, replace, r, err);
    }
    if (p.accept("VIEW")) return parseCreateView(p, replace, r, err);
    if (p.accept("SEQUENCE")) return parseCreateSequence(p, r, err);
    if (p.accept("PUBLIC")) {
        if (!p.expect("SYNONYM", err, 901)) return false;
        return parseCreateSynonym(p, replace, true, r, err);
    }
    if (p.accept("SYNONYM")) return parseCreateSynonym(p, replace, false, r, err);
    if (p.accept("USER")) return parseCreateUser(p, r, err);
    if (p.accept("ROLE")) return parseRole(p, true, r, err);
    // Tested without being consumed: parseCreatePlsql expects to stand at this word.
    if (p.isKeyword("PROCEDURE") || p.isKeyword("FUNCTION") || p.isKeyword("PACKAGE") ||
        p.isKeyword("TRIGGER"))
        return parseCreatePlsql(p, replace, r, err);
    return p.fail(901, err);
}

// ALTER SESSION and ALTER SYSTEM never arrive from parseCommand, which handles them first; ALTER
// INDEX, for example, ends in ORA-00940.
bool parseAlter(TokenCursor& p, DdlRecord& r, OraError& err) {
    if (p.accept("TABLE")) return parseAlterTable(p, r, err);
    if (p.accept("USER")) return parseAlterUser(p, r, err);
    if (p.accept("SEQUENCE")) return parseAlterSequence(p, r, err);
    if (p.accept("TRIGGER")) return parseAlterTrigger(p, r, err);
    return p.fail(940, "invalid ALTER command", err);
}

}  // namespace

// Unlike the other commands, DDL has no lexed() check up front. From parseCommand, `r` arrives as
// an empty CreateTableRecord, the variant's first alternative, so its kind means nothing unless
// this returns true.
bool parseDdl(const StatementTokens& statement, DdlRecord& r, OraError& err) {
    TokenCursor p(statement);
    if (p.accept("CREATE")) return parseCreate(p, r, err);
    if (p.accept("ALTER")) return parseAlter(p, r, err);
    if (p.accept("DROP")) return parseDrop(p, r, err);
    if (p.accept("TRUNCATE")) return parseTruncate(p, r, err);
    if (p.accept("COMMENT")) return parseComment(p, r, err);
    if (p.accept("GRANT")) return parseGrantRevoke(p, true, r, err);
    if (p.accept("REVOKE")) return parseGrantRevoke(p, false, r, err);
    if (p.accept("RENAME")) return parseRename(p, r, err);
    return p.fail(900, err);
}

}  // namespace localdb
