// The DDL executor through a session: transactions around DDL, nothing left by a failed DDL,
// row ids kept when a table is rebuilt, the catalog of another session, and name resolution.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/engine.h"
#include "localdb/execution/session_context.h"
#include "tests/support/temp_folder.h"

namespace localdb {
namespace {

// Two sessions, SYSTEM and SCOTT, work on one database file in a temporary folder, and the tests
// compare what one does with what the other sees. Statements go in through run() when they must
// succeed and fails() when they must not, and the outcome is then read past the Oracle layer with
// scalar() and column(), straight from SQLite. A table's rows lie in a SQLite table named T plus
// its object id, which tableId() looks up. SYSTEM has to create SCOTT and grant the roles before
// the second logon can work.
class DdlEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        OraError err;
        sys = Session::logon(folder.file("t.db"), "SYSTEM", "manager", err);
        ASSERT_TRUE(sys) << err.text();
        run(*sys, "create user scott identified by tiger");
        run(*sys, "grant connect, resource, create view, create synonym to scott");
        scott = Session::logon(folder.file("t.db"), "SCOTT", "tiger", err);
        ASSERT_TRUE(scott) << err.text();
    }
    // Runs before the members are destroyed, so both sessions have closed the file by the time the
    // folder goes.
    void TearDown() override {
        scott.reset();
        sys.reset();
    }

    static void run(Session& s, const std::string& sql) {
        OraError err;
        // A failed ASSERT leaves only this helper, not the test that called it. The calling test
        // goes on, so later failures may be consequences of the first one reported.
        ASSERT_TRUE(s.execute(sql, err)) << sql << ": " << err.text();
    }
    // Hands back the error so that the caller can check its code. If the statement succeeds by
    // mistake, the failure is recorded and the error returned is the one execute() left.
    static OraError fails(Session& s, const std::string& sql) {
        OraError err;
        EXPECT_FALSE(s.execute(sql, err)) << sql;
        return err;
    }
    // One integer from the session's SQLite connection (metadata and data tables alike).
    static std::int64_t scalar(Session& s, const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(s.context().db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        // -1 is returned when preparing fails or the query gives no row, so a failed tableId()
        // leads to the name "T-1" and then to a prepare error in the next query. The read uses the
        // session's own connection and therefore sees its uncommitted changes.
        std::int64_t v = -1;
        if (st && sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    }
    // The one-column, many-row form of scalar(). Rows come in the order SQLite gives them, so
    // callers that compare whole vectors add an ORDER BY.
    static std::vector<std::int64_t> column(Session& s, const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::vector<std::int64_t> out;
        EXPECT_EQ(sqlite3_prepare_v2(s.context().db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        while (st && sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    // Owner and name are compared as stored, in upper case, so callers pass "SCOTT" and "T" even
    // where the statement wrote them in lower case.
    std::int64_t tableId(Session& s, const std::string& owner, const std::string& name) {
        return scalar(s, "SELECT OBJECT_ID FROM md_objects WHERE OWNER = '" + owner +
                             "' AND OBJECT_NAME = '" + name + "' AND OBJECT_TYPE = 'TABLE'");
    }

    // Declared before the sessions, so it is destroyed after them even if TearDown did not reset
    // them.
    ruko::test::TempFolder folder{"ruko-ddl"};
    std::unique_ptr<Session> sys, scott;
};

TEST_F(DdlEngineTest, FailedDdlLeavesNothingBehind) {
    // SetUp has already run DDL, so these counts are taken as a baseline and not assumed to be
    // zero.
    std::int64_t objects = scalar(*scott, "SELECT count(*) FROM md_objects");
    std::int64_t sqliteObjects = scalar(*scott, "SELECT count(*) FROM sqlite_master");
    std::int64_t change = scalar(*scott, "SELECT VALUE FROM md_counters WHERE NAME = 'CHANGE'");
    // The last constraint fails after the table, its columns and its first key were made.
    OraError err =
        fails(*scott, "create table t (a number primary key, b number unique, c number references nosuch)");
    EXPECT_EQ(err.code, 942);
    EXPECT_EQ(scalar(*scott, "SELECT count(*) FROM md_objects"), objects);
    // Zero can be written outright here because no table has been created in this database yet.
    EXPECT_EQ(scalar(*scott, "SELECT count(*) FROM md_columns"), 0);
    EXPECT_EQ(scalar(*scott, "SELECT count(*) FROM md_constraints"), 0);
    EXPECT_EQ(scalar(*scott, "SELECT count(*) FROM sqlite_master"), sqliteObjects);
    EXPECT_EQ(scalar(*scott, "SELECT VALUE FROM md_counters WHERE NAME = 'CHANGE'"), change);
    // The same name can be used again at once, which it could not if any part of the failed table
    // remained. One successful DDL moves the change counter by exactly 1.
    run(*scott, "create table t (a number primary key)");
    EXPECT_EQ(scalar(*scott, "SELECT VALUE FROM md_counters WHERE NAME = 'CHANGE'"), change + 1);
}

TEST_F(DdlEngineTest, DdlCommitsTheOpenTransactionEvenWhenItFails) {
    run(*scott, "create table t (a number)");
    run(*scott, "insert into t values (1)");
    // Fails because the name is taken, but the commit that goes before a DDL has already happened.
    // The rollback below therefore has nothing left to undo.
    fails(*scott, "create table t (a number)");
    OraError err;
    ASSERT_TRUE(scott->rollback(err));
    // The insert was committed by the DDL: the other session sees it.
    EXPECT_EQ(scalar(*sys, "SELECT count(*) FROM T" + std::to_string(tableId(*sys, "SCOTT", "T"))), 1);
}

TEST_F(DdlEngineTest, RebuildKeepsRowIdsAndNeverReusesThem) {
    run(*scott, "create table t (a number, b varchar2(5))");
    run(*scott, "insert into t values (1, 'x')");
    run(*scott, "insert into t values (2, 'y')");
    run(*scott, "insert into t values (3, 'z')");
    // The row with the highest id is the one deleted, because that is the id SQLite would hand out
    // again by default: a plain rowid table gives the next row the largest existing id plus 1.
    run(*scott, "delete from t where a = 3");
    OraError err;
    ASSERT_TRUE(scott->commit(err));
    std::string data = "T" + std::to_string(tableId(*scott, "SCOTT", "T"));
    std::vector<std::int64_t> before = column(*scott, "SELECT RID FROM " + data + " ORDER BY RID");
    // SQLite cannot add NOT NULL to an existing column in place, so this change makes the engine
    // rebuild the table and copy its rows.
    run(*scott, "alter table t modify (b not null)");
    EXPECT_EQ(column(*scott, "SELECT RID FROM " + data + " ORDER BY RID"), before);
    run(*scott, "insert into t values (4, 'w')");
    std::vector<std::int64_t> after = column(*scott, "SELECT RID FROM " + data + " ORDER BY RID");
    ASSERT_EQ(after.size(), 3u);
    // If the rows got ids 1, 2 and 3, before ends in 2 and the deleted row had 3. The new row must
    // then get at least 4, which is why the bound is before.back() + 1 and not before.back().
    EXPECT_GT(after.back(), before.back() + 1) << "the deleted row's number must not come back";
    // TRUNCATE keeps the counter too.
    run(*scott, "truncate table t");
    run(*scott, "insert into t values (5, 'v')");
    // One row is left after TRUNCATE, so scalar() needs no ORDER BY. Its id must lie above every
    // id the table has used.
    EXPECT_GT(scalar(*scott, "SELECT RID FROM " + data), after.back());
}

// The constraint triggers are the connection's own: none is stored in the file, the first write
// of a table makes its triggers (the end-of-statement checks of a self-referencing key among
// them), a failed one included, and they go with their table.
TEST_F(DdlEngineTest, ConstraintTriggersAreTheConnectionsOwn) {
    const std::string stored = "SELECT count(*) FROM main.sqlite_master WHERE type = 'trigger'";
    const std::string checks =
        "SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger' AND tbl_name = 'md_fk_pending'";
    const std::string all = "SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger'";
    run(*scott, "create table emp (id number primary key, mgr number references emp (id))");
    EXPECT_EQ(scalar(*scott, stored), 0);
    EXPECT_EQ(scalar(*scott, all), 0);
    // No row has id 99, so the insert is refused with the parent-key error. It is still the first
    // write to the table, so the triggers must exist afterwards.
    EXPECT_EQ(fails(*scott, "insert into emp values (2, 99)").code, 2291);
    EXPECT_EQ(scalar(*scott, checks), 2);
    // The row is its own parent. It can only pass if the key is checked at the end of the
    // statement, once the row is in the table.
    run(*scott, "insert into emp values (1, 1)");
    run(*scott, "insert into emp values (3, 1)");
    // Row 3 still refers to row 1, so deleting the parent alone is refused. The next statement
    // deletes parents and children together and passes, because no orphan is left when it ends.
    EXPECT_EQ(fails(*scott, "delete from emp where id = 1").code, 2292);
    run(*scott, "delete from emp");
    run(*scott, "drop table emp");
    EXPECT_EQ(scalar(*scott, all), 0);
    EXPECT_EQ(scalar(*scott, stored), 0);
}

TEST_F(DdlEngineTest, AnotherSessionSeesTheNewTable) {
    OraError err;
    // Loads SYSTEM's catalog before the table exists. The refresh after the CREATE then has to
    // notice a change made by another connection and not rely on what it already holds.
    ASSERT_TRUE(sys->context().catalog->refresh(err));
    run(*scott, "create table fresh (a number)");
    Catalog& catalog = *sys->context().catalog;
    ASSERT_TRUE(catalog.refresh(err)) << err.text();
    ResolvedObject obj;
    // The arguments are the user asking, the owner named in the statement (empty when none is) and
    // the object name.
    ASSERT_TRUE(catalog.resolve("SYSTEM", "SCOTT", "FRESH", obj, err)) << err.text();
    ASSERT_NE(obj.table, nullptr);
    EXPECT_EQ(obj.table->columns.size(), 1u);
    run(*sys, "insert into scott.fresh values (7)");
}

TEST_F(DdlEngineTest, ResolvesThroughSynonymsInOracleOrder) {
    run(*sys, "create table system.t (a number)");
    run(*sys, "create public synonym t for system.t");
    run(*scott, "create table mine (a number)");
    run(*scott, "create synonym s1 for mine");
    // Neither creation checks its target: loop2 does not exist at this point, and nosuch below
    // never will. Bad targets therefore show up only when the name is resolved.
    run(*scott, "create synonym loop1 for loop2");
    run(*scott, "create synonym loop2 for loop1");
    run(*scott, "create synonym far for x.y@remote");
    run(*scott, "create synonym dangling for nosuch");
    Catalog& catalog = *scott->context().catalog;
    OraError err;
    ASSERT_TRUE(catalog.refresh(err)) << err.text();
    ResolvedObject obj;
    // SCOTT has no T of his own yet, so the name goes through the public synonym to SYSTEM.T.
    ASSERT_TRUE(catalog.resolve("SCOTT", "", "T", obj, err)) << err.text();
    EXPECT_EQ(obj.owner, "SYSTEM");
    ASSERT_TRUE(catalog.resolve("SCOTT", "", "S1", obj, err));
    EXPECT_EQ(obj.name, "MINE");
    EXPECT_FALSE(catalog.resolve("SCOTT", "", "LOOP1", obj, err));
    // Each broken chain has its own code: 1775 for synonyms that lead back to themselves, 2019 for
    // a target behind an unknown database link, and 980 for a synonym whose target is missing. A
    // name that is no synonym at all gives 942.
    EXPECT_EQ(err.code, 1775);
    EXPECT_FALSE(catalog.resolve("SCOTT", "", "FAR", obj, err));
    EXPECT_EQ(err.code, 2019);
    EXPECT_FALSE(catalog.resolve("SCOTT", "", "DANGLING", obj, err));
    EXPECT_EQ(err.code, 980);
    EXPECT_FALSE(catalog.resolve("SCOTT", "", "NOSUCH", obj, err));
    EXPECT_EQ(err.code, 942);
    // A table of the schema comes before the public synonym of its name.
    run(*scott, "create table t (b number)");
    ASSERT_TRUE(catalog.refresh(err));
    ASSERT_TRUE(catalog.resolve("SCOTT", "", "T", obj, err));
    EXPECT_EQ(obj.owner, "SCOTT");
}

TEST_F(DdlEngineTest, DictionaryViewsOfDbasAreRefusedToOthers) {
    Catalog& catalog = *scott->context().catalog;
    OraError err;
    ASSERT_TRUE(catalog.refresh(err));
    ResolvedObject obj;
    EXPECT_TRUE(catalog.resolve("SCOTT", "", "ALL_TABLES", obj, err)) << err.text();
    // A dictionary view is reported through obj.dictionary, where an ordinary table is reported
    // through obj.table.
    EXPECT_NE(obj.dictionary, nullptr);
    EXPECT_TRUE(catalog.resolve("SCOTT", "SYS", "ALL_TABLES", obj, err));
    EXPECT_FALSE(catalog.resolve("SCOTT", "", "DBA_EXTENTS", obj, err));
    // The refusal is the same "does not exist" error that a wrong name gives. The result depends
    // on the user passed in, not on the session that owns the catalog: SYSTEM resolves the view
    // through this same catalog below.
    EXPECT_EQ(err.code, 942);
    EXPECT_TRUE(catalog.resolve("SYSTEM", "", "DBA_EXTENTS", obj, err));
}

TEST_F(DdlEngineTest, UniqueViolationsNameTheirConstraint) {
    run(*scott, "create table t (a number, b number, constraint t_uk unique (b, a))");
    run(*scott, "create unique index t_ix on t (a)");
    Catalog& catalog = *scott->context().catalog;
    OraError err;
    ASSERT_TRUE(catalog.refresh(err));
    std::string data = "T" + std::to_string(tableId(*scott, "SCOTT", "T"));
    // Data columns are named C plus their position, so a is C1 and b is C2. The constraint was
    // declared as (b, a) while the message lists C1 before C2, so the match must not depend on
    // column order. C1 alone has to lead to the index t_ix and not to the wider key.
    EXPECT_EQ(catalog.uniqueViolation("UNIQUE constraint failed: " + data + ".C1, " + data + ".C2").text(),
              "ORA-00001: unique constraint (SCOTT.T_UK) violated");
    EXPECT_EQ(catalog.uniqueViolation("UNIQUE constraint failed: " + data + ".C1").text(),
              "ORA-00001: unique constraint (SCOTT.T_IX) violated");
    // Code 0 means the message is not about uniqueness, which leaves the caller free to explain it
    // in another way.
    EXPECT_EQ(catalog.uniqueViolation("NOT NULL constraint failed: " + data + ".C1").code, 0);
}

TEST_F(DdlEngineTest, PasswordsAreKeptAsSaltedHashes) {
    run(*sys, "create user hr identified by Secret1");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(sys->context().db, "SELECT PASSWORD_HASH FROM md_users WHERE USERNAME = 'HR'", -1,
                           &st, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The text is copied into a string before the statement is finalized, since SQLite frees the
    // column's memory at that point.
    std::string hash = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    EXPECT_EQ(hash.find("Secret1"), std::string::npos);
    // rfind with position 0 can match only at the start, so this is a prefix test. The prefix
    // marks the encoded Argon2id form, which carries its parameters and salt along with the hash.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
}

}  // namespace
}  // namespace localdb
