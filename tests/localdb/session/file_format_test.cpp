// The database file's format: new files are marked with this build's format, a file of the
// first builds (NUMBER as SQLite INTEGER or REAL) is converted at logon, one of a later format
// is refused with ORA-01122 and left as it is, an older sample database is rebuilt, and a file
// without the metadata's lookup indexes gets them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "localdb/catalog/metadata_schema.h"
#include "localdb/engine.h"
#include "localdb/sample/sample_database.h"
#include "tests/support/temp_folder.h"

namespace localdb {
namespace {

int userVersion(const std::string& path) {
    sqlite3* db = nullptr;
    int v = -1;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
        v = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
    return v;
}

void setUserVersion(const std::string& path, int v) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql = "PRAGMA user_version = " + std::to_string(v);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(FileFormat, NewFilesAreMarkedAndOtherFormatsRefused) {
    ruko::test::TempFolder tmp;
    const std::string path = tmp.file();
    OraError err;
    {
        auto s = Session::logon(path, "scott", "tiger", err);
        ASSERT_TRUE(s) << err.text();
        ASSERT_TRUE(s->execute("CREATE TABLE t (n NUMBER)", err)) << err.text();
        ASSERT_TRUE(s->execute("INSERT INTO t VALUES (12345678901234567890)", err)) << err.text();
        ASSERT_TRUE(s->commit(err)) << err.text();
    }
    EXPECT_EQ(userVersion(path), kDatabaseFormat);
    {
        auto s = Session::logon(path, "scott", "tiger", err);
        ASSERT_TRUE(s) << err.text();
    }
    struct Case {
        int format;
        const char* reason;
    };
    const Case cases[] = {
        {99, "written by a newer version (format 99)"},
    };
    for (const Case& c : cases) {
        setUserVersion(path, c.format);
        err = OraError{};
        EXPECT_FALSE(Session::logon(path, "scott", "tiger", err)) << c.format;
        EXPECT_EQ(err.code, 1122) << c.format;
        EXPECT_NE(err.text().find("database file " + path + " failed verification check: " + c.reason),
                  std::string::npos)
            << err.text();
        // Refused, not changed.
        EXPECT_EQ(userVersion(path), c.format);
    }
    setUserVersion(path, kDatabaseFormat);
    auto s = Session::logon(path, "scott", "tiger", err);
    ASSERT_TRUE(s) << err.text();
    auto q = s->prepare("SELECT n FROM t", err);
    ASSERT_TRUE(q && q->execute(err) && q->fetch(err)) << err.text();
    EXPECT_EQ(q->text(0), "12345678901234567890");
}

void rawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

std::string rows(Session& s, const std::string& sql) {
    OraError err;
    auto q = s.prepare(sql, err);
    if (!q || !q->execute(err)) return err.text();
    std::string out;
    while (q->fetch(err)) {
        for (std::size_t c = 0; c < q->columns().size(); ++c)
            out += (c ? "|" : "") + (q->isNull(static_cast<int>(c)) ? std::string("NULL") : std::string(q->text(static_cast<int>(c))));
        out += ";";
    }
    return err ? err.text() : out;
}

TEST(FileFormat, AFileOfTheFirstBuildsIsConvertedAtLogon) {
    ruko::test::TempFolder tmp;
    const std::string path = tmp.file();
    OraError err;
    std::string table;
    {
        auto s = Session::logon(path, "scott", "tiger", err);
        ASSERT_TRUE(s) << err.text();
        ASSERT_TRUE(s->execute("CREATE TABLE t (k NUMBER PRIMARY KEY, amount NUMBER(9,2) CHECK (amount > 5), n NUMBER)", err))
            << err.text();
        ASSERT_TRUE(s->commit(err)) << err.text();
        table = rows(*s, "SELECT 'T' || object_id FROM user_objects WHERE object_name = 'T'");
        table.pop_back();
    }
    // As the first builds wrote it: SQLite's own numbers in the columns and in the CHECK's
    // translated condition (this build's triggers, which would refuse them, go first; the
    // conversion builds them again).
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        std::vector<std::string> triggers;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'trigger'", -1, &q, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(q) == SQLITE_ROW) triggers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
        sqlite3_close(db);
        for (const std::string& t : triggers) rawExec(path, "DROP TRIGGER \"" + t + "\"");
    }
    rawExec(path, "INSERT INTO \"" + table + "\" (C1, C2, C3) VALUES (9007199254740993, 7.25, 0.30000000000000004), "
                  "(2, 1234567.89, NULL), (-3, 6, 1e-5)");
    rawExec(path, "UPDATE md_constraints SET SQLITE_CONDITION = '(NEW.\"C2\" > 5)' WHERE CONSTRAINT_TYPE = 'C' AND "
                  "NOT_NULL_COLUMN IS NULL");
    setUserVersion(path, 0);

    auto s = Session::logon(path, "scott", "tiger", err);
    ASSERT_TRUE(s) << err.text();
    EXPECT_EQ(userVersion(path), kDatabaseFormat);
    EXPECT_EQ(rows(*s, "SELECT k, amount, n FROM t ORDER BY k"),
              "-3|6|.00001;2|1234567.89|NULL;9007199254740993|7.25|.3;");
    EXPECT_EQ(rows(*s, "SELECT k FROM t WHERE k = 9007199254740993"), "9007199254740993;");
    EXPECT_FALSE(s->execute("INSERT INTO t VALUES (2, 10, NULL)", err));
    EXPECT_EQ(err.code, 1);
    EXPECT_FALSE(s->execute("INSERT INTO t VALUES (5, 4, NULL)", err));
    EXPECT_EQ(err.code, 2290) << err.text();
    EXPECT_TRUE(s->execute("INSERT INTO t VALUES (5, 5.01, NULL)", err)) << err.text();
}

int storedTriggers(const std::string& path) {
    sqlite3* db = nullptr;
    int n = -1;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'", -1, &q, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
        n = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
    return n;
}

// A file of format 1 kept its constraint triggers in the file; the conversion drops them (here
// ones that would refuse every write with an error of their own) and the keys, checks and
// cascades still hold, through the triggers each session makes.
TEST(FileFormat, AFileWithStoredTriggersIsConvertedAndStillEnforced) {
    ruko::test::TempFolder tmp;
    const std::string path = tmp.file();
    OraError err;
    std::string child;
    {
        auto s = Session::logon(path, "scott", "tiger", err);
        ASSERT_TRUE(s) << err.text();
        for (const char* sql :
             {"CREATE TABLE p (id NUMBER PRIMARY KEY)",
              "CREATE TABLE c (id NUMBER PRIMARY KEY, pid NUMBER CONSTRAINT fk_c REFERENCES p ON DELETE CASCADE, "
              "qty NUMBER CONSTRAINT ck_qty CHECK (qty > 0))",
              "CREATE TABLE e (id NUMBER PRIMARY KEY, mgr NUMBER CONSTRAINT fk_mgr REFERENCES e)",
              "INSERT INTO p VALUES (1)", "INSERT INTO c VALUES (10, 1, 5)", "INSERT INTO e VALUES (1, 1)"})
            ASSERT_TRUE(s->execute(sql, err)) << sql << ": " << err.text();
        ASSERT_TRUE(s->commit(err)) << err.text();
        child = rows(*s, "SELECT 'T' || object_id FROM user_objects WHERE object_name = 'C'");
        child.pop_back();
    }
    EXPECT_EQ(storedTriggers(path), 0);
    const std::string stale = "SELECT RAISE(ABORT, 'stale stored trigger')";
    rawExec(path, "CREATE TRIGGER \"" + child + "_bi\" BEFORE INSERT ON \"" + child + "\" BEGIN " + stale +
                      "; END; CREATE TRIGGER \"" + child + "_bd\" BEFORE DELETE ON \"" + child + "\" BEGIN " +
                      stale +
                      "; END; CREATE TABLE md_fk_pending (CHECK_ID INTEGER NOT NULL, K1, K2, K3, K4, K5, K6, K7, "
                      "K8); CREATE TRIGGER \"T1_fk1_o\" BEFORE DELETE ON md_fk_pending BEGIN " +
                      stale + "; END; CREATE TABLE md_fk_checks (NAME TEXT PRIMARY KEY, TABLE_ID INTEGER NOT NULL)");
    setUserVersion(path, 1);
    ASSERT_EQ(storedTriggers(path), 3);

    auto s = Session::logon(path, "scott", "tiger", err);
    ASSERT_TRUE(s) << err.text();
    EXPECT_EQ(userVersion(path), kDatabaseFormat);
    EXPECT_EQ(storedTriggers(path), 0);
    struct Case {
        const char* sql;
        const char* error;  // empty: succeeds
    };
    const Case cases[] = {
        {"INSERT INTO c VALUES (11, 1, 0)", "ORA-02290: check constraint (SCOTT.CK_QTY) violated"},
        {"INSERT INTO c VALUES (11, 2, 1)", "ORA-02291: integrity constraint (SCOTT.FK_C) violated - parent key not found"},
        {"INSERT INTO c VALUES (10, 1, 1)", "ORA-00001: unique constraint (SCOTT."},
        {"INSERT INTO e VALUES (2, 3)", "ORA-02291: integrity constraint (SCOTT.FK_MGR) violated - parent key not found"},
        {"DELETE FROM e WHERE id = 1", ""},
        {"INSERT INTO c VALUES (11, 1, 1)", ""},
        {"DELETE FROM p", ""},
    };
    for (const Case& c : cases) {
        err = OraError{};
        const bool ok = s->execute(c.sql, err);
        if (*c.error)
            EXPECT_EQ(err.text().rfind(c.error, 0), 0u) << c.sql << ": " << err.text();
        else
            EXPECT_TRUE(ok) << c.sql << ": " << err.text();
    }
    EXPECT_EQ(rows(*s, "SELECT count(*) FROM c"), "0;");
}

TEST(FileFormat, AFileThatCannotBeConvertedIsRefusedAndLeftAsItWas) {
    ruko::test::TempFolder tmp;
    const std::string path = tmp.file();
    OraError err;
    std::string table;
    {
        auto s = Session::logon(path, "scott", "tiger", err);
        ASSERT_TRUE(s) << err.text();
        ASSERT_TRUE(s->execute("CREATE TABLE t (n NUMBER)", err)) << err.text();
        ASSERT_TRUE(s->commit(err)) << err.text();
        table = rows(*s, "SELECT 'T' || object_id FROM user_objects WHERE object_name = 'T'");
        table.pop_back();
    }
    rawExec(path, "INSERT INTO \"" + table + "\" (C1) VALUES (1), ('not a number')");
    setUserVersion(path, 0);
    EXPECT_FALSE(Session::logon(path, "scott", "tiger", err));
    EXPECT_EQ(err.code, 1122);
    EXPECT_NE(err.text().find("NUMBER values of an older version (format 0) in SCOTT.T cannot be converted"),
              std::string::npos)
        << err.text();
    EXPECT_EQ(userVersion(path), 0);
}

TEST(FileFormat, AnOlderSampleDatabaseIsRebuilt) {
    ruko::test::TempFolder tmp;
    const std::string path = tmp.file("sample.db");
    OraError err;
    ASSERT_TRUE(buildSampleDatabase(path, err)) << err.text();
    setUserVersion(path, 0);
    ASSERT_TRUE(buildSampleDatabase(path, err)) << err.text();
    EXPECT_EQ(userVersion(path), kDatabaseFormat);
    auto s = Session::logon(path, "scott", "tiger", err);
    ASSERT_TRUE(s) << err.text();
    // A database of another format that is not the sample's is kept (and refused at logon).
    setUserVersion(path, 99);
    ASSERT_TRUE(buildSampleDatabase(path, err)) << err.text();
    EXPECT_EQ(userVersion(path), 99);
}


// A file made before the metadata's lookup indexes gets them at the next logon, and the DDL that
// looks constraints up by name or by their index still works there.
TEST(FileFormat, AFileWithoutTheLookupIndexesGetsThemAtLogon) {
    ruko::test::TempFolder tmp;
    const std::string path = tmp.file();
    OraError err;
    {
        auto s = Session::logon(path, "scott", "tiger", err);
        ASSERT_TRUE(s) << err.text();
        ASSERT_TRUE(s->execute("CREATE TABLE p (id NUMBER PRIMARY KEY)", err)) << err.text();
    }
    auto indexes = [&] {
        sqlite3* db = nullptr;
        sqlite3_stmt* q = nullptr;
        int n = -1;
        if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                               "('md_constraints_name', 'md_constraints_index', 'md_objects_invalid')",
                               -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            n = sqlite3_column_int(q, 0);
        sqlite3_finalize(q);
        sqlite3_close(db);
        return n;
    };
    EXPECT_EQ(indexes(), 3);
    rawExec(path, "DROP INDEX md_constraints_name; DROP INDEX md_constraints_index; DROP INDEX md_objects_invalid");
    ASSERT_EQ(indexes(), 0);
    auto s = Session::logon(path, "scott", "tiger", err);
    ASSERT_TRUE(s) << err.text();
    EXPECT_EQ(indexes(), 3);
    ASSERT_TRUE(s->execute("CREATE TABLE c (id NUMBER, a NUMBER, b NUMBER, CHECK (id > 0), "
                           "UNIQUE (a, b), FOREIGN KEY (id) REFERENCES p (id))",
                           err))
        << err.text();
    EXPECT_EQ(rows(*s, "SELECT constraint_type FROM user_constraints WHERE table_name = 'C' AND "
                       "constraint_name LIKE 'SYS_C%' ORDER BY constraint_type"),
              "C;R;U;");
    EXPECT_FALSE(s->execute("INSERT INTO c VALUES (1, 1, NULL)", err));
    EXPECT_EQ(err.code, 2291);
    ASSERT_TRUE(s->execute("INSERT INTO p VALUES (1)", err)) << err.text();
    ASSERT_TRUE(s->execute("INSERT INTO c VALUES (1, 1, NULL)", err)) << err.text();
    EXPECT_FALSE(s->execute("INSERT INTO c VALUES (1, 1, NULL)", err));
    EXPECT_EQ(err.code, 1) << "a partly NULL key is still a key";
}

}  // namespace
}  // namespace localdb
