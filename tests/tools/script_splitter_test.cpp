// Splitting scripts as SQL*Plus reads them: terminators, PL/SQL units, quotes, comments and
// the SQL*Plus commands between statements.
#include "localdb/script/script_splitter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace localdb {
namespace {

using Kind = ScriptItem::Kind;

struct Expected {
    Kind kind;
    std::string text;
    int line;
};

void expectItems(std::string_view script, const std::vector<Expected>& expected) {
    std::vector<ScriptItem> items = splitScript(script);
    ASSERT_EQ(items.size(), expected.size()) << script;
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, expected[i].kind) << "item " << i << " of\n" << script;
        EXPECT_EQ(items[i].text, expected[i].text) << "item " << i << " of\n" << script;
        EXPECT_EQ(items[i].line, expected[i].line) << "item " << i << " of\n" << script;
    }
}

TEST(ScriptSplitter, StatementsEndWithASemicolonAtLineEndOrASlashLine) {
    expectItems(
        "select 1 from dual;\n"
        "select 2\n  from dual\n/\n"
        "insert into t values (1);  -- first row\n"
        "select ';' from dual ;   \n",
        {{Kind::Sql, "select 1 from dual", 1},
         {Kind::Sql, "select 2\n  from dual", 2},
         {Kind::Sql, "insert into t values (1)", 5},
         {Kind::Sql, "select ';' from dual", 6}});
}

TEST(ScriptSplitter, SemicolonsInsideQuotesCommentsOrLinesDoNotEnd) {
    expectItems(
        "insert into t values ('a;\nb;');\n"
        "select \"x;\" from t; select 2 from dual\n;\n"
        "select 1 -- not the end;\nfrom dual;\n"
        "select /* ; \n ; */ 3 from dual;\n"
        "select q'[it's;]' from dual;\n",
        {{Kind::Sql, "insert into t values ('a;\nb;')", 1},
         {Kind::Sql, "select \"x;\" from t; select 2 from dual", 3},
         {Kind::Sql, "select 1 -- not the end;\nfrom dual", 5},
         {Kind::Sql, "select /* ; \n ; */ 3 from dual", 7},
         {Kind::Sql, "select q'[it's;]' from dual", 9}});
}

TEST(ScriptSplitter, PlsqlUnitsEndOnlyWithASlashLine) {
    expectItems(
        "CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;\n/\n"
        "create package body pk as\n  x number;\nend pk;\n  /  \n"
        "create\n  or replace trigger tr before insert on t\nbegin null; end;\n/\n"
        "begin\n  null;\nend;\n/\n"
        "create table t (x number);\n",
        {{Kind::Sql, "CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;", 1},
         {Kind::Sql, "create package body pk as\n  x number;\nend pk;", 6},
         {Kind::Sql, "create\n  or replace trigger tr before insert on t\nbegin null; end;", 10},
         {Kind::Sql, "begin\n  null;\nend;", 14},
         {Kind::Sql, "create table t (x number)", 18}});
}

TEST(ScriptSplitter, CommandsAndCommentsBetweenStatements) {
    expectItems(
        "-- a comment\n"
        "REM another\n"
        "SET DEFINE OFF\n"
        "set echo on\n"
        "PROMPT Creating  tables...\n"
        "/* block\n   comment; */\n"
        "/* inline */ select 1 from dual;\n"
        "/\n"
        "\n"
        "commit\n"
        "ROLLBACK WORK;\n"
        "prompt\n"
        "exit\n"
        "select 'never' from dual;\n",
        {{Kind::Command, "REM another", 2},
         {Kind::Command, "SET DEFINE OFF", 3},
         {Kind::Command, "set echo on", 4},
         {Kind::Prompt, "Creating  tables...", 5},
         {Kind::Sql, "select 1 from dual", 8},
         {Kind::Sql, "commit", 11},
         {Kind::Sql, "ROLLBACK WORK", 12},
         {Kind::Prompt, "", 13},
         {Kind::Exit, "exit", 14}});
}

TEST(ScriptSplitter, EdgesOfTheScript) {
    // A last statement without terminator still runs; CR LF line ends are read as LF; blank
    // lines stay inside a statement; words that merely begin like commands are SQL.
    expectItems("select 1\r\nfrom dual;\r\nselect 2\n\nfrom dual",
                {{Kind::Sql, "select 1\nfrom dual", 1}, {Kind::Sql, "select 2\n\nfrom dual", 3}});
    expectItems("", {});
    expectItems("\n\n   \n-- only comments\n", {});
    expectItems("settings_table_x;\nremove;\n",
                {{Kind::Sql, "settings_table_x", 1}, {Kind::Sql, "remove", 2}});
    expectItems("select 'unterminated;\n", {{Kind::Sql, "select 'unterminated;", 1}});
    expectItems("commit work now;\n", {{Kind::Sql, "commit work now", 1}});
    // Blanks at the end of a line inside a quoted text are part of the value.
    expectItems("  insert into t values ('a  \nb');\n", {{Kind::Sql, "insert into t values ('a  \nb')", 1}});
}

// What a generated CREATE script holds: its banner and headings, the SET DEFINE lines (one
// written with a leading blank before its comment), stored code after a bare CREATE OR
// REPLACE line, a trigger's description over several lines, and rukosql's DDL command.
TEST(ScriptSplitter, GeneratedScriptsAndTheDdlCommand) {
    expectItems(
        "--\r\n-- SQL file for ORACLE\r\n--\r\n"
        " -- 置換しないように設定\r\n"
        "SET DEFINE OFF\r\n"
        "CREATE OR REPLACE\r\nPACKAGE BODY APP.P AS\r\n  X NUMBER;\r\nEND P;\r\n/\r\n"
        "CREATE OR REPLACE TRIGGER APP.T\r\nBEFORE INSERT ON APP.E\r\nFOR EACH ROW\r\n WHEN ( NEW.A > 1 )\r\n"
        "BEGIN\r\n  NULL;\r\nEND;\r\n/\r\n"
        "DDL emp, dept TO 'x.sql' DATA\r\n"
        "SET DEFINE ON\r\n",
        {{Kind::Command, "SET DEFINE OFF", 5},
         {Kind::Sql, "CREATE OR REPLACE\nPACKAGE BODY APP.P AS\n  X NUMBER;\nEND P;", 6},
         {Kind::Sql,
          "CREATE OR REPLACE TRIGGER APP.T\nBEFORE INSERT ON APP.E\nFOR EACH ROW\n WHEN ( NEW.A > 1 )\nBEGIN\n  "
          "NULL;\nEND;",
          11},
         {Kind::Command, "DDL emp, dept TO 'x.sql' DATA", 19},
         {Kind::Command, "SET DEFINE ON", 20}});
}

// A byte-order mark before the first line is skipped; a lone CR ends a line as LF and CR LF do.
TEST(ScriptSplitter, ByteOrderMarkAndCarriageReturnLineEnds) {
    expectItems("\xEF\xBB\xBFPROMPT hi\rselect 1\rfrom dual;\r\rselect 2 from dual;\r\nexit\r",
                {{Kind::Prompt, "hi", 1},
                 {Kind::Sql, "select 1\nfrom dual", 2},
                 {Kind::Sql, "select 2 from dual", 5},
                 {Kind::Exit, "exit", 6}});
    expectItems("select '\xEF\xBB\xBF' from dual;\n", {{Kind::Sql, "select '\xEF\xBB\xBF' from dual", 1}});
}

// Fed line by line, a statement is handed over by the line that completes it, and the lines
// of the open statement are counted for the continuation prompt.
TEST(ScriptSplitter, FedOneLineAtATime) {
    ScriptSplitter splitter;
    std::vector<ScriptItem> items;
    splitter.feedLine("select 1", items);
    EXPECT_EQ(splitter.openLines(), 1);
    splitter.feedLine("from dual;", items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "select 1\nfrom dual");
    EXPECT_EQ(splitter.openLines(), 0);
    splitter.feedLine("begin", items);
    splitter.feedLine("  null;", items);
    splitter.feedLine("end;", items);
    EXPECT_EQ(splitter.openLines(), 3);
    EXPECT_EQ(items.size(), 1u);
    splitter.feedLine("/", items);
    ASSERT_EQ(items.size(), 2u);
    splitter.feedLine("select 2 from dual", items);
    splitter.finish(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].line, 7);
    EXPECT_TRUE(splitter.ended());
}

// Lines from a stream: each is handed over once its end is read, a CR not waiting for a LF.
TEST(ScriptLineReader, LineEnds) {
    std::istringstream in("a\r\nb\rc\n\nd");
    ScriptLineReader reader(in);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "d"}));
}

}  // namespace
}  // namespace localdb
