// The round trip: the CREATE script of a whole schema (every object of the owner's object
// list, with data), replayed by rukosql's script runner as that owner into an empty database,
// runs without an error and leaves a copy whose dictionary answers as the original's does
// (names, types, lengths, defaults, constraints, indexes, comments, source texts, rows).
// System-generated constraint names are compared as such, not by their numbers; defaults
// without the white space that followed them in the DDL (the script ends them where the
// catalog text's blanks and line breaks begin); NOT NULL through the columns' NULLABLE (a key
// column is written NOT NULL, which adds a check of its own); triggers as ALL_TRIGGERS shows
// them, the text they are written from.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/sql_text.h"
#include "core/catalog_queries/folder_queries.h"
#include "localdb/sample/sample_database.h"
#include "tests/ddl/script_fixture.h"

namespace ddlscript::test {
namespace {

using Rows = std::vector<std::string>;

// The owner's object list as the browser shows it.
std::vector<ScriptObject> objectsOf(COciSession& session, const std::string& owner) {
    std::vector<ScriptObject> objects;
    ruko::db::forEachRow(session, ruko::fillLiterals(catalog::kObjectListA.text, {owner}),
                         [&](COciCursor& c) {
                             objects.push_back({session.GetText(c, 0), session.GetText(c, 2)});
                         });
    return objects;
}

// What the browser and the script read of a schema, one list of rows per question.
std::vector<Rows> describe(COciSession& session, const std::string& owner) {
    const std::string o = ruko::sqlLiteral(owner);
    const char* generated = "DECODE(GENERATED, 'GENERATED NAME', 'SYS', CONSTRAINT_NAME)";
    std::vector<Rows> answers = {
        queryRows(session, ruko::fillLiterals(catalog::kObjectListA.text, {owner})),
        queryRows(
            session,
            "SELECT TABLE_NAME, COLUMN_ID, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, "
            "DATA_SCALE, NULLABLE, DATA_DEFAULT, CHAR_LENGTH, CHAR_USED FROM ALL_TAB_COLUMNS WHERE OWNER = " +
                o + " ORDER BY TABLE_NAME, COLUMN_ID",
            8),
        queryRows(session,
              "SELECT TABLE_NAME, TABLESPACE_NAME, PCT_FREE, PCT_USED, INITIAL_EXTENT, NEXT_EXTENT FROM "
              "ALL_TABLES WHERE OWNER = " +
                  o + " ORDER BY 1"),
        queryRows(session, "SELECT TABLE_NAME, TABLE_TYPE, COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = " + o +
                           " ORDER BY 1"),
        queryRows(session, "SELECT TABLE_NAME, COLUMN_NAME, COMMENTS FROM ALL_COL_COMMENTS WHERE OWNER = " + o +
                           " ORDER BY 1, 2"),
        queryRows(session,
              "SELECT TABLE_NAME, " + std::string(generated) +
                  " N, CONSTRAINT_TYPE, SEARCH_CONDITION, R_OWNER, DELETE_RULE, GENERATED FROM "
                  "ALL_CONSTRAINTS WHERE OWNER = " +
                  o +
                  " AND (CONSTRAINT_TYPE <> 'C' OR GENERATED <> 'GENERATED NAME' OR SEARCH_CONDITION NOT "
                  "LIKE '%IS NOT NULL') ORDER BY 1, 2, 3, 4"),
        queryRows(session,
              "SELECT C.TABLE_NAME, DECODE(K.GENERATED, 'GENERATED NAME', 'SYS', C.CONSTRAINT_NAME), "
              "K.CONSTRAINT_TYPE, C.POSITION, C.COLUMN_NAME FROM ALL_CONS_COLUMNS C, ALL_CONSTRAINTS K "
              "WHERE C.OWNER = " +
                  o +
                  " AND K.OWNER = C.OWNER AND K.CONSTRAINT_NAME = C.CONSTRAINT_NAME "
                  "AND K.CONSTRAINT_TYPE <> 'C' ORDER BY 1, 2, 3, 4"),
        queryRows(session,
              "SELECT INDEX_NAME, TABLE_NAME, UNIQUENESS, PCT_FREE, TABLESPACE_NAME FROM ALL_INDEXES "
              "WHERE OWNER = " +
                  o + " AND GENERATED = 'N' ORDER BY 1"),
        queryRows(session,
              "SELECT C.INDEX_NAME, C.COLUMN_POSITION, C.COLUMN_NAME, C.DESCEND FROM ALL_IND_COLUMNS C, "
              "ALL_INDEXES I WHERE C.INDEX_OWNER = " +
                  o +
                  " AND I.OWNER = C.INDEX_OWNER AND "
                  "I.INDEX_NAME = C.INDEX_NAME AND I.GENERATED = 'N' ORDER BY 1, 2"),
        queryRows(session, "SELECT VIEW_NAME, TEXT FROM ALL_VIEWS WHERE OWNER = " + o + " ORDER BY 1"),
        queryRows(session,
              "SELECT SEQUENCE_NAME, MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, "
              "CACHE_SIZE, LAST_NUMBER FROM ALL_SEQUENCES WHERE SEQUENCE_OWNER = " +
                  o + " ORDER BY 1"),
        queryRows(session,
              "SELECT SYNONYM_NAME, TABLE_OWNER, TABLE_NAME, DB_LINK FROM ALL_SYNONYMS WHERE OWNER = " + o +
                  " ORDER BY 1"),
        queryRows(session, "SELECT NAME, TYPE, LINE, TEXT FROM ALL_SOURCE WHERE OWNER = " + o +
                           " AND TYPE <> 'TRIGGER' ORDER BY 1, 2, 3"),
        queryRows(session,
              "SELECT TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT, TABLE_NAME, WHEN_CLAUSE, "
              "TRIGGER_BODY FROM ALL_TRIGGERS WHERE OWNER = " +
                  o + " ORDER BY 1"),
    };
    for (const ScriptObject& object : objectsOf(session, owner))
        if (object.type == "TABLE")
            answers.push_back(queryRows(session, "SELECT * FROM " + ruko::sqlIdentifier(owner) + "." +
                                                 ruko::sqlIdentifier(object.name) + " ORDER BY 1"));
    return answers;
}

class RoundTripTest : public ScriptFixture {
  protected:
    // The script of every object of `owner` in `from`, replayed as `owner` into a fresh
    // database where `setup` (run as SYSTEM) made the users; the copy's session.
    void replay(COciSession& from, const std::string& owner, const std::string& password,
                const std::string& setup, COciSession& copy) {
        ScriptOptions options;
        options.dropStatements = false;
        options.dropDependent = false;
        options.insertData = true;
        std::ostringstream text;
        ScriptOutput out(text, true);
        ScriptContext context(from, out, owner, objectsOf(from, owner), options);
        ScriptWriter(context).write(fixedTime());
        ASSERT_EQ(runScriptOn(copyFolder_.file(), "SYSTEM", "manager", setup), "");
        ASSERT_EQ(runScriptOn(copyFolder_.file(), owner, password, text.str()), "") << text.str();
        const std::string service = copyFolder_.service();
        ASSERT_EQ(copy.Logon("SYSTEM", "manager", service.c_str()), 0) << copy.GetErrorText();
    }

    ruko::test::TempFolder copyFolder_{"ruko-ddl-copy"};
};

TEST_F(RoundTripTest, TheFixtureSchemaComesBackTheSame) {
    COciSession copy;
    replay(session_, "APP", "app", "CREATE USER APP IDENTIFIED BY app;\nGRANT DBA TO APP;\n", copy);
    if (HasFatalFailure()) return;
    EXPECT_EQ(describe(copy, "APP"), describe(session_, "APP"));
}

// A session with a decimal comma writes its numbers into the script as SQL writes them.
TEST_F(RoundTripTest, NumbersWrittenUnderADecimalCommaComeBackTheSame) {
    const std::vector<Rows> before = describe(session_, "APP");
    ASSERT_EQ(session_.Execute("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ',.'"), 0) << session_.GetErrorText();
    COciSession copy;
    replay(session_, "APP", "app", "CREATE USER APP IDENTIFIED BY app;\nGRANT DBA TO APP;\n", copy);
    if (HasFatalFailure()) return;
    EXPECT_EQ(describe(copy, "APP"), before);
}

// The script with drops and dependent keys, run again over the original, leaves it as it was:
// every foreign key that points at the tables, other owners' included, comes back.
TEST_F(RoundTripTest, TheFullScriptRecreatesTheSchemaInPlace) {
    const std::vector<Rows> before = describe(session_, "APP");
    const std::vector<Rows> other = describe(session_, "OTHER");
    ScriptOptions options;
    options.insertData = true;
    std::ostringstream text;
    ScriptOutput out(text, true);
    ScriptContext context(session_, out, "APP", objectsOf(session_, "APP"), options);
    ScriptWriter(context).write(fixedTime());
    session_.Logoff();
    // Dropping APP.DEPT takes OTHER's REFERENCES on it with it, as on Oracle, so the keys of
    // OTHER that the script adds again fail until the owner of APP gives the right back; then
    // those same statements of the script bring them back as they were.
    const std::string script = text.str();
    std::istringstream errors(runScriptOn(folder_.file(), "APP", "app", script));
    std::vector<std::string> lines;
    {
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::string again = "GRANT REFERENCES ON APP.DEPT TO OTHER;\n";
    int failed = 0;
    for (std::string error; std::getline(errors, error);) {
        ++failed;
        int at = 0;
        ASSERT_EQ(std::sscanf(error.c_str(), "line %d: ORA-00942", &at), 1) << error;
        ASSERT_TRUE(at >= 1 && at <= static_cast<int>(lines.size())) << error;
        // The statement that failed, from its first line to the one that ends it.
        std::string statement;
        for (std::size_t k = static_cast<std::size_t>(at - 1); k < lines.size(); ++k) {
            statement += lines[k] + "\n";
            if (lines[k].find(';') != std::string::npos) break;
        }
        EXPECT_NE(statement.find("\"OTHER\""), std::string::npos) << statement;
        again += statement;
    }
    EXPECT_EQ(failed, 2);
    ASSERT_EQ(runScriptOn(folder_.file(), "APP", "app", again), "") << again;
    const std::string service = folder_.service();
    ASSERT_EQ(session_.Logon("SYSTEM", "manager", service.c_str()), 0);
    EXPECT_EQ(describe(session_, "APP"), before);
    EXPECT_EQ(describe(session_, "OTHER"), other);
}

TEST(SampleRoundTripTest, TheSampleSchemasComeBackTheSame) {
    ruko::test::TempFolder folder("ruko-ddl-sample");
    ASSERT_TRUE(folder.ok());
    localdb::OraError err;
    ASSERT_TRUE(localdb::buildSampleDatabase(folder.file(), err)) << err.text();
    COciSession original;
    const std::string service = folder.service();
    ASSERT_EQ(original.Logon("SYSTEM", "manager", service.c_str()), 0) << original.GetErrorText();
    // HR's synonym and view read SCOTT's tables: SCOTT is replayed first.
    ruko::test::TempFolder copyFolder("ruko-ddl-sample-copy");
    ASSERT_EQ(runScriptOn(copyFolder.file(), "SYSTEM", "manager",
                          "CREATE USER SCOTT IDENTIFIED BY tiger;\nCREATE USER HR IDENTIFIED BY hr;\n"
                          "GRANT DBA TO SCOTT;\nGRANT DBA TO HR;\n"),
              "");
    for (const auto& [owner, password] : {std::pair{"SCOTT", "tiger"}, std::pair{"HR", "hr"}}) {
        // The script holds no grants: HR's view and key on SCOTT.DEPT need the sample's grant.
        if (std::string(owner) == "HR") {
            ASSERT_EQ(runScriptOn(copyFolder.file(), "SCOTT", "tiger", "GRANT SELECT, REFERENCES ON SCOTT.DEPT TO HR;\n"),
                      "");
        }
        ScriptOptions options;
        options.dropStatements = false;
        options.dropDependent = false;
        options.insertData = true;
        std::ostringstream text;
        ScriptOutput out(text, true);
        ScriptContext context(original, out, owner, objectsOf(original, owner), options);
        ScriptWriter(context).write(fixedTime());
        ASSERT_EQ(runScriptOn(copyFolder.file(), owner, password, text.str()), "") << text.str();
    }
    COciSession copy;
    const std::string copyService = copyFolder.service();
    ASSERT_EQ(copy.Logon("SYSTEM", "manager", copyService.c_str()), 0) << copy.GetErrorText();
    for (const char* owner : {"SCOTT", "HR"})
        EXPECT_EQ(describe(copy, owner), describe(original, owner)) << owner;
}

}  // namespace
}  // namespace ddlscript::test
