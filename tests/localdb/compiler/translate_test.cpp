// The binder and translator seen from their results: the columns a query describes (names as
// Oracle gives them, types, sizes), the Oracle errors of name resolution, grouping, ordering
// and outer joins, and which statement texts share one translation.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/metadata_schema.h"
#include "localdb/dictionary/dictionary.h"
#include "localdb/execution/session_context.h"
#include "localdb/parser/lexer.h"
#include "localdb/translate/statement_cache.h"
#include "localdb/translate/translate_statement.h"

namespace localdb {
namespace {

// Each test translates statement text against an in-memory database that holds nothing but the
// metadata schema, so the names that resolve are DUAL and the dictionary views. SetUp makes the
// schema before the catalog's first refresh and puts connection, user and catalog into ctx_, which
// every translation reads. translate() takes the text through tokens and sharing key to a compiled
// plan, and failure() wraps it for statements that must be refused. GoogleTest makes a new fixture
// object per test, so a test may change ctx_ without touching the others.
class TranslateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        OraError err;
        ASSERT_TRUE(createMetadataSchema(db_, err)) << err.text();
        ctx_.db = db_;
        ctx_.user = "SCOTT";
        ctx_.catalog = std::make_unique<Catalog>(db_, &findDictionaryView);
        ASSERT_TRUE(ctx_.catalog->refresh(err)) << err.text();
    }
    void TearDown() override {
        // The catalog was built on db_, so it goes while the connection is still open.
        // sqlite3_close also refuses a connection that has unfinalized statements.
        ctx_.catalog.reset();
        sqlite3_close(db_);
    }

    // Stops at the first stage that fails, so a lexical error reaches the caller through err just
    // as a translation error does. On success inlined holds the numbers, counted from 0, of the
    // literals that stayed in the text.
    bool translate(const std::string& sql, CompiledStatement& plan, std::vector<int>& inlined,
                   OraError& err) {
        std::vector<Token> tokens;
        if (!tokenize(sql, tokens, err)) return false;
        SharingKey key;
        buildSharingKey(tokens, key);
        return translateStatement(ctx_, sql, key, plan, inlined, err);
    }
    OraError failure(const std::string& sql) {
        CompiledStatement plan;
        std::vector<int> inlined;
        OraError err;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns one. If the statement is accepted by mistake, the generated SQL is
        // printed to show what it became.
        EXPECT_FALSE(translate(sql, plan, inlined, err)) << sql << "\n" << plan.sql;
        return err;
    }

    sqlite3* db_ = nullptr;
    SessionContext ctx_;
};

TEST_F(TranslateTest, DescribesColumnsAsOracleNamesAndTypesThem) {
    CompiledStatement plan;
    std::vector<int> inlined;
    OraError err;
    ASSERT_TRUE(
        translate("SELECT TAB.TABLE_NAME , SUBSTRB( COM.COMMENTS , 1 , 80 ) , TAB.NUM_ROWS , 0 , '' , "
                  "'ab' x, count( * ) , SYSDATE FROM ALL_TABLES TAB , ALL_TAB_COMMENTS COM "
                  "WHERE COM.TABLE_NAME = TAB.TABLE_NAME GROUP BY TAB.TABLE_NAME, COM.COMMENTS, TAB.NUM_ROWS",
                  plan, inlined, err))
        << err.text();
    // ASSERT, because the checks below index up to column 7 and would read past the end of a
    // shorter vector.
    ASSERT_EQ(plan.columns.size(), 8u);
    // A plain column loses its qualifier (TAB.NUM_ROWS gives NUM_ROWS), while an expression is
    // named by its own text in upper case without blanks, qualifiers included. An alias is folded
    // to upper case, so x gives X, and an empty literal keeps its two quotes as its name.
    const char* names[] = {"TABLE_NAME", "SUBSTRB(COM.COMMENTS,1,80)", "NUM_ROWS", "0", "''", "X", "COUNT(*)",
                           "SYSDATE"};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(plan.columns[i].name, names[i]) << i;
    EXPECT_EQ(plan.columns[0].type, kOraVarchar2);
    EXPECT_EQ(plan.columns[2].type, kOraNumber);
    EXPECT_EQ(plan.columns[3].type, kOraNumber);
    EXPECT_EQ(plan.columns[3].size, 22u);
    // Size 22 with scale -127 is how Oracle describes a NUMBER that has no declared precision,
    // which is what the literal 0 is.
    EXPECT_EQ(plan.columns[3].scale, -127);
    EXPECT_EQ(plan.columns[5].type, kOraChar);
    // A text literal is a CHAR of its own length, so 'ab' gives 2. This is why such a literal
    // cannot be swapped for a parameter without changing the description.
    EXPECT_EQ(plan.columns[5].size, 2u);
    EXPECT_EQ(plan.columns[7].type, kOraDate);
    EXPECT_EQ(plan.columns[7].size, 7u);
    EXPECT_EQ(plan.outputs[7], OutputKind::Date);
}

TEST_F(TranslateTest, OracleErrorsOfNamesJoinsGroupingAndOrdering) {
    struct Case {
        const char* sql;
        int code;
        const char* message;  // checked when not null
    };
    // The (+) cases differ in small ways: 1468 marks both sides of one predicate, 1416 joins two
    // tables outer to each other, 1417 joins one table outer to two others, and 1719 puts the mark
    // under OR or in an IN list of several values. 25156 mixes the mark with an ANSI JOIN, and
    // 30563 uses it outside the WHERE clause.
    const Case cases[] = {
        {"SELECT NOPE FROM DUAL", 904, "\"NOPE\": invalid identifier"},
        {"SELECT X.DUMMY FROM DUAL", 904, "\"X\".\"DUMMY\": invalid identifier"},
        {"SELECT OWNER FROM ALL_TABLES A, ALL_INDEXES B", 918, nullptr},
        {"SELECT X FROM (SELECT 1 X, 2 X FROM DUAL)", 918, nullptr},
        {"SELECT V.X FROM (SELECT 1 X, 2 X FROM DUAL) V", 918, nullptr},
        {"SELECT * FROM NO_SUCH_TABLE", 942, nullptr},
        {"SELECT A.OWNER FROM ALL_TABLES A, ALL_INDEXES B WHERE A.TABLE_NAME(+) = B.TABLE_NAME(+)", 1468,
         nullptr},
        {"SELECT A.OWNER FROM ALL_TABLES A, ALL_INDEXES B WHERE A.TABLE_NAME(+) = B.TABLE_NAME "
         "AND B.OWNER(+) = A.OWNER",
         1416, nullptr},
        {"SELECT A.OWNER FROM ALL_TABLES A, ALL_INDEXES B, ALL_VIEWS C WHERE A.TABLE_NAME(+) = B.TABLE_NAME "
         "AND A.OWNER(+) = C.OWNER",
         1417, nullptr},
        {"SELECT A.OWNER(+) FROM ALL_TABLES A", 30563, nullptr},
        {"SELECT A.OWNER FROM ALL_TABLES A, ALL_INDEXES B WHERE A.TABLE_NAME(+) = B.TABLE_NAME OR A.OWNER = "
         "'X'",
         1719, nullptr},
        {"SELECT A.OWNER FROM ALL_TABLES A, ALL_INDEXES B WHERE A.OWNER(+) IN ('X', 'Y')", 1719, nullptr},
        {"SELECT A.OWNER FROM ALL_TABLES A ORDER BY A.OWNER(+)", 30563, nullptr},
        {"SELECT A.OWNER FROM ALL_TABLES A JOIN ALL_INDEXES B ON A.OWNER = B.OWNER, ALL_VIEWS C "
         "WHERE C.OWNER(+) = A.OWNER",
         25156, nullptr},
        {"SELECT OWNER, TABLE_NAME FROM ALL_TABLES ORDER BY 3", 1785, nullptr},
        {"SELECT OWNER, TABLE_NAME FROM ALL_TABLES GROUP BY OWNER", 979, nullptr},
        {"SELECT OWNER, COUNT(*) FROM ALL_TABLES", 937, nullptr},
        {"SELECT OWNER FROM ALL_TABLES WHERE COUNT(*) > 1", 934, nullptr},
        {"SELECT OWNER FROM ALL_TABLES UNION SELECT OWNER, TABLE_NAME FROM ALL_TABLES", 1789, nullptr},
        {"SELECT NUM_ROWS FROM ALL_TABLES UNION SELECT OWNER FROM ALL_TABLES", 1790, nullptr},
        {"SELECT NOSUCH(1) FROM DUAL", 904, "\"NOSUCH\": invalid identifier"},
        {"SELECT SUBSTR('a') FROM DUAL", 909, nullptr},
        {"SELECT DISTINCT OWNER FROM ALL_TABLES ORDER BY TABLE_NAME", 1791, nullptr},
        {"SELECT OWNER FROM ALL_TABLES UNION SELECT OWNER FROM ALL_VIEWS ORDER BY NOPE", 904, nullptr},
    };
    for (const Case& c : cases) {
        OraError err = failure(c.sql);
        EXPECT_EQ(err.code, c.code) << c.sql << "\n" << err.text();
        if (c.message) {
            EXPECT_EQ(err.message, c.message) << c.sql;
        }
    }
}

TEST_F(TranslateTest, InlineViewsRefusedWhenTheServerHasNone) {
    // With inline views off, the parser must stop at the parenthesis where a table name is due.
    // "SELECT X FROM " is 14 bytes long, so the opening parenthesis is at offset 14. The same text
    // must translate once the flag is back on.
    ctx_.inlineViews = false;
    OraError err = failure("SELECT X FROM ( SELECT DUMMY X FROM DUAL ) V");
    EXPECT_EQ(err.code, 903);
    EXPECT_EQ(err.offset, 14);
    ctx_.inlineViews = true;
    CompiledStatement plan;
    std::vector<int> inlined;
    EXPECT_TRUE(translate("SELECT X FROM ( SELECT DUMMY X FROM DUAL ) V", plan, inlined, err)) << err.text();
}

TEST_F(TranslateTest, LiteralsBecomeParametersExceptWhereTheyShapeTheText) {
    CompiledStatement plan;
    std::vector<int> inlined;
    OraError err;
    ASSERT_TRUE(
        translate("SELECT OWNER, 'lit' FROM ALL_TABLES WHERE OWNER = 'SCOTT' AND NUM_ROWS > 5 ORDER BY 2",
                  plan, inlined, err))
        << err.text();
    // 'lit' (described by its length) and the ORDER BY position stay in the text.
    EXPECT_EQ(inlined, (std::vector<int>{0, 3}));
    ASSERT_EQ(plan.params.size(), 2u);
    EXPECT_TRUE(plan.params[0].literal);
    EXPECT_EQ(plan.params[0].index, 1);
    EXPECT_EQ(plan.params[1].index, 2);

    // The two texts differ only in keyword case and literal values, so they must give one key. The
    // values move to the key's literals list in text order, strings without their quotes, and 1
    // against 2.5 shows that an integer and a decimal share too.
    std::vector<Token> a, b;
    ASSERT_TRUE(tokenize("select x from t where a = 'one' and b = 1", a, err));
    ASSERT_TRUE(tokenize("SELECT x FROM t WHERE a = 'two' AND b = 2.5", b, err));
    SharingKey ka, kb;
    buildSharingKey(a, ka);
    buildSharingKey(b, kb);
    EXPECT_EQ(ka.key, kb.key);
    EXPECT_EQ(kb.literals[0].text, "two");
    EXPECT_EQ(kb.literals[1].text, "2.5");
}

}  // namespace
}  // namespace localdb
