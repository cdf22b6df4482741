// The DDL grammar's records: what the parser keeps of a statement for the DDL stage, read from
// the statement's tokens made once (a PL/SQL body past its header may hold characters the SQL
// lexer refuses, and a final ";" is no part of the statement).
#include "localdb/parser/ddl_grammar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace localdb {
namespace {

// Parses `sql` after its leading keywords with `parse`; fails the test on an error.
template <class Parse>
DdlRecord parsed(const std::string& sql, std::initializer_list<std::string_view> leading, Parse parse) {
    StatementTokens tokens;
    tokens.assign(sql);
    TokenCursor p(tokens);
    for (std::string_view k : leading) EXPECT_TRUE(p.accept(k)) << k;
    DdlRecord out;
    OraError err;
    EXPECT_TRUE(parse(p, out, err)) << sql << ": " << err.text();
    return out;
}

TEST(DdlGrammar, DropNamesWhatItDrops) {
    struct Case {
        std::string sql, what, owner, name;
        bool cascade;
    };
    const std::vector<Case> cases = {
        {"DROP TABLE a.b CASCADE CONSTRAINTS;", "TABLE", "A", "B", true},
        {"drop public synonym \"s\"", "PUBLIC SYNONYM", "", "s", false},
        {"DROP PACKAGE BODY pk", "PACKAGE BODY", "", "PK", false},
        {"DROP VIEW v CASCADE CONSTRAINTS", "VIEW", "", "V", false},
    };
    for (const Case& c : cases) {
        DdlRecord r = parsed(c.sql, {"DROP"},
                             [](TokenCursor& p, DdlRecord& o, OraError& e) { return parseDrop(p, o, e); });
        ASSERT_TRUE(std::holds_alternative<DropRecord>(r)) << c.sql;
        const DropRecord& d = std::get<DropRecord>(r);
        EXPECT_EQ(d.what, c.what) << c.sql;
        EXPECT_EQ(d.owner, c.owner) << c.sql;
        EXPECT_EQ(d.name, c.name) << c.sql;
        EXPECT_EQ(d.cascade, c.cascade) << c.sql;
    }
    DdlRecord user = parsed("DROP USER scott CASCADE", {"DROP"},
                            [](TokenCursor& p, DdlRecord& o, OraError& e) { return parseDrop(p, o, e); });
    ASSERT_TRUE(std::holds_alternative<DropUserRecord>(user));
    EXPECT_EQ(std::get<DropUserRecord>(user).name, "SCOTT");
    EXPECT_TRUE(std::get<DropUserRecord>(user).cascade);
}

TEST(DdlGrammar, GrantKeepsThePrivilegesTheObjectAndTheGrantees) {
    auto grant = [](TokenCursor& p, DdlRecord& o, OraError& e) { return parseGrantRevoke(p, true, o, e); };
    GrantRevokeRecord role = std::get<GrantRevokeRecord>(
        parsed("GRANT CONNECT, DBA, create any table TO a, \"b\" WITH ADMIN OPTION", {"GRANT"}, grant));
    EXPECT_EQ(role.privileges, (std::vector<std::string>{"CONNECT", "DBA", "CREATE ANY TABLE"}));
    EXPECT_FALSE(role.onObject);
    EXPECT_TRUE(role.adminOption);
    EXPECT_EQ(role.grantees, (std::vector<std::string>{"A", "b"}));
    GrantRevokeRecord object = std::get<GrantRevokeRecord>(
        parsed("GRANT SELECT, ALL PRIVILEGES ON s.dba TO PUBLIC WITH GRANT OPTION", {"GRANT"}, grant));
    EXPECT_EQ(object.privileges, (std::vector<std::string>{"SELECT", "ALL"}));
    EXPECT_TRUE(object.onObject);
    EXPECT_EQ(object.owner, "S");
    EXPECT_EQ(object.object, "DBA");
    EXPECT_TRUE(object.grantOption);
    EXPECT_EQ(object.grantees, (std::vector<std::string>{"PUBLIC"}));
}

TEST(DdlGrammar, TriggerHeaderAndBodyPastTokensTheLexerRefuses) {
    const std::string sql =
        "CREATE OR REPLACE TRIGGER s.tr BEFORE INSERT OR UPDATE OF a ON t\n  FOR EACH ROW\n"
        "WHEN (new.a > 0) BEGIN :new.a := 1 # 2; END;  \n";
    CreatePlsqlRecord r = std::get<CreatePlsqlRecord>(
        parsed(sql, {"CREATE", "OR", "REPLACE"},
               [](TokenCursor& p, DdlRecord& o, OraError& e) { return parseCreatePlsql(p, true, o, e); }));
    EXPECT_TRUE(r.isTrigger);
    EXPECT_EQ(r.kind, "TRIGGER");
    EXPECT_EQ(r.owner, "S");
    EXPECT_EQ(r.name, "TR");
    EXPECT_EQ(r.trigger.type, "BEFORE EACH ROW");
    EXPECT_EQ(r.trigger.event, "INSERT OR UPDATE");
    EXPECT_EQ(r.trigger.tableName, "T");
    EXPECT_EQ(r.trigger.description, "s.tr BEFORE INSERT OR UPDATE OF a ON t\n  FOR EACH ROW\n");
    EXPECT_EQ(r.trigger.whenClause, "new.a > 0");
    EXPECT_EQ(r.trigger.body, "BEGIN :new.a := 1 # 2; END;");
    EXPECT_EQ(r.source, sql.substr(sql.find("TRIGGER"), sql.size() - sql.find("TRIGGER") - 3));
}

TEST(DdlGrammar, ViewAndCommentTextsAsWritten) {
    CreateViewRecord v = std::get<CreateViewRecord>(
        parsed("CREATE VIEW v (x) AS SELECT * FROM t WITH READ ONLY", {"CREATE", "VIEW"},
               [](TokenCursor& p, DdlRecord& o, OraError& e) { return parseCreateView(p, false, o, e); }));
    EXPECT_EQ(v.aliases, (std::vector<std::string>{"X"}));
    EXPECT_EQ(v.query, "SELECT * FROM t");
    EXPECT_EQ(v.queryOffset, 21);
    EXPECT_EQ(v.starOffset, 7);
    EXPECT_EQ(v.option, 'O');
    CommentRecord c = std::get<CommentRecord>(
        parsed("COMMENT ON COLUMN s.t.c IS 'it''s';", {"COMMENT"},
               [](TokenCursor& p, DdlRecord& o, OraError& e) { return parseComment(p, o, e); }));
    EXPECT_TRUE(c.column);
    EXPECT_EQ(c.owner, "S");
    EXPECT_EQ(c.table, "T");
    EXPECT_EQ(c.columnName, "C");
    EXPECT_EQ(c.text, "it's");
}

TEST(DdlGrammar, ErrorsStopAtTheToken) {
    struct Case {
        std::string sql;
        int code, offset;
    };
    // A lexical fault counts where the grammar reaches it, and not before.
    const std::vector<Case> cases = {
        {"DROP TABLE", 903, 10},     {"DROP TABLE t extra", 933, 13}, {"DROP TABLE t; x", 933, 12},
        {"DROP TABLE t #", 911, 13}, {"DROP TABLE # t", 911, 11},
    };
    for (const Case& c : cases) {
        StatementTokens tokens;
        tokens.assign(c.sql);
        TokenCursor p(tokens);
        ASSERT_TRUE(p.accept("DROP"));
        DdlRecord out;
        OraError err;
        EXPECT_FALSE(parseDrop(p, out, err)) << c.sql;
        EXPECT_EQ(err.code, c.code) << c.sql;
        EXPECT_EQ(err.offset, c.offset) << c.sql;
    }
}

}  // namespace
}  // namespace localdb
