// NUMBER values keep SQLite's index use: an indexed NUMBER column found by a literal, and a
// dictionary view's number looked up by a literal, are searched through an index, not scanned.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "localdb/engine.h"
#include "localdb/execution/session_context.h"
#include "tests/support/temp_folder.h"

namespace localdb {
namespace {

class QueryPlanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        OraError err;
        session_ = Session::logon(folder_.file("db"), "SCOTT", "tiger", err);
        ASSERT_TRUE(session_) << err.text();
    }
    // SQLite's plan of the translation of `sql` (prepared and run through the session), the
    // session's statement whose text holds `marker`.
    std::string plan(const std::string& sql, const std::string& marker) {
        OraError err;
        auto q = session_->prepare(sql, err);
        if (!q || !q->execute(err)) return err.text();
        while (q->fetch(err)) {
        }
        sqlite3* db = session_->context().db;
        std::string translated;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) {
            const std::string text = sqlite3_sql(s);
            if (text.find(marker) != std::string::npos) translated = text;
        }
        sqlite3_stmt* e = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + translated).c_str(), -1, &e, nullptr) != SQLITE_OK)
            return sqlite3_errmsg(db);
        while (sqlite3_step(e) == SQLITE_ROW) out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(e, 3))) + ";";
        sqlite3_finalize(e);
        return out;
    }

    ruko::test::TempFolder folder_{"ruko-queryplan"};
    std::unique_ptr<Session> session_;
};

TEST_F(QueryPlanTest, NumberLookupsUseIndexes) {
    OraError err;
    ASSERT_TRUE(session_->execute("CREATE TABLE t (id NUMBER(20) PRIMARY KEY, name VARCHAR2(10))", err)) << err.text();
    ASSERT_TRUE(session_->execute("INSERT INTO t VALUES (12345678901234567890, 'x')", err)) << err.text();
    const std::string user = plan("SELECT name FROM t WHERE id = 12345678901234567890", "\"C1\" = ");
    EXPECT_NE(user.find("USING INDEX"), std::string::npos) << user;
    EXPECT_EQ(user.find("SCAN"), std::string::npos) << user;
    const std::string dictionary = plan("SELECT object_name FROM user_objects WHERE object_id = 70001", ", 1)");
    EXPECT_NE(dictionary.find("SEARCH"), std::string::npos) << dictionary;
    EXPECT_EQ(dictionary.find("SCAN"), std::string::npos) << dictionary;
}

}  // namespace
}  // namespace localdb
