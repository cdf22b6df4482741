// A fresh local database in a temporary folder with the dictionary tests' fixture schemas
// (data/fixture_*.sql), and queries whose rows come back as texts for comparison.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "localdb/engine.h"
#include "localdb/script/script_runner.h"
#include "tests/support/temp_folder.h"

namespace ruko_test {

// A row as one text: values separated by a tab, NULL as "NULL".
using Rows = std::vector<std::string>;

inline std::string readFixture(const std::string& name) {
    const char* root = std::getenv("RUKO_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/tests/localdb/dictionary/data/" + name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A database file in its own temporary folder, removed with it.
class TempDatabase {
  public:
    const std::string& path() const { return path_; }
    const std::string& dir() const { return folder_.path(); }

    std::unique_ptr<localdb::Session> logon(const std::string& user, const std::string& password) const {
        localdb::OraError err;
        auto s = localdb::Session::logon(path_, user, password, err);
        EXPECT_TRUE(s) << user << ": " << err.text();
        return s;
    }

  private:
    ruko::test::TempFolder folder_{"ruko-dict"};
    std::string path_ = folder_.file();
};

// Runs a fixture script; every statement must succeed.
inline void runFixture(localdb::Session& session, const std::string& name) {
    std::ostringstream errors;
    localdb::ScriptOptions options;
    options.errors = &errors;
    localdb::ScriptResult r = localdb::runScript(session, readFixture(name), options);
    ASSERT_EQ(r.errorCount, 0) << name << ":\n" << errors.str();
    localdb::OraError err;
    ASSERT_TRUE(session.commit(err)) << err.text();
}

// The rows of a query (none for other statements); on failure the error text as the last row.
inline Rows query(localdb::Session& session, const std::string& sql) {
    localdb::OraError err;
    auto stmt = session.prepare(sql, err);
    if (!stmt || !stmt->execute(err)) return {err.text()};
    Rows rows;
    if (stmt->kind() != localdb::StatementKind::Query) return rows;
    const int n = static_cast<int>(stmt->columns().size());
    while (stmt->fetch(err)) {
        std::string row;
        for (int c = 0; c < n; ++c) {
            if (c) row += '\t';
            row += stmt->isNull(c) ? std::string("NULL") : std::string(stmt->text(c));
        }
        rows.push_back(row);
    }
    if (err) rows.push_back(err.text());
    return rows;
}

// Builds the whole fixture: users, APP's objects and rows, OTHER's table and public synonyms.
inline void buildFixture(const TempDatabase& db) {
    auto system = db.logon("SYSTEM", "manager");
    ASSERT_TRUE(system);
    runFixture(*system, "fixture_dba.sql");
    auto app = db.logon("APP", "app");
    ASSERT_TRUE(app);
    runFixture(*app, "fixture_app.sql");
    runFixture(*system, "fixture_other.sql");
}

}  // namespace ruko_test
