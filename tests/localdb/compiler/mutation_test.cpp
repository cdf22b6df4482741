// Robustness of the binder and translator: statements of the script tests, each with one of
// its tokens left out or doubled, are prepared through the session. Any outcome is fine except a crash
// (the suite also runs under AddressSanitizer) and ORA-00600: that would mean the translation
// wrote SQLite text that SQLite refuses, i.e. a statement the parser accepted was bound or
// translated wrongly.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "localdb/engine.h"
#include "localdb/parser/lexer.h"
#include "localdb/parser/statement_tokens.h"
#include "tests/support/temp_folder.h"

namespace localdb {
namespace {

// The statements of a script test file (records whose first line is "statement ..." or
// "query ..."), up to their "----" line or blank line.
std::vector<std::string> scriptStatements(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    std::string line, current;
    bool inStatement = false;
    while (std::getline(in, line)) {
        if (!inStatement) {
            if (line.rfind("statement", 0) == 0 || line.rfind("query", 0) == 0) inStatement = true;
            continue;
        }
        if (line.empty() || line == "----") {
            if (!current.empty()) out.push_back(current);
            current.clear();
            inStatement = false;
            continue;
        }
        current += (current.empty() ? "" : " ") + line;
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

TEST(MutationTest, StatementsWithATokenLeftOutOrDoubledNeverCrashOrYieldBadSqlite) {
    const char* source = getenv("RUKO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const ruko::test::TempFolder folder("ruko-compilermut");
    ASSERT_TRUE(folder.ok());
    {
        OraError err;
        auto session = Session::logon(folder.file("db"), "SCOTT", "tiger", err);
        ASSERT_TRUE(session) << err.text();
        for (const char* ddl :
             {"CREATE TABLE dept (deptno NUMBER(2) PRIMARY KEY, dname VARCHAR2(14), loc VARCHAR2(13))",
              "CREATE TABLE emp (empno NUMBER(4), ename VARCHAR2(10), job CHAR(9), sal NUMBER(7,2), "
              "comm NUMBER, hiredate DATE, deptno NUMBER(2))",
              "CREATE TABLE t (id NUMBER, name VARCHAR2(10), n NUMBER, grp NUMBER, d DATE)",
              "CREATE VIEW emp_dept AS SELECT e.ename, d.dname FROM emp e, dept d WHERE e.deptno = d.deptno",
              "CREATE SEQUENCE s"})
            ASSERT_TRUE(session->execute(ddl, err)) << ddl << ": " << err.text();
        std::vector<std::string> statements;
        for (const char* file : {"select_basics", "select_joins", "select_outer_join", "select_subqueries",
                                 "select_grouping", "select_order", "select_setops", "select_rownum_rowid",
                                 "select_catalog", "dml_insert", "dml_update_delete"}) {
            auto part = scriptStatements(std::string(source) + "/tests/localdb/scripts/" + file + ".test");
            statements.insert(statements.end(), part.begin(), part.end());
        }
        ASSERT_GT(statements.size(), 100u);
        int prepared = 0, executed = 0;
        for (const std::string& sql : statements) {
            std::vector<std::string> words = leadingKeywords(sql, 1);
            if (words.empty() || (words[0] != "SELECT" && words[0] != "INSERT" && words[0] != "UPDATE" &&
                                  words[0] != "DELETE" && words[0] != "WITH"))
                continue;
            std::vector<Token> tokens;
            if (!tokenize(sql, tokens, err)) continue;
            // Each token left out, then each token written twice.
            for (std::size_t m = 0; m + 2 < 2 * tokens.size(); ++m) {
                std::size_t at = m % (tokens.size() - 1);
                const Token& t = tokens[at];
                std::string mutated = m < tokens.size() - 1
                                          ? sql.substr(0, static_cast<std::size_t>(t.offset)) + " " +
                                                sql.substr(static_cast<std::size_t>(t.end()))
                                          : sql.substr(0, static_cast<std::size_t>(t.end())) + " " +
                                                std::string(t.text) + " " +
                                                sql.substr(static_cast<std::size_t>(t.end()));
                OraError e;
                auto stmt = session->prepare(mutated, e);
                ++prepared;
                EXPECT_NE(e.code, 600) << mutated << "\n" << e.text();
                // DML is prepared only: running it could change rows other mutations read.
                if (stmt && stmt->kind() == StatementKind::Query) {
                    ++executed;
                    OraError run;
                    if (stmt->execute(run))
                        while (stmt->fetch(run)) {
                        }
                    EXPECT_NE(run.code, 600) << mutated << "\n" << run.text();
                }
            }
        }
        EXPECT_GT(prepared, 4000);
        EXPECT_GT(executed, 500);
    }
}

}  // namespace
}  // namespace localdb
