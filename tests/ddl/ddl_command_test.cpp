// rukosql's DDL command: its words read as the CREATE dialog's options, its names as the
// owner's objects (all their types, in the order given), and its script written to the file.
#include "ddl/ddl_command.h"

#include <gtest/gtest.h>

#include "tests/ddl/script_fixture.h"

namespace ddlscript::test {
namespace {

TEST(DdlCommandParse, WordsNamesAndFile) {
    std::string error;
    std::optional<DdlCommand> c = parseDdlCommand("DDL emp, \"Mixed Case\" TO 'out.sql'", "APP", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->owner, "APP");
    EXPECT_EQ(c->names, (std::vector<std::string>{"EMP", "Mixed Case"}));
    EXPECT_EQ(c->file, "out.sql");
    const ScriptOptions defaults;
    EXPECT_TRUE(c->options.dropStatements == defaults.dropStatements &&
                c->options.storage == defaults.storage && c->options.ownerPrefix == defaults.ownerPrefix &&
                c->options.dropDependent == defaults.dropDependent && !c->options.insertData &&
                !c->options.insertOnly && !c->options.commitEvery100);

    c = parseDdlCommand("ddl app.dept to 'it''s.sql' data commit100 owner;", "SYSTEM", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->owner, "APP");
    EXPECT_EQ(c->file, "it's.sql");
    EXPECT_TRUE(c->options.insertData && c->options.commitEvery100 && c->options.ownerPrefix);
    EXPECT_FALSE(c->options.dropStatements || c->options.dropDependent || c->options.storage ||
                 c->options.insertOnly);

    c = parseDdlCommand("DDL DEPT TO 'x.sql' DATAONLY DATA DROP DEPENDENT STORAGE", "APP", error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->options.insertOnly && c->options.insertData && c->options.dropStatements &&
                c->options.dropDependent && c->options.storage);
    EXPECT_FALSE(c->options.ownerPrefix || c->options.commitEvery100);
}

TEST(DdlCommandParse, BadCommandsSayWhatIsWrong) {
    for (const char* text : {"DDL", "DDL TO 'x'", "DDL EMP 'x'", "DDL EMP TO x", "DDL EMP TO ''",
                             "DDL EMP TO 'x' BOGUS", "DDL A.EMP, B.DEPT TO 'x'", "DDL EMP TO 'x"}) {
        std::string error;
        EXPECT_FALSE(parseDdlCommand(text, "APP", error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    EXPECT_TRUE(isDdlCommand("  ddl emp to 'x'"));
    EXPECT_FALSE(isDdlCommand("DDLX emp"));
}

TEST_F(ScriptFixture, DdlCommandTakesEveryTypeOfANameInTheOrderGiven) {
    std::string error;
    std::optional<DdlCommand> c = parseDdlCommand("DDL APP.EMP_API, DEPT TO 'x'", "APP", error);
    ASSERT_TRUE(c) << error;
    std::optional<std::vector<ScriptObject>> objects = resolveObjects(session_, *c, error);
    ASSERT_TRUE(objects) << error;
    std::vector<std::string> seen;
    for (const ScriptObject& o : *objects) seen.push_back(o.name + " " + o.type);
    EXPECT_EQ(seen, (std::vector<std::string>{"EMP_API PACKAGE", "EMP_API PACKAGE BODY", "DEPT TABLE"}));

    c = parseDdlCommand("DDL NOPE TO 'x'", "APP", error);
    ASSERT_TRUE(c);
    EXPECT_FALSE(resolveObjects(session_, *c, error));
    EXPECT_EQ(error, "DDL: object APP.NOPE does not exist");
}

TEST_F(ScriptFixture, DdlCommandWritesTheDialogsScriptWithCrLf) {
    const std::string path = folder_.file("dept.sql");
    std::string error;
    std::optional<DdlCommand> c =
        parseDdlCommand("DDL APP.DEPT TO '" + path + "' DATA OWNER", "SYSTEM", error);
    ASSERT_TRUE(c) << error;
    ASSERT_TRUE(runDdlCommand(session_, *c, fixedTime(), error)) << error;
    std::string expected = script("APP", {{"DEPT", "TABLE"}}, c->options);
    std::string crlf;
    for (char ch : expected) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(readFile(path), crlf);

    c = parseDdlCommand("DDL APP.DEPT TO '" + folder_.file("no/such/dir.sql") + "'", "SYSTEM", error);
    ASSERT_TRUE(c);
    EXPECT_FALSE(runDdlCommand(session_, *c, fixedTime(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace ddlscript::test
