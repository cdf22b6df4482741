// The database file's format: new files are marked with this build's format, a file of the
// first builds (NUMBER as SQLite INTEGER or REAL) or of a later format is refused at logon
// with ORA-01122 and left as it is, and an older sample database is rebuilt.
#include <gtest/gtest.h>
#include <sqlite3.h>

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
        {0, "written by an older version that kept NUMBER values inexactly (format 0)"},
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

}  // namespace
}  // namespace localdb
