// Faults of the file and the machine under the engine, and SQLite's own faults: each reaches the
// user as the Oracle error of the same meaning, loses nothing committed, and leaves a database
// that the next logon opens with its integrity intact.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "localdb/common/sqlite_error.h"
#include "localdb/engine.h"
#include "tests/support/temp_folder.h"

namespace localdb {
namespace {

// A statement text with the NUL characters its literal holds.
template <std::size_t N>
std::string withNul(const char (&text)[N]) {
    return std::string(text, N - 1);
}

class FaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.ok());
        OraError err;
        auto s = Session::logon(path(), "SCOTT", "tiger", err);
        ASSERT_TRUE(s) << err.text();
        ASSERT_TRUE(s->execute("CREATE TABLE T (ID NUMBER PRIMARY KEY, NOTE VARCHAR2(400))", err)) << err.text();
        ASSERT_TRUE(s->execute("INSERT INTO T VALUES (1, 'kept')", err) && s->commit(err)) << err.text();
    }
    std::string path() const { return tmp_.file("t.db"); }
    static std::string scalar(Session& s, const std::string& sql) {
        OraError err;
        auto stmt = s.prepare(sql, err);
        if (!stmt || !stmt->execute(err)) return err.text();
        if (!stmt->fetch(err)) return err ? err.text() : "(no row)";
        return std::string(stmt->text(0));
    }
    // What a new logon finds: the committed rows, and an intact file.
    void expectIntact(const std::string& rows) {
        OraError err;
        auto s = Session::logon(path(), "SCOTT", "tiger", err);
        ASSERT_TRUE(s) << err.text();
        EXPECT_EQ(scalar(*s, "SELECT COUNT(*) FROM T"), rows);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "ok");
        sqlite3_finalize(q);
        sqlite3_close(db);
    }

    ruko::test::TempFolder tmp_{"ruko-faults"};
};

TEST_F(FaultsTest, TableDroppedUnderAPreparedStatementIsOra942) {
    OraError err;
    auto user = Session::logon(path(), "SCOTT", "tiger", err);
    auto dropper = Session::logon(path(), "SCOTT", "tiger", err);
    ASSERT_TRUE(user && dropper) << err.text();
    auto insert = user->prepare("INSERT INTO T VALUES (2, 'x')", err);
    auto query = user->prepare("SELECT NOTE FROM T", err);
    ASSERT_TRUE(insert && query) << err.text();
    ASSERT_TRUE(dropper->execute("DROP TABLE T", err)) << err.text();
    EXPECT_FALSE(insert->execute(err));
    EXPECT_EQ(err.code, 942) << err.text();
    EXPECT_FALSE(query->execute(err) && query->fetch(err));
    EXPECT_EQ(err.code, 942) << err.text();
    EXPECT_FALSE(user->execute("SELECT * FROM T", err));
    EXPECT_EQ(err.code, 942) << err.text();
}

// Another process drops and makes again the table that this one writes and reads: every
// failure is ORA-00942 (the table is gone) or ORA-00054 (the other holds the write lock).
TEST_F(FaultsTest, TableDroppedByAnotherProcessDuringDmlIsOra942) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        OraError err;
        auto s = Session::logon(path(), "SCOTT", "tiger", err);
        int bad = s ? 0 : err.code;
        for (int i = 100; s && i < 1500 && !bad; ++i) {
            const std::string sql = i % 2 ? "INSERT INTO T VALUES (" + std::to_string(i) + ", 'x')"
                                          : std::string("SELECT COUNT(*) FROM T");
            auto stmt = s->prepare(sql, err);
            bool ok = stmt && stmt->execute(err) && (i % 2 || stmt->fetch(err) || !err) && s->commit(err);
            if (!ok && err.code != 942 && err.code != 54) bad = err.code;
            if (!ok) s->rollback(err);
        }
        if (write(pipeFds[1], &bad, sizeof bad) != sizeof bad) _exit(2);
        _exit(0);
    }
    close(pipeFds[1]);
    OraError err;
    auto s = Session::logon(path(), "SCOTT", "tiger", err);
    ASSERT_TRUE(s) << err.text();
    for (int i = 0; i < 40; ++i) {
        if (s->execute("DROP TABLE T", err))
            s->execute("CREATE TABLE T (ID NUMBER PRIMARY KEY, NOTE VARCHAR2(400))", err);
    }
    s->execute("CREATE TABLE T (ID NUMBER PRIMARY KEY, NOTE VARCHAR2(400))", err);
    int bad = -1;
    ASSERT_EQ(read(pipeFds[0], &bad, sizeof bad), static_cast<ssize_t>(sizeof bad));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(bad, 0) << "a failure other than ORA-00942 or ORA-00054";
    s.reset();
    OraError verr;
    auto check = Session::logon(path(), "SCOTT", "tiger", verr);
    ASSERT_TRUE(check) << verr.text();
    const std::string rows = scalar(*check, "SELECT COUNT(*) FROM T");
    check.reset();
    expectIntact(rows);
}

TEST_F(FaultsTest, SqliteLimitsAreOracleErrors) {
    OraError err;
    auto s = Session::logon(path(), "SCOTT", "tiger", err);
    ASSERT_TRUE(s) << err.text();
    std::string columns = "SELECT 1 C0";
    for (int i = 1; i <= 2000; ++i) columns += ", 1 C" + std::to_string(i);
    std::string branches = "SELECT 0 FROM DUAL";
    for (int i = 1; i <= 500; ++i) branches += " UNION ALL SELECT " + std::to_string(i) + " FROM DUAL";
    const struct {
        std::string sql;
        int code;
    } cases[] = {
        {"SELECT 1 FROM DUAL WHERE 'a' LIKE 'a' ESCAPE 'xx'", 1425},
        {columns + " FROM DUAL", 1792},
        {branches, 1795},
    };
    for (const auto& c : cases) {
        auto stmt = s->prepare(c.sql, err);
        if (stmt && stmt->execute(err)) stmt->fetch(err);
        EXPECT_EQ(err.code, c.code) << c.sql.substr(0, 60) << ": " << err.text();
    }
    // A NUL character inside a literal is text like any other.
    EXPECT_EQ(scalar(*s, withNul("SELECT LENGTH('a\0b') FROM DUAL")), "3");
    ASSERT_TRUE(s->execute(withNul("INSERT INTO T VALUES (5, 'x\0y')"), err)) << err.text();
    EXPECT_EQ(scalar(*s, "SELECT LENGTH(NOTE) FROM T WHERE ID = 5"), "3");
}

// A disk that fills makes SQLite fail with SQLITE_FULL (ORA-01653, see SqliteErrorsAsOracleErrors);
// a file size limit, the way a test can fill a disk, with an I/O error on write (ORA-01114).
TEST_F(FaultsTest, WritesRefusedForSpaceAreOracleErrorsAndLoseNothingCommitted) {
    // The child process may write only a little more than the file holds now.
    const std::string wal = path() + "-wal";
    const auto size = std::filesystem::file_size(path()) +
                      (std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(size + 50000 + 123), static_cast<rlim_t>(size + 50000 + 123)};
        setrlimit(RLIMIT_FSIZE, &limit);
        OraError err;
        auto s = Session::logon(path(), "SCOTT", "tiger", err);
        int code = s ? 0 : -err.code;
        for (int i = 10; s && code == 0 && i < 100000; ++i) {
            if (!s->execute("INSERT INTO T VALUES (" + std::to_string(i) + ", RPAD('x', 400, 'y'))", err) ||
                !s->commit(err))
                code = err.code;
        }
        if (write(pipeFds[1], &code, sizeof code) != sizeof code) _exit(2);
        _exit(0);
    }
    close(pipeFds[1]);
    int code = 0;
    ASSERT_EQ(read(pipeFds[0], &code, sizeof code), static_cast<ssize_t>(sizeof code));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(code, 1114);
    // Every INSERT the child saw committed is there; the file is whole.
    OraError err;
    auto s = Session::logon(path(), "SCOTT", "tiger", err);
    ASSERT_TRUE(s) << err.text();
    const std::string rows = scalar(*s, "SELECT COUNT(*) FROM T");
    EXPECT_GT(std::stoi(rows), 1);
    s.reset();
    expectIntact(rows);
}

TEST_F(FaultsTest, TruncatedDatabaseFileIsADamagedFileNotAnInternalError) {
    OraError err;
    {
        auto s = Session::logon(path(), "SCOTT", "tiger", err);
        ASSERT_TRUE(s) << err.text();
        for (int i = 2; i < 400; ++i)
            ASSERT_TRUE(s->execute("INSERT INTO T VALUES (" + std::to_string(i) + ", RPAD('x', 300, 'y'))", err));
        ASSERT_TRUE(s->commit(err));
    }
    // Fold the log into the file, then cut the file in half.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::filesystem::resize_file(path(), std::filesystem::file_size(path()) / 2);
    // The logon, or the first statement that reads the lost pages, reports a damaged file.
    auto s = Session::logon(path(), "SCOTT", "tiger", err);
    if (s) s->execute("SELECT MAX(NOTE) FROM T", err);
    EXPECT_TRUE(err.code == 1578 || err.code == 1122) << err.text();
}

// The error code of a logon and an INSERT (0 when both worked), run as a user whom file
// permissions bind: this process when it is not root, else a child process that gives root up
// for the user "nobody", made owner of the folder and its files.
int writeAsUnprivileged(const std::string& folder, const std::string& db) {
    auto attempt = [&db]() {
        OraError err;
        auto s = Session::logon(db, "SCOTT", "tiger", err);
        if (!s) return err.code;
        if (!s->execute("INSERT INTO T VALUES (3, 'x')", err) || !s->commit(err)) return err.code;
        return 0;
    };
    if (geteuid() != 0) return attempt();
    constexpr uid_t kNobody = 65534;
    std::error_code ec;
    if (chown(folder.c_str(), kNobody, kNobody) != 0) return -1;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (chown(e.path().c_str(), kNobody, kNobody) != 0) return -1;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        int code = setgid(kNobody) == 0 && setuid(kNobody) == 0 ? attempt() : -2;
        if (write(pipeFds[1], &code, sizeof code) != sizeof code) _exit(2);
        _exit(0);
    }
    close(pipeFds[1]);
    int code = -3;
    if (read(pipeFds[0], &code, sizeof code) != sizeof code) code = -4;
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return code;
}

TEST_F(FaultsTest, ReadOnlyFileAndFolderAreOra16000) {
    namespace fs = std::filesystem;
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(path(), readOnly);
    EXPECT_EQ(writeAsUnprivileged(tmp_.path(), path()), 16000) << "read-only file";
    fs::permissions(path(), readOnly | fs::perms::owner_write);
    fs::permissions(tmp_.path(), readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    EXPECT_EQ(writeAsUnprivileged(tmp_.path(), path()), 16000) << "read-only folder";
    fs::permissions(tmp_.path(), fs::perms::owner_all);
    expectIntact("1");
}

// The registry beside the database holds only sessions and locks: damaged, it is set aside and
// made anew, and no logon is ever locked out by it.
TEST_F(FaultsTest, DamagedRegistryIsSetAsideAndMadeAnew) {
    namespace fs = std::filesystem;
    const std::string reg = path() + "-reg";
    const std::string damages[] = {"garbage", "truncated"};
    for (const std::string& damage : damages) {
        OraError err;
        auto before = Session::logon(path(), "SCOTT", "tiger", err);
        ASSERT_TRUE(before) << err.text();
        ASSERT_TRUE(before->execute("UPDATE T SET NOTE = 'locked' WHERE ID = 1", err)) << err.text();
        ASSERT_TRUE(before->rollback(err));
        if (damage == "garbage") {
            // Another file put in its place.
            std::ofstream(reg + ".new", std::ios::binary) << std::string(8192, 'x');
            fs::rename(reg + ".new", reg);
        } else {
            // The file the live session has open, cut short under it.
            fs::resize_file(reg, 100);
        }
        fs::remove(reg + "-wal");
        fs::remove(reg + "-shm");
        auto after = Session::logon(path(), "SCOTT", "tiger", err);
        ASSERT_TRUE(after) << damage << ": " << err.text();
        EXPECT_TRUE(fs::exists(reg + ".damaged")) << damage;
        EXPECT_TRUE(after->execute("UPDATE T SET NOTE = 'after' WHERE ID = 1", err)) << err.text();
        EXPECT_TRUE(after->commit(err)) << err.text();
        // The session that still writes the old file is told to log on again (or, when the
        // damage is in the very file it reads, that the file is damaged), never let through with
        // locks nobody else sees.
        EXPECT_FALSE(before->execute("UPDATE T SET NOTE = 'before' WHERE ID = 1", err));
        if (damage == "garbage")
            EXPECT_EQ(err.code, 603) << err.text();
        else
            EXPECT_TRUE(err.code == 603 || err.code == 1122 || err.code == 1578) << err.text();
        EXPECT_TRUE(before->rollback(err));
        before.reset();
        after.reset();
        expectIntact("1");
    }
}

TEST(SqliteErrorsAsOracleErrors, EachFaultHasTheOracleErrorOfItsMeaning) {
    const struct {
        int rc;
        const char* message;
        int code;
    } cases[] = {
        {SQLITE_FULL, "database or disk is full", 1653},
        {SQLITE_READONLY, "attempt to write a readonly database", 16000},
        {SQLITE_READONLY_DIRECTORY, "attempt to write a readonly database", 16000},
        {SQLITE_CORRUPT, "database disk image is malformed", 1578},
        {SQLITE_NOTADB, "file is not a database", 1122},
        {SQLITE_IOERR_WRITE, "disk I/O error", 1114},
        {SQLITE_IOERR_SHORT_READ, "disk I/O error", 1115},
        {SQLITE_CANTOPEN, "unable to open database file", 27041},
        {SQLITE_NOMEM, "out of memory", 4030},
        {SQLITE_TOOBIG, "string or blob too big", 1489},
        {SQLITE_SCHEMA, "database schema has changed", 942},
        {SQLITE_ERROR, "no such table: main.T70001", 942},
        {SQLITE_ERROR, "too many columns in result set", 1792},
        {SQLITE_ERROR, "too many terms in compound SELECT", 1795},
        {SQLITE_ERROR, "ESCAPE expression must be a single character", 1425},
        {SQLITE_BUSY, "database is locked", 54},
        {SQLITE_ERROR, "ORA-01722: invalid number", 1722},
        {SQLITE_INTERNAL, "something only a bug explains", 600},
    };
    for (const auto& c : cases) EXPECT_EQ(sqliteError(c.rc, c.message).code, c.code) << c.message;
    EXPECT_EQ(sqliteError(SQLITE_READONLY, "x").text(),
              "ORA-16000: database or pluggable database open for read-only access");
}

}  // namespace
}  // namespace localdb
