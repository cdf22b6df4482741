// Tests of the SQL lexer: token kinds, spans and offsets, name and string decoding, and the
// lexical errors with the offsets Oracle reports.
#include "localdb/parser/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localdb/parser/statement_tokens.h"

namespace localdb {
namespace {

// "kind:text@offset" for every token before End.
std::string dump(std::string_view sql) {
    std::vector<Token> tokens;
    OraError err;
    if (!tokenize(sql, tokens, err))
        return "ORA-" + std::to_string(err.code) + "@" + std::to_string(err.offset);
    std::string out;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::End) break;
        if (!out.empty()) out += ' ';
        out += std::to_string(static_cast<int>(t.kind)) + ":" + std::string(t.text) + "@" +
               std::to_string(t.offset);
    }
    return out;
}

std::string k(TokenKind kind) { return std::to_string(static_cast<int>(kind)); }

TEST(Lexer, TokenKindsTextsAndOffsets) {
    using K = TokenKind;
    struct Case {
        const char* sql;
        std::string expected;
    } cases[] = {
        {"select", k(K::Identifier) + ":select@0"},
        {"  a1_$#", k(K::Identifier) + ":a1_$#@2"},
        {"\"a b\"", k(K::QuotedIdentifier) + ":\"a b\"@0"},
        {"'it''s'", k(K::String) + ":'it''s'@0"},
        {"''", k(K::String) + ":''@0"},
        {"42", k(K::Integer) + ":42@0"},
        {"4.5 .5 1. 1e10 2.5E-3 7e+2", k(K::Number) + ":4.5@0 " + k(K::Number) + ":.5@4 " + k(K::Number) +
                                           ":1.@7 " + k(K::Number) + ":1e10@10 " + k(K::Number) +
                                           ":2.5E-3@15 " + k(K::Number) + ":7e+2@22"},
        {"1e", k(K::Integer) + ":1@0 " + k(K::Identifier) + ":e@1"},
        {":1 :name", k(K::Bind) + "::1@0 " + k(K::Bind) + "::name@3"},
        {"|| <> != ^= <= >=", k(K::Concat) + ":||@0 " + k(K::NotEqual) + ":<>@3 " + k(K::NotEqual) +
                                  ":!=@6 " + k(K::NotEqual) + ":^=@9 " + k(K::LessEqual) + ":<=@12 " +
                                  k(K::GreaterEqual) + ":>=@15"},
        {"=<>+-*/(),.;@", k(K::Equal) + ":=@0 " + k(K::NotEqual) + ":<>@1 " + k(K::Plus) + ":+@3 " +
                              k(K::Minus) + ":-@4 " + k(K::Star) + ":*@5 " + k(K::Slash) + ":/@6 " +
                              k(K::LeftParen) + ":(@7 " + k(K::RightParen) + ":)@8 " + k(K::Comma) + ":,@9 " +
                              k(K::Dot) + ":.@10 " + k(K::Semicolon) + ":;@11 " + k(K::At) + ":@@12"},
        {"< >", k(K::Less) + ":<@0 " + k(K::Greater) + ":>@2"},
        {"a(+)", k(K::Identifier) + ":a@0 " + k(K::OuterJoin) + ":(+)@1"},
        {"a( + )", k(K::Identifier) + ":a@0 " + k(K::OuterJoin) + ":( + )@1"},
        {"(+1)", k(K::LeftParen) + ":(@0 " + k(K::Plus) + ":+@1 " + k(K::Integer) + ":1@2 " +
                     k(K::RightParen) + ":)@3"},
        {"a--x\nb/* c */d",
         k(K::Identifier) + ":a@0 " + k(K::Identifier) + ":b@5 " + k(K::Identifier) + ":d@13"},
        {"a-- to the end", k(K::Identifier) + ":a@0"},
        {"1-2", k(K::Integer) + ":1@0 " + k(K::Minus) + ":-@1 " + k(K::Integer) + ":2@2"},
        {"x.y", k(K::Identifier) + ":x@0 " + k(K::Dot) + ":.@1 " + k(K::Identifier) + ":y@2"},
        {"\xE5\x90\x8D\xE5\x89\x8D", k(K::Identifier) + ":\xE5\x90\x8D\xE5\x89\x8D@0"},
        {"N'x' q'[it's]' nq'{a}' Q'!b!'", k(K::String) + ":N'x'@0 " + k(K::String) + ":q'[it's]'@5 " +
                                              k(K::String) + ":nq'{a}'@15 " + k(K::String) + ":Q'!b!'@23"},
        {"n q", k(K::Identifier) + ":n@0 " + k(K::Identifier) + ":q@2"},
    };
    for (const Case& c : cases) EXPECT_EQ(dump(c.sql), c.expected) << c.sql;
}

TEST(Lexer, ErrorsAndTheirOffsets) {
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"select 'abc", "ORA-1756@7"},
        {"select 'it''s", "ORA-1756@7"},
        {"select \"\" from", "ORA-1741@7"},
        {"select \"abc", "ORA-1740@7"},
        {"a /* never closed", "ORA-1742@2"},
        {"select ? from", "ORA-911@7"},
        {"a | b", "ORA-911@2"},
        {"a ! b", "ORA-911@2"},
        {"a :", "ORA-911@2"},
        {"x [1]", "ORA-911@2"},
        {"a%type", "ORA-911@1"},
        {"select q'[abc' from", "ORA-1756@7"},
        {"select q' x' from", "ORA-911@9"},
        {"select N'abc", "ORA-1756@7"},
    };
    for (const Case& c : cases) EXPECT_EQ(dump(c.sql), c.expected) << c.sql;
}

TEST(Lexer, NameLengthLimitIs128Bytes) {
    EXPECT_EQ(dump(std::string(128, 'a')).substr(0, 2), k(TokenKind::Identifier) + ":");
    EXPECT_EQ(dump("x " + std::string(129, 'a')), "ORA-972@2");
    EXPECT_EQ(dump("\"" + std::string(128, 'a') + "\"").substr(0, 2), k(TokenKind::QuotedIdentifier) + ":");
    EXPECT_EQ(dump("\"" + std::string(129, 'a') + "\""), "ORA-972@0");
    // A doubled quote counts as one byte of the name.
    EXPECT_EQ(dump("\"" + std::string(127, 'a') + "\"\"\"").substr(0, 2),
              k(TokenKind::QuotedIdentifier) + ":");
}

TEST(Lexer, ErrorIsSticky) {
    Lexer lexer("a ? b");
    Token t;
    OraError err;
    ASSERT_TRUE(lexer.next(t, err));
    EXPECT_FALSE(lexer.next(t, err));
    EXPECT_EQ(err.code, 911);
    OraError again;
    EXPECT_FALSE(lexer.next(t, again));
    EXPECT_EQ(again.code, 911);
    EXPECT_EQ(again.offset, 2);
}

TEST(Lexer, EndTokenRepeatsAtStatementSize) {
    Lexer lexer("a  ");
    Token t;
    OraError err;
    ASSERT_TRUE(lexer.next(t, err));
    ASSERT_TRUE(lexer.next(t, err));
    EXPECT_EQ(t.kind, TokenKind::End);
    EXPECT_EQ(t.offset, 3);
    ASSERT_TRUE(lexer.next(t, err));
    EXPECT_EQ(t.kind, TokenKind::End);
}

TEST(Lexer, NamesAndStringValues) {
    std::vector<Token> tokens;
    OraError err;
    ASSERT_TRUE(
        tokenize("emp_Name \"Mixed \"\"q\"\" Case\" 'a''b' \"x\xC3\xA4\" \xC3\xA4"
                 "bc",
                 tokens, err));
    EXPECT_EQ(identifierName(tokens[0]), "EMP_NAME");
    EXPECT_EQ(identifierName(tokens[1]), "Mixed \"q\" Case");
    EXPECT_EQ(stringValue(tokens[2]), "a'b");
    EXPECT_EQ(identifierName(tokens[3]), "x\xC3\xA4");
    EXPECT_EQ(identifierName(tokens[4]),
              "\xC3\xA4"
              "BC");
    EXPECT_TRUE(tokens[0].isKeyword("EMP_NAME"));
    EXPECT_FALSE(tokens[1].isKeyword("MIXED"));
    EXPECT_FALSE(tokens[0].isKeyword("EMP"));
}

TEST(Lexer, StringValuesOfEveryQuoting) {
    std::vector<Token> tokens;
    OraError err;
    ASSERT_TRUE(tokenize("'a''b' N'c''d' q'[e']f]' nq'<g>' q'!!' q'(x)y)'", tokens, err));
    const char* values[] = {"a'b", "c'd", "e']f", "g", "", "x)y"};
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(stringValue(tokens[i]), values[i]) << i;
}

TEST(Lexer, ReservedWordsAreMarked) {
    std::vector<Token> tokens;
    OraError err;
    ASSERT_TRUE(
        tokenize("select Rowid sysdate v$session nextval selects \"SELECT\" a 'from' with", tokens, err));
    const bool reserved[] = {true, true, true, false, false, false, false, false, false, true};
    for (size_t i = 0; i < std::size(reserved); ++i) {
        EXPECT_EQ(tokens[i].reserved, reserved[i]) << tokens[i].text;
        EXPECT_EQ(isReservedWord(tokens[i]), reserved[i]) << tokens[i].text;
    }
}

TEST(Lexer, LeadingKeywords) {
    using V = std::vector<std::string>;
    EXPECT_EQ(leadingKeywords("  -- note\n alter /* x */ Session set nls_date_format='x'"),
              (V{"ALTER", "SESSION", "SET"}));
    EXPECT_EQ(leadingKeywords("select * from dual", 1), (V{"SELECT"}));
    EXPECT_EQ(leadingKeywords("((select 1 from dual))"), (V{"("}));
    EXPECT_EQ(leadingKeywords("create table \"T\" (a number)"), (V{"CREATE", "TABLE"}));
    EXPECT_EQ(leadingKeywords("commit;"), (V{"COMMIT"}));
    EXPECT_EQ(leadingKeywords(""), V{});
    EXPECT_EQ(leadingKeywords("? select"), V{});
}

}  // namespace
}  // namespace localdb
