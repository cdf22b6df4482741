// Sessions of one database in several processes: isolation, row locks, locks of a killed
// process, and a crash in the middle of a transaction.
#include <gtest/gtest.h>

#include <filesystem>
#include <sqlite3.h>

#include "child_process.h"
#include "localdb/engine.h"
#include "localdb/execution/session_context.h"
#include "tests/support/temp_folder.h"

namespace localdb {
namespace {

class MultiProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.ok());
        OraError err;
        main_ = Session::logon(tmp_.file(), "scott", "tiger", err);
        ASSERT_TRUE(main_) << err.text();
    }
    std::vector<std::string> helper(std::vector<std::string> args) {
        args.insert(args.begin(), {RUKO_SESSION_HELPER, tmp_.file()});
        return args;
    }
    std::int64_t scalar(Session& s, const char* sql) {
        sqlite3_stmt* q = nullptr;
        std::int64_t v = -1;
        if (sqlite3_prepare_v2(s.context().db, sql, -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            v = sqlite3_column_int64(q, 0);
        sqlite3_finalize(q);
        return v;
    }

    ruko::test::TempFolder tmp_{"ruko-session"};
    std::unique_ptr<Session> main_;
};

TEST_F(MultiProcessTest, AnotherProcessSeesOnlyCommittedWork) {
    ASSERT_EQ(sqlite3_exec(main_->context().db, "CREATE TABLE probe(x)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    ChildProcess child(helper({"write"}));
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.readLine(), "written");
    EXPECT_EQ(scalar(*main_, "SELECT count(*) FROM probe"), 0);
    EXPECT_EQ(scalar(*main_, "SELECT count(*) FROM reg.sessions WHERE ora_session_alive(pid, start_time)"),
              2);
    child.writeLine("commit");
    ASSERT_EQ(child.readLine(), "committed");
    EXPECT_EQ(scalar(*main_, "SELECT count(*) FROM probe"), 1);
    child.closeInput();
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(scalar(*main_, "SELECT count(*) FROM reg.sessions"), 1) << "the helper logged off";
}

TEST_F(MultiProcessTest, RowLocksReachAcrossProcessesAndEndWithTheirSession) {
    OraError err;
    const std::int64_t rid = 7;
    {
        ChildProcess child(helper({"lock", "70001", "7"}));
        ASSERT_EQ(child.readLine(), "locked");
        EXPECT_FALSE(main_->context().locks->lock(70001, &rid, 1, err));
        EXPECT_EQ(err.code, 54);
        child.closeInput();
        EXPECT_EQ(child.wait(), 0);
    }
    EXPECT_TRUE(main_->context().locks->lock(70001, &rid, 1, err)) << err.text();
    {
        ChildProcess child(helper({"lock", "70001", "7"}));
        EXPECT_EQ(child.readLine(),
                  "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    }
}

TEST_F(MultiProcessTest, LocksOfAKilledProcessAreReleased) {
    OraError err;
    const std::int64_t rid = 3;
    ChildProcess child(helper({"lock", "70002", "3"}));
    ASSERT_EQ(child.readLine(), "locked");
    EXPECT_FALSE(main_->context().locks->lock(70002, &rid, 1, err));
    child.killNow();
    EXPECT_TRUE(main_->context().locks->lock(70002, &rid, 1, err)) << err.text();
    EXPECT_EQ(scalar(*main_, "SELECT count(*) FROM reg.sessions"), 1) << "the dead session was swept";
}

TEST_F(MultiProcessTest, AKilledWriterLeavesExactlyItsCommittedRows) {
    main_.reset();
    {
        ChildProcess child(helper({"crash", "40"}));
        ASSERT_EQ(child.readLine(), "ready");
        child.killNow();
    }
    OraError err;
    auto s = Session::logon(tmp_.file(), "scott", "tiger", err);
    ASSERT_TRUE(s) << err.text();
    EXPECT_EQ(scalar(*s, "SELECT count(*) FROM probe"), 40);
    EXPECT_EQ(scalar(*s, "SELECT max(x) FROM probe"), 40);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(s->context().db, "PRAGMA integrity_check", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "ok");
    sqlite3_finalize(q);
    // The database takes new work after the crash.
    EXPECT_TRUE(s->execute("COMMIT", err)) << err.text();
    EXPECT_EQ(scalar(*s, "SELECT count(*) FROM reg.sessions"), 1);
}

// The same through SQL, DDL included: the killed process's committed table and rows remain,
// its open transaction is gone.
TEST_F(MultiProcessTest, AKilledSqlSessionLeavesItsCommittedWork) {
    {
        ChildProcess child(helper({"sql"}));
        auto ask = [&](const std::string& sql) {
            child.writeLine(sql);
            return child.readLine();
        };
        ASSERT_EQ(ask("create table t (id number primary key, name varchar2(20))"), "ok");
        for (int i = 1; i <= 20; ++i) {
            ASSERT_EQ(
                ask("insert into t values (" + std::to_string(i) + ", 'row " + std::to_string(i) + "')"),
                "ok");
            ASSERT_EQ(ask("commit"), "ok");
        }
        for (int i = 21; i <= 30; ++i)
            ASSERT_EQ(ask("insert into t values (" + std::to_string(i) + ", 'open')"), "ok");
        ASSERT_EQ(ask("update t set name = 'changed' where id <= 5"), "ok");
        child.killNow();
    }
    main_.reset();
    OraError err;
    auto s = Session::logon(tmp_.file(), "scott", "tiger", err);
    ASSERT_TRUE(s) << err.text();
    auto q = s->prepare("select count(*), max(id), min(name) from t", err);
    ASSERT_TRUE(q && q->execute(err) && q->fetch(err)) << err.text();
    EXPECT_EQ(q->text(0), "20");
    EXPECT_EQ(q->text(1), "20");
    EXPECT_EQ(q->text(2), "row 1");
    EXPECT_EQ(scalar(*s, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
    EXPECT_TRUE(s->execute("update t set name = 'after' where id = 1", err))
        << "rows of the dead are free: " << err.text();
    EXPECT_TRUE(s->commit(err));
}

// Processes that log on to a database that does not exist yet, all at once: one creates it,
// the others wait for it and log on to it.
TEST_F(MultiProcessTest, ProcessesCreatingOneDatabaseAtOnce) {
    std::string path = tmp_.file("race/new.db");
    // The folder exists (the engine never makes one); the database does not.
    ASSERT_TRUE(std::filesystem::create_directory(tmp_.file("race")));
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{RUKO_SESSION_HELPER, path, "lock", "1", std::to_string(i)}));
    for (auto& child : children) EXPECT_EQ(child->readLine(), "locked");
    OraError err;
    auto s = Session::logon(path, "scott", "tiger", err);
    ASSERT_TRUE(s) << err.text();
    EXPECT_EQ(scalar(*s, "SELECT count(*) FROM reg.row_locks"), 4);
    auto q = s->prepare("select count(*) from dba_users", err);
    ASSERT_TRUE(q && q->execute(err) && q->fetch(err)) << err.text();
    EXPECT_EQ(q->text(0), "1");
}

// The same through SQL: a row locked by SELECT ... FOR UPDATE in this process refuses another
// process's UPDATE of it, not of other rows, and frees once its holder dies.
TEST_F(MultiProcessTest, SqlSessionsOfTwoProcesses) {
    OraError err;
    ASSERT_TRUE(main_->execute("create table t (id number, name varchar2(10))", err)) << err.text();
    ASSERT_TRUE(main_->execute("insert into t values (1, 'one')", err)) << err.text();
    ASSERT_TRUE(main_->execute("insert into t values (2, 'two')", err)) << err.text();
    ChildProcess child(helper({"sql"}));
    auto ask = [&](const std::string& sql) {
        child.writeLine(sql);
        return child.readLine();
    };
    EXPECT_EQ(ask("select count(*) from t"), "0") << "uncommitted rows are invisible";
    ASSERT_TRUE(main_->commit(err));
    EXPECT_EQ(ask("select id, name from t order by id"), "1,one|2,two");

    auto locked = main_->prepare("select name from t where id = 1 for update", err);
    ASSERT_TRUE(locked && locked->execute(err)) << err.text();
    EXPECT_EQ(ask("update t set name = 'uno' where id = 1"),
              "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    EXPECT_EQ(ask("update t set name = 'dos' where id = 2"), "ok");
    EXPECT_EQ(ask("commit"), "ok");
    ASSERT_TRUE(main_->commit(err));
    EXPECT_EQ(ask("update t set name = 'uno' where id = 1"), "ok");

    // The child now holds row 1 and dies holding it.
    child.killNow();
    EXPECT_TRUE(main_->execute("update t set name = 'eins' where id = 1", err)) << err.text();
    ASSERT_TRUE(main_->commit(err));
    auto q = main_->prepare("select name from t order by id", err);
    ASSERT_TRUE(q && q->execute(err));
    ASSERT_TRUE(q->fetch(err));
    EXPECT_EQ(q->text(0), "eins");
    ASSERT_TRUE(q->fetch(err));
    EXPECT_EQ(q->text(0), "dos");
}

// An UPDATE or DELETE of every row in another process locks every row, the first and the last
// included, against this one until that process dies holding them.
TEST_F(MultiProcessTest, EveryRowLockedByAKilledProcessFrees) {
    OraError err;
    ASSERT_TRUE(main_->execute("create table t (id number, name varchar2(10))", err)) << err.text();
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(main_->execute("insert into t values (" + std::to_string(i) + ", 'r')", err))
            << err.text();
    ASSERT_TRUE(main_->commit(err));
    auto lockRow = [&](int id) {
        auto q =
            main_->prepare("select id from t where id = " + std::to_string(id) + " for update nowait", err);
        const bool ok = q && q->execute(err);
        OraError ignored;
        main_->rollback(ignored);
        return ok ? std::string("ok") : err.text();
    };
    const std::string busy = "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";
    for (const char* sql : {"update t set name = 'all'", "delete from t"}) {
        SCOPED_TRACE(sql);
        ChildProcess child(helper({"sql"}));
        child.writeLine(sql);
        ASSERT_EQ(child.readLine(), "ok");
        for (int id : {1, 3, 5}) EXPECT_EQ(lockRow(id), busy) << id;
        child.killNow();
        for (int id : {1, 3, 5}) EXPECT_EQ(lockRow(id), "ok") << id;
    }
    EXPECT_EQ(scalar(*main_, "SELECT count(*) FROM reg.row_locks"), 0);
}

}  // namespace
}  // namespace localdb
