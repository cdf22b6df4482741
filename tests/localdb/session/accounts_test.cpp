// Accounts across time and versions: a timed lock that passes after a day, a password hash of an
// older kind replaced at the next good logon, and a database made before privileges were kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "localdb/engine.h"
#include "localdb/execution/session_context.h"
#include "tests/support/temp_folder.h"

namespace localdb {
namespace {

// PBKDF2-HMAC-SHA256 of "tiger" as databases made before kept it (25,000 iterations).
const char* kOldTigerHash =
    "pbkdf2-sha256$25000$00112233445566778899aabbccddeeff$7493fd75de5dcf6f5eeb60a34c313a4b48affcc4d115118ad6e4e1c6b51d6ce2";

class AccountsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.ok());
        OraError err;
        sys_ = Session::logon(tmp_.file(), "SYSTEM", "manager", err);
        ASSERT_TRUE(sys_) << err.text();
        run("CREATE USER SCOTT IDENTIFIED BY tiger");
        run("GRANT CONNECT, RESOURCE TO SCOTT");
    }
    void run(const std::string& sql) {
        OraError err;
        ASSERT_TRUE(sys_->execute(sql, err)) << sql << ": " << err.text();
    }
    // Changes the file behind the engine's back, as time or an older program would have.
    void raw(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(tmp_.file().c_str(), &db), SQLITE_OK);
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
        sqlite3_free(msg);
        sqlite3_close(db);
    }
    std::string text(const std::string& sql) {
        sqlite3* db = nullptr;
        std::string out = "(none)";
        sqlite3_stmt* q = nullptr;
        if (sqlite3_open(tmp_.file().c_str(), &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
        sqlite3_close(db);
        return out;
    }
    OraError logon(const char* user, const char* password) {
        OraError err;
        Session::logon(tmp_.file(), user, password, err);
        return err;
    }

    ruko::test::TempFolder tmp_{"ruko-accounts"};
    std::unique_ptr<Session> sys_;
};

TEST_F(AccountsTest, TimedLockPassesAfterADayButAManualOneStays) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(logon("SCOTT", "wrong").code, 1017) << i;
    EXPECT_EQ(logon("SCOTT", "tiger").code, 28000);
    raw("UPDATE md_accounts SET LOCK_DATE = datetime('now', 'localtime', '-1 day', '-1 minute')");
    EXPECT_EQ(logon("SCOTT", "tiger").code, 0);
    EXPECT_EQ(text("SELECT count(*) FROM md_accounts"), "0") << "the good logon lifts the passed lock";

    // After a passed lock, the count starts from one again.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(logon("SCOTT", "wrong").code, 1017) << i;
    raw("UPDATE md_accounts SET LOCK_DATE = datetime('now', 'localtime', '-2 days')");
    EXPECT_EQ(logon("SCOTT", "wrong").code, 1017);
    EXPECT_EQ(text("SELECT FAILED_LOGINS || ' ' || STATUS FROM md_accounts"), "1 OPEN");

    run("ALTER USER SCOTT ACCOUNT LOCK");
    raw("UPDATE md_accounts SET LOCK_DATE = datetime('now', 'localtime', '-30 days')");
    EXPECT_EQ(logon("SCOTT", "tiger").code, 28000);
}

TEST_F(AccountsTest, OlderHashIsReplacedAtTheNextGoodLogon) {
    raw(std::string("UPDATE md_users SET PASSWORD_HASH = '") + kOldTigerHash + "' WHERE USERNAME = 'SCOTT'");
    EXPECT_EQ(logon("SCOTT", "lion").code, 1017);
    EXPECT_EQ(text("SELECT PASSWORD_HASH FROM md_users WHERE USERNAME = 'SCOTT'"), kOldTigerHash)
        << "a failed logon changes no hash";
    EXPECT_EQ(logon("SCOTT", "tiger").code, 0);
    const std::string upgraded = text("SELECT PASSWORD_HASH FROM md_users WHERE USERNAME = 'SCOTT'");
    EXPECT_EQ(upgraded.rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << upgraded;
    EXPECT_EQ(logon("SCOTT", "tiger").code, 0);
    EXPECT_EQ(logon("SCOTT", "Tiger").code, 1017);
    EXPECT_EQ(text("SELECT PASSWORD_HASH FROM md_users WHERE USERNAME = 'SCOTT'"), upgraded);
}

TEST_F(AccountsTest, DatabaseMadeBeforePrivilegesKeepsWhatItsUsersCouldDo) {
    run("CREATE TABLE SYSTEM.SETTINGS (NAME VARCHAR2(30))");
    sys_.reset();
    // The form of an older file: no privilege or account tables, DBA rights in IS_DBA.
    raw("DROP TABLE md_roles; DROP TABLE md_role_privs; DROP TABLE md_sys_privs; DROP TABLE md_tab_privs; "
        "DROP TABLE md_accounts; UPDATE md_users SET IS_DBA = 1 WHERE USERNAME = 'SYSTEM'; "
        "UPDATE md_users SET IS_DBA = 0 WHERE USERNAME = 'SCOTT'");
    OraError err;
    auto scott = Session::logon(tmp_.file(), "SCOTT", "tiger", err);
    ASSERT_TRUE(scott) << err.text();
    EXPECT_FALSE(scott->context().dba);
    EXPECT_TRUE(scott->execute("CREATE TABLE T (A NUMBER)", err)) << err.text();
    EXPECT_TRUE(scott->execute("CREATE VIEW V AS SELECT * FROM T", err)) << err.text();
    EXPECT_FALSE(scott->execute("SELECT * FROM SYSTEM.SETTINGS", err));
    EXPECT_EQ(err.code, 942);
    auto sys = Session::logon(tmp_.file(), "SYSTEM", "manager", err);
    ASSERT_TRUE(sys) << err.text();
    EXPECT_TRUE(sys->context().dba);
    EXPECT_TRUE(sys->execute("SELECT * FROM SCOTT.T", err)) << err.text();
    EXPECT_EQ(text("PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace localdb
