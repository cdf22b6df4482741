// The script generator's test world: a local database in a temporary folder built from a
// fixture script by the engine's script runner, the main session logged on to it, and the
// CREATE script of chosen objects written with "\n" line ends (the banner's time fixed).
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "db/oci_session.h"
#include "db/row_loop.h"
#include "ddl/script_context.h"
#include "ddl/script_writer.h"
#include "localdb/engine.h"
#include "localdb/script/script_runner.h"
#include "tests/support/temp_folder.h"

namespace ddlscript::test {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `script` as `user` on the database in `path` (made when missing), committing at the
// end; the runner's error lines, empty when it ran clean.
inline std::string runScriptOn(const std::string& path, const std::string& user, const std::string& password,
                               const std::string& script) {
    localdb::OraError err;
    std::unique_ptr<localdb::Session> session = localdb::Session::logon(path, user, password, err);
    if (!session) return err.text();
    std::ostringstream errors;
    localdb::ScriptOptions options;
    options.continueOnError = true;
    options.errors = &errors;
    localdb::runScript(*session, script, options);
    if (!session->commit(err)) errors << err.text();
    return errors.str();
}

// The rows of `sql`, each its values joined by tabs (NULL as "NULL"), the value of
// `trimmedColumn` without its trailing white space (a DEFAULT keeps the blanks that followed it
// in its DDL, and the script ends it where they begin); a failing query fails the test.
inline std::vector<std::string> queryRows(COciSession& session, const std::string& sql, int trimmedColumn = -1) {
    std::vector<std::string> rows;
    const int rc = ruko::db::forEachRow(session, sql, [&](COciCursor& c) {
        std::string row;
        for (int i = 0; i < session.GetColumnCount(c); ++i) {
            if (i) row += '\t';
            const std::string value = session.IsNull(c, i) ? "NULL" : session.GetText(c, i);
            row += i == trimmedColumn ? std::string(trimRight(value)) : value;
        }
        rows.push_back(row);
    });
    EXPECT_EQ(rc, 0) << sql << ": " << session.GetErrorText();
    return rows;
}

// 5 March 2001, 09:07:08, a Monday.
inline std::tm fixedTime() {
    std::tm t{};
    t.tm_year = 101;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 8;
    t.tm_wday = 1;
    return t;
}

class ScriptFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        ASSERT_EQ(runScriptOn(folder_.file(), "SYSTEM", "manager", readFile(RUKO_DDL_FIXTURE)), "");
        const std::string service = folder_.service();
        ASSERT_EQ(session_.Logon("SYSTEM", "manager", service.c_str()), 0) << session_.GetErrorText();
    }

    // The script of `objects` of `owner` with `options`.
    std::string script(const std::string& owner, std::vector<ScriptObject> objects,
                       const ScriptOptions& options, std::vector<std::string>* steps = nullptr) {
        std::ostringstream text;
        ScriptOutput out(text, false);
        ScriptContext context(session_, out, owner, std::move(objects), options);
        ScriptWriter(context).write(fixedTime(), [&](int, const std::string& step) {
            if (steps) steps->push_back(step);
        });
        return text.str();
    }

    ruko::test::TempFolder folder_{"ruko-ddl"};
    COciSession session_;
};

}  // namespace ddlscript::test
