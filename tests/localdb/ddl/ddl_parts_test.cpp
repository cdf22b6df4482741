// Pieces of the DDL executor that hold on their own: sequence arithmetic beyond 64 bits and
// syntax errors with the byte offset where parsing stopped.
#include <gtest/gtest.h>

#include "localdb/ddl/ddl_statement.h"
#include "localdb/ddl/sequences.h"
#include "localdb/execution/session_context.h"

namespace localdb {
namespace {

// These tests need no database: the number functions work on text alone, and prepareDdl gets a
// SessionContext with nothing set but the user name. prepareDdl returns a statement, or null with
// code and offset in err, and that contract is checked three ways: on chosen mistakes, on a PL/SQL
// body that must pass, and on cut or altered statements. Here 28 nines plus 1 must print as 29
// digits, far past the 19 digits of a 64-bit integer. Empty text, a stray letter and 39 digits are
// refused.
TEST(SequenceNumberTest, ReadsAndPrintsTwentyEightDigits) {
    SequenceNumber v = 0;
    ASSERT_TRUE(parseSequenceNumber("9999999999999999999999999999", v));
    EXPECT_EQ(formatSequenceNumber(v + 1), "10000000000000000000000000000");
    ASSERT_TRUE(parseSequenceNumber("-999999999999999999999999999", v));
    EXPECT_EQ(formatSequenceNumber(v), "-999999999999999999999999999");
    EXPECT_EQ(formatSequenceNumber(0), "0");
    EXPECT_FALSE(parseSequenceNumber("", v));
    EXPECT_FALSE(parseSequenceNumber("12a", v));
    EXPECT_FALSE(parseSequenceNumber("123456789012345678901234567890123456789", v));
}

// One wrong statement, the Oracle code it must give and the byte offset, counted from 0, at which
// parsing stops.
struct SyntaxCase {
    const char* sql;
    int code;
    int offset;
};

class DdlSyntaxTest : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(DdlSyntaxTest, FailsAtItsOffset) {
    SessionContext ctx;
    ctx.user = "SCOTT";
    OraError err;
    // Null is the only sign of failure in the return value, and the code and offset are then read
    // from err.
    EXPECT_EQ(prepareDdl(ctx, GetParam().sql, err), nullptr);
    EXPECT_EQ(err.code, GetParam().code) << err.text();
    EXPECT_EQ(err.offset, GetParam().offset) << GetParam().sql;
}

// The offset is that of the first token that does not fit. In "create table t (a numbr)" the
// unknown type starts at 18. In "(a varchar2)" the type itself is fine and the error is at 26, the
// parenthesis found where a length was due. When the text simply ends, as in "(a number(5)", the
// offset is the text's length, 27. A value out of range is reported at the number itself, so 4001
// gives 27.
INSTANTIATE_TEST_SUITE_P(
    Statements, DdlSyntaxTest,
    ::testing::Values(SyntaxCase{"create table t (a numbr)", 902, 18},
                      SyntaxCase{"create table t (a varchar2)", 906, 26},
                      SyntaxCase{"create table t (a number(5)", 907, 27},
                      SyntaxCase{"create table t (a number) x", 933, 26},
                      SyntaxCase{"create table t (a number, constraint c check ())", 936, 46},
                      SyntaxCase{"create thing x", 901, 7}, SyntaxCase{"drop thing x", 950, 5},
                      SyntaxCase{"create table t (a varchar2(4001))", 910, 27},
                      SyntaxCase{"create table t (a number(0))", 1727, 25},
                      SyntaxCase{"create index i on t (a", 907, 22},
                      SyntaxCase{"create sequence s increment by x", 2017, 31},
                      SyntaxCase{"create table t (a number) #", 911, 26},
                      SyntaxCase{"comment on table t is 5", 1780, 22}, SyntaxCase{"grant dba", 905, 9}));

TEST(DdlSyntaxTest, PlsqlBodiesAreNotTokenized) {
    // := and other PL/SQL symbols are no SQL tokens; a stored unit takes its body as text.
    SessionContext ctx;
    ctx.user = "SCOTT";
    OraError err;
    // The # in the body would raise 911 if the whole text went through the SQL lexer, as the case
    // above with a stray # does.
    EXPECT_NE(prepareDdl(ctx, "create procedure p is v number; begin v := 1 # 2; end;", err), nullptr)
        << err.text();
}

}  // namespace
}  // namespace localdb

namespace localdb {
namespace {

// Every prefix of these statements, and each with one byte changed, either prepares or fails
// with an Oracle error; none may crash or fail without an error.
TEST(DdlSyntaxTest, TruncatedAndDamagedStatementsFailCleanly) {
    const char* statements[] = {
        "create table s.t (a number(5,2) default 1 constraint c1 not null, b varchar2(10 char) unique, "
        "c date check (c > sysdate), d raw(4), constraint pk primary key (a) using index pctfree 5 storage "
        "(initial 64k next 1m maxextents unlimited), foreign key (b) references u.p (x) on delete cascade) "
        "pctfree 10 tablespace users",
        "alter table t modify (a varchar2(5) default 'x' not null, b null)",
        "alter table t add (x number, constraint u unique (x, y))",
        "create or replace view v (a, b) as select * from t with read only",
        "create sequence s start with 5 increment by -1 maxvalue 10 minvalue 1 cycle cache 5 order",
        "create public synonym s for o.t@link.example.com",
        "create or replace trigger tr before insert or update of a on t referencing new as n for each row "
        "when (n.a > 0) begin :n.a := 1; end;",
        "comment on column o.t.c is 'it''s'",
        "grant select, insert on t to a, b with grant option",
        "drop table t cascade constraints purge",
        "create user u identified by \"p w\" default tablespace users quota unlimited on users",
    };
    SessionContext ctx;
    ctx.user = "SCOTT";
    for (const char* full : statements) {
        std::string sql(full);
        // n runs from 0, the empty text, up to the full length, so the complete statement is tried
        // as well.
        for (std::size_t n = 0; n <= sql.size(); ++n) {
            for (int variant = 0; variant < 2; ++variant) {
                std::string text = sql.substr(0, n);
                if (variant == 1) {
                    // There is no byte at position n when n equals the length, so nothing can be
                    // replaced.
                    if (n == sql.size()) continue;
                    text = sql;
                    // The replacement cycles through seven characters that carry meaning in SQL.
                    // At n = 3 it is a single quote, which can open a string that never closes,
                    // and at n = 4 a double quote does the same for a name.
                    text[n] = "(),'\"*;"[n % 7];
                }
                OraError err;
                std::unique_ptr<Statement> stmt = prepareDdl(ctx, text, err);
                // Success is allowed, because a cut statement can still be complete: "drop table
                // t" is a prefix of the longer DROP above. What must not happen is a null result
                // with code 0.
                if (!stmt) {
                    EXPECT_NE(err.code, 0) << text;
                }
            }
        }
    }
}

}  // namespace
}  // namespace localdb
