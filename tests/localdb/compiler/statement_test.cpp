// Query and DML statements through the session: placeholders, RETURNING ROWID, describe and
// fetch forms (text and the 7-byte DATE), cursor sharing and its invalidation by DDL.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "localdb/engine.h"
#include "localdb/execution/session_context.h"
#include "localdb/translate/statement_cache.h"
#include "tests/support/temp_folder.h"

namespace localdb {
namespace {

class StatementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        OraError err;
        session_ = Session::logon(folder_.file("db"), "SCOTT", "tiger", err);
        ASSERT_TRUE(session_) << err.text();
        run("CREATE TABLE t (id NUMBER(5) NOT NULL, name VARCHAR2(10), amount NUMBER, d DATE)");
    }
    void TearDown() override { session_.reset(); }
    void run(const std::string& sql) {
        OraError err;
        ASSERT_TRUE(session_->execute(sql, err)) << sql << ": " << err.text();
    }
    // The rows of a query, fields separated by '|', rows by ';'.
    std::string rows(const std::string& sql) {
        OraError err;
        auto q = session_->prepare(sql, err);
        if (!q || !q->execute(err)) return err.text();
        std::string out;
        while (q->fetch(err)) {
            for (std::size_t c = 0; c < q->columns().size(); ++c) {
                if (c) out += '|';
                out += q->isNull(static_cast<int>(c)) ? "NULL" : std::string(q->text(static_cast<int>(c)));
            }
            out += ';';
        }
        return err ? err.text() : out;
    }

    ruko::test::TempFolder folder_{"ruko-compilerstmt"};
    std::unique_ptr<Session> session_;
};

TEST_F(StatementTest, PlaceholdersAndReturningRowid) {
    OraError err;
    auto ins = session_->prepare("INSERT INTO t (id, name) VALUES (:1, :name) RETURNING ROWID INTO :3", err);
    ASSERT_TRUE(ins) << err.text();
    EXPECT_EQ(ins->bindCount(), 3);
    ASSERT_TRUE(ins->bindText(1, "7", err));
    ASSERT_TRUE(ins->bindText(2, "seven", err));
    ASSERT_TRUE(ins->bindText(3, "", err));
    ASSERT_TRUE(ins->execute(err)) << err.text();
    EXPECT_EQ(ins->rowCount(), 1);
    std::string rowid(ins->returnedRowid());
    ASSERT_EQ(rowid.size(), 18u);

    auto sel = session_->prepare("SELECT name, ROWID FROM t WHERE ROWID = :1", err);
    ASSERT_TRUE(sel) << err.text();
    ASSERT_TRUE(sel->bindText(1, rowid, err));
    ASSERT_TRUE(sel->execute(err)) << err.text();
    ASSERT_TRUE(sel->fetch(err)) << err.text();
    EXPECT_EQ(sel->text(0), "seven");
    EXPECT_EQ(sel->text(1), rowid);
    EXPECT_EQ(sel->columns()[1].name, "ROWID");
    EXPECT_FALSE(sel->fetch(err));
    EXPECT_FALSE(err);

    auto upd = session_->prepare("UPDATE t SET name = :1 WHERE ROWID = :2", err);
    ASSERT_TRUE(upd) << err.text();
    ASSERT_TRUE(upd->bindText(1, "SEVEN", err));
    ASSERT_TRUE(upd->bindText(2, rowid, err));
    ASSERT_TRUE(upd->execute(err)) << err.text();
    EXPECT_EQ(upd->rowCount(), 1);
    EXPECT_EQ(rows("SELECT name FROM t"), "SEVEN;");

    // A placeholder never bound fails as Oracle does.
    auto unbound = session_->prepare("SELECT name FROM t WHERE id = :1", err);
    ASSERT_TRUE(unbound) << err.text();
    EXPECT_FALSE(unbound->execute(err));
    EXPECT_EQ(err.code, 1008);
}

// One prepared UPDATE whose SET takes bind variables, run again and again with other values:
// each run assigns its own values, and a value that does not fit its column fails the run only
// when it has a row, leaving the rows as they were.
TEST_F(StatementTest, UpdateOfBoundValuesRunAgain) {
    run("INSERT INTO t (id, name, amount) VALUES (1, 'a', 1)");
    run("INSERT INTO t (id, name, amount) VALUES (2, 'b', 2)");
    OraError err;
    auto upd = session_->prepare("UPDATE t SET name = :1, id = :2 WHERE amount >= :3", err);
    ASSERT_TRUE(upd) << err.text();
    struct Case {
        const char *name, *id, *from;
        int error;  // ORA- number, 0 when the run succeeds
        std::int64_t rows;
        const char* after;
    };
    const Case cases[] = {
        {"x", "10", "1", 0, 2, "10|x;10|x;"},
        {"y", "20", "2", 0, 1, "10|x;20|y;"},
        {"much too long", "30", "1", 12899, 0, "10|x;20|y;"},
        {"much too long", "30", "3", 0, 0, "10|x;20|y;"},
        {"z", "", "2", 1407, 0, "10|x;20|y;"},
        {"z", "", "3", 0, 0, "10|x;20|y;"},
        {"z", "123456", "1", 1438, 0, "10|x;20|y;"},
        {"", "40", "1", 0, 2, "40|NULL;40|NULL;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.id + " " + c.from);
        ASSERT_TRUE(upd->bindText(1, c.name, err));
        ASSERT_TRUE(upd->bindText(2, c.id, err));
        ASSERT_TRUE(upd->bindText(3, c.from, err));
        err = OraError{};
        EXPECT_EQ(upd->execute(err), c.error == 0) << err.text();
        EXPECT_EQ(err.code, c.error);
        if (c.error == 0) {
            EXPECT_EQ(upd->rowCount(), c.rows);
        }
        EXPECT_EQ(rows("SELECT id, name FROM t ORDER BY amount"), c.after);
    }
}

// An index-organized table's rows get their ROWIDs from its own counter (a WITHOUT ROWID
// table has no rowid of SQLite's): each insert returns its own row's, in heap and
// index-organized tables alike, also when the key is numbered by an identity column.
TEST_F(StatementTest, ReturningRowidOfIndexOrganizedRows) {
    run("CREATE TABLE io (k NUMBER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, v VARCHAR2(10)) "
        "ORGANIZATION INDEX");
    run("INSERT INTO t (id) VALUES (1)");
    OraError err;
    auto ins = session_->prepare("INSERT INTO io (v) VALUES (:1) RETURNING ROWID INTO :2", err);
    ASSERT_TRUE(ins) << err.text();
    std::vector<std::string> rowids;
    for (const char* v : {"b", "a", "c"}) {
        ASSERT_TRUE(ins->bindText(1, v, err));
        ASSERT_TRUE(ins->bindText(2, "", err));
        ASSERT_TRUE(ins->execute(err)) << err.text();
        rowids.emplace_back(ins->returnedRowid());
        ASSERT_EQ(rowids.back().size(), 18u);
    }
    EXPECT_NE(rowids[0], rowids[1]);
    EXPECT_NE(rowids[1], rowids[2]);
    auto sel = session_->prepare("SELECT k, v FROM io WHERE ROWID = :1", err);
    ASSERT_TRUE(sel) << err.text();
    const char* expected[] = {"1|b", "2|a", "3|c"};
    for (std::size_t i = 0; i < rowids.size(); ++i) {
        ASSERT_TRUE(sel->bindText(1, rowids[i], err));
        ASSERT_TRUE(sel->execute(err)) << err.text();
        ASSERT_TRUE(sel->fetch(err)) << err.text();
        EXPECT_EQ(std::string(sel->text(0)) + "|" + std::string(sel->text(1)), expected[i]);
        EXPECT_FALSE(sel->fetch(err));
    }
    EXPECT_EQ(rows("SELECT v FROM io ORDER BY k"), "b;a;c;");
}

TEST_F(StatementTest, ReturningRefusedByOldServersAndWithInsertSelect) {
    OraError err;
    EXPECT_FALSE(session_->prepare("INSERT INTO t (id) SELECT 1 FROM dual RETURNING ROWID INTO :1", err));
    EXPECT_NE(err.code, 0);
    session_->context().serverVersion = "7.3.4.0.0";
    err = OraError{};
    EXPECT_FALSE(session_->prepare("INSERT INTO t (id) VALUES (1) RETURNING ROWID INTO :1", err));
    EXPECT_EQ(err.code, 933);
}

TEST_F(StatementTest, DescribesAndPrintsValuesAsOracle) {
    run("INSERT INTO t VALUES (1, 'a', 0.5, TO_DATE('2024-02-29 13:45:06', 'YYYY-MM-DD HH24:MI:SS'))");
    run("INSERT INTO t VALUES (2, NULL, -1234.25, NULL)");
    OraError err;
    auto q = session_->prepare("SELECT id, name, amount, d, amount * 2 FROM t ORDER BY id", err);
    ASSERT_TRUE(q) << err.text();
    const auto& cols = q->columns();
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[0].type, kOraNumber);
    EXPECT_EQ(cols[0].precision, 5);
    EXPECT_EQ(cols[0].scale, 0);
    EXPECT_FALSE(cols[0].nullable);
    EXPECT_EQ(cols[1].type, kOraVarchar2);
    EXPECT_EQ(cols[1].size, 10u);
    EXPECT_EQ(cols[3].type, kOraDate);
    EXPECT_EQ(cols[4].name, "AMOUNT*2");
    ASSERT_TRUE(q->execute(err)) << err.text();
    ASSERT_TRUE(q->fetch(err));
    EXPECT_EQ(q->text(2), ".5");
    EXPECT_EQ(q->text(3), "24-02-29");
    unsigned char d7[7];
    ASSERT_TRUE(q->date7(3, d7));
    const unsigned char want[7] = {120, 124, 2, 29, 14, 46, 7};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(d7[i], want[i]) << i;
    EXPECT_EQ(q->text(4), "1");
    ASSERT_TRUE(q->fetch(err));
    EXPECT_TRUE(q->isNull(1));
    EXPECT_EQ(q->text(2), "-1234.25");
    EXPECT_TRUE(q->isNull(3));
    EXPECT_FALSE(q->date7(3, d7));
    EXPECT_FALSE(q->fetch(err));
    EXPECT_FALSE(err);
    // Past the end the answer stays "no more rows"; a query never run cannot be fetched.
    EXPECT_FALSE(q->fetch(err));
    EXPECT_FALSE(err);
    auto unopened = session_->prepare("SELECT id FROM t", err);
    ASSERT_TRUE(unopened) << err.text();
    EXPECT_FALSE(unopened->fetch(err));
    EXPECT_EQ(err.code, 1002);

    // The shared translation prints dates in the session's format of the moment.
    run("ALTER SESSION SET NLS_DATE_FORMAT = 'DD.MM.YYYY HH24:MI'");
    EXPECT_EQ(rows("SELECT d FROM t WHERE id = 1"), "29.02.2024 13:45;");
}

// NVL, NVL2 and DECODE convert the values they choose to the type they describe, so that a row
// prints and compares by that type.
TEST_F(StatementTest, NullFunctionsDescribeTheTypeOfTheirValues) {
    run("INSERT INTO t (id) VALUES (3)");
    OraError err;
    auto q = session_->prepare(
        "SELECT NVL(amount, '0.50'), DECODE(id, 1, 2, '07'), NVL(name, 5), NVL(d, '24-03-01'), "
        "NVL2(d, 1, '2.0') FROM t",
        err);
    ASSERT_TRUE(q) << err.text();
    const auto& cols = q->columns();
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[0].type, kOraNumber);
    EXPECT_EQ(cols[1].type, kOraNumber);
    EXPECT_EQ(cols[2].type, kOraVarchar2);
    EXPECT_GE(cols[2].size, 10u);
    EXPECT_EQ(cols[3].type, kOraDate);
    EXPECT_EQ(cols[4].type, kOraNumber);
    ASSERT_TRUE(q->execute(err)) << err.text();
    ASSERT_TRUE(q->fetch(err)) << err.text();
    EXPECT_EQ(q->text(0), ".5");
    EXPECT_EQ(q->text(1), "7");
    EXPECT_EQ(q->text(2), "5");
    EXPECT_EQ(q->text(3), "24-03-01");
    unsigned char d7[7];
    ASSERT_TRUE(q->date7(3, d7));
    const unsigned char want[7] = {120, 124, 3, 1, 1, 1, 1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(d7[i], want[i]) << i;
    EXPECT_EQ(q->text(4), "2");
    EXPECT_FALSE(q->fetch(err));
    EXPECT_FALSE(err);
}

TEST_F(StatementTest, TextsDifferingInLiteralsShareOneTranslation) {
    for (int i = 0; i < 50; ++i)
        run("INSERT INTO t (id, name) VALUES (" + std::to_string(i) + ", 'n" + std::to_string(i) + "')");
    StatementCache& cache = *session_->context().statements;
    std::size_t before = cache.size();
    for (int i = 0; i < 50; ++i)
        run("INSERT INTO t (id, name) VALUES (" + std::to_string(i + 100) + ", 'x')");
    EXPECT_EQ(cache.size(), before);
    EXPECT_EQ(rows("SELECT COUNT(*), MAX(id) FROM t"), "100|149;");
    // Rows given as SELECTs from DUAL share too, whatever their texts.
    run("INSERT INTO t (id, name) SELECT 200, 'a' FROM dual UNION ALL SELECT 201, 'bb' FROM dual");
    before = cache.size();
    run("INSERT INTO t (id, name) SELECT 202, 'ccc' FROM dual UNION ALL SELECT 203, 'dddd' FROM dual");
    EXPECT_EQ(cache.size(), before);
    EXPECT_EQ(rows("SELECT name FROM t WHERE id >= 200 ORDER BY id"), "a;bb;ccc;dddd;");
    run("DELETE FROM t WHERE id >= 200");
    // Different ORDER BY positions are different translations with the right order each.
    EXPECT_EQ(rows("SELECT id, name FROM t WHERE id IN (1, 2) ORDER BY 1 DESC"), "2|n2;1|n1;");
    EXPECT_EQ(rows("SELECT id, name FROM t WHERE id IN (1, 2) ORDER BY 2 DESC"), "2|n2;1|n1;");
    EXPECT_EQ(rows("SELECT id, name FROM t WHERE id IN (3, 1) ORDER BY 2"), "1|n1;3|n3;");

    // DDL drops the shared translations: a new column shows in SELECT * (filled with its
    // default in the rows already there, as Oracle does).
    EXPECT_EQ(rows("SELECT * FROM t WHERE id = 1"), "1|n1|NULL|NULL;");
    run("ALTER TABLE t ADD (extra NUMBER DEFAULT 5)");
    EXPECT_EQ(rows("SELECT * FROM t WHERE id = 1"), "1|n1|NULL|NULL|5;");
    run("INSERT INTO t (id) VALUES (500)");
    EXPECT_EQ(rows("SELECT extra FROM t WHERE id = 500"), "5;");
}

// SQLite prepares a statement again whenever a bound LIKE pattern changes, as the pattern may
// change its plan; a literal pattern stays in the shared text so that repeating the query
// reuses its prepared statement as it is.
TEST_F(StatementTest, LiteralLikePatternsAreKeptInTheTextAndNeverPreparedAgain) {
    run("CREATE INDEX t_name ON t (name)");
    run("INSERT INTO t (id, name) VALUES (1, 'ab')");
    run("INSERT INTO t (id, name) VALUES (2, 'b_c')");
    run("INSERT INTO t (id, name) VALUES (3, 'bxc')");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows("SELECT id FROM t WHERE name LIKE 'a%'"), "1;");
        EXPECT_EQ(
            rows("SELECT id FROM t WHERE name LIKE 'b%' AND id < " + std::to_string(10 + i) + " ORDER BY id"),
            "2;3;");
        EXPECT_EQ(rows("SELECT id FROM t WHERE name LIKE 'b\\_%' ESCAPE '\\'"), "2;");
        EXPECT_EQ(rows("SELECT id FROM t WHERE name NOT LIKE '%c'"), "1;");
    }
    int likes = 0, reprepared = 0;
    sqlite3* db = session_->context().db;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) {
        if (std::string(sqlite3_sql(s)).find(" LIKE ") == std::string::npos) continue;
        ++likes;
        reprepared += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0);
    }
    EXPECT_EQ(likes, 4);
    EXPECT_EQ(reprepared, 0);
    // The numbers beside the pattern are still shared parameters.
    StatementCache& cache = *session_->context().statements;
    std::size_t before = cache.size();
    EXPECT_EQ(rows("SELECT id FROM t WHERE name LIKE 'b%' AND id < 3 ORDER BY id"), "2;");
    EXPECT_EQ(cache.size(), before);
}

TEST_F(StatementTest, FailedStatementLeavesNothingAndTheTransactionGoesOn) {
    run("INSERT INTO t (id) VALUES (1)");
    OraError err;
    EXPECT_FALSE(session_->execute(
        "INSERT INTO t (id, name) SELECT 2, 'ok' FROM dual UNION ALL SELECT 3, 'far too long' FROM dual",
        err));
    EXPECT_EQ(err.code, 12899);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM t"), "1;");
    EXPECT_FALSE(session_->execute("UPDATE t SET id = NULL", err));
    EXPECT_EQ(err.code, 1407);
    // Rows changed before the failing one are backed out too: by a function's error, a
    // unique index and a check constraint's trigger.
    run("INSERT INTO t (id, name) VALUES (2, 'abcdefgh')");
    run("INSERT INTO t (id, name) VALUES (3, 'a')");
    EXPECT_FALSE(session_->execute("UPDATE t SET name = name || 'xyz'", err));
    EXPECT_EQ(err.code, 12899);
    run("CREATE TABLE u (k NUMBER PRIMARY KEY, v NUMBER CHECK (v < 10))");
    run("INSERT INTO u VALUES (1, 1)");
    run("INSERT INTO u VALUES (2, 2)");
    EXPECT_FALSE(session_->execute("UPDATE u SET k = 3 - k", err));
    EXPECT_EQ(err.code, 1);
    EXPECT_FALSE(session_->execute("UPDATE u SET v = v * 5", err));
    EXPECT_EQ(err.code, 2290);
    EXPECT_EQ(rows("SELECT k, v FROM u ORDER BY k"), "1|1;2|2;");
    EXPECT_EQ(rows("SELECT name FROM t ORDER BY id"), "NULL;abcdefgh;a;");
    run("DELETE FROM t WHERE id > 1");
    ASSERT_TRUE(session_->commit(err)) << err.text();
    EXPECT_EQ(rows("SELECT id FROM t"), "1;");
}

}  // namespace
}  // namespace localdb
