// A second process for the multi-process session tests. It logs on to a database and acts
// on its standard input and output, so that the test can hold it at any point or kill it:
//   session_helper DATABASE lock OBJECT_ID RID
//       locks one row, prints "locked" (or the error), then waits for end of input and logs off
//   session_helper DATABASE write
//       starts a transaction that adds a row to table probe, prints "written", waits for a
//       line, commits, prints "committed", then waits for end of input
//   session_helper DATABASE crash COMMITTED
//       adds COMMITTED rows to table probe, each in a transaction of its own, then starts one
//       more transaction adding rows, prints "ready" and waits to be killed
//   session_helper DATABASE sql
//       runs each line of its input as one SQL statement and answers with one line: "ok",
//       the error text, or a query's rows separated by "|" (fields by ",")
// The table probe is a plain SQLite table on the session's connection: those modes are about
// transactions and locks, not about SQL.
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "localdb/engine.h"
#include "localdb/execution/session_context.h"
#include "localdb/execution/transaction.h"

namespace {

using namespace localdb;

bool insertRow(Session& s, int value, OraError& err) {
    if (!beginWrite(s.context(), err)) return false;
    std::string sql =
        "CREATE TABLE IF NOT EXISTS probe(x); INSERT INTO probe VALUES (" + std::to_string(value) + ")";
    if (sqlite3_exec(s.context().db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        err = oraError(600, sqlite3_errmsg(s.context().db));
        return false;
    }
    return true;
}

void waitForEnd() {
    for (std::string line; std::getline(std::cin, line);) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    OraError err;
    std::unique_ptr<Session> s = Session::logon(argv[1], "scott", "tiger", err);
    if (!s) {
        std::cout << err.text() << std::endl;
        return 1;
    }
    std::string mode = argv[2];
    if (mode == "lock" && argc == 5) {
        std::int64_t rid = std::atoll(argv[4]);
        bool ok = s->context().locks->lock(std::atoll(argv[3]), &rid, 1, err);
        std::cout << (ok ? std::string("locked") : err.text()) << std::endl;
        waitForEnd();
        return ok ? 0 : 1;
    }
    if (mode == "write") {
        if (!insertRow(*s, 1, err)) {
            std::cout << err.text() << std::endl;
            return 1;
        }
        std::cout << "written" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        if (!s->commit(err)) {
            std::cout << err.text() << std::endl;
            return 1;
        }
        std::cout << "committed" << std::endl;
        waitForEnd();
        return 0;
    }
    if (mode == "crash" && argc == 4) {
        int committed = std::atoi(argv[3]);
        for (int i = 1; i <= committed; ++i) {
            if (!insertRow(*s, i, err) || !s->commit(err)) {
                std::cout << err.text() << std::endl;
                return 1;
            }
        }
        for (int i = 1; i <= 50; ++i) {
            if (!insertRow(*s, committed + i, err)) {
                std::cout << err.text() << std::endl;
                return 1;
            }
        }
        std::cout << "ready" << std::endl;
        waitForEnd();
        return 0;
    }
    if (mode == "sql") {
        for (std::string line; std::getline(std::cin, line);) {
            err = {};
            std::unique_ptr<Statement> stmt = s->prepare(line, err);
            if (!stmt || !stmt->execute(err)) {
                std::cout << err.text() << std::endl;
                continue;
            }
            std::string answer = "ok";
            if (stmt->kind() == StatementKind::Query) {
                answer.clear();
                int columns = static_cast<int>(stmt->columns().size());
                for (int row = 0; stmt->fetch(err); ++row) {
                    if (row) answer += '|';
                    for (int c = 0; c < columns; ++c) answer += (c ? "," : "") + std::string(stmt->text(c));
                }
                if (err) answer = err.text();
            }
            std::cout << answer << std::endl;
        }
        return 0;
    }
    return 2;
}
