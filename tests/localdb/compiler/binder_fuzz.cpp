// libFuzzer target of the binder and translator: every input is prepared as a statement
// against a small schema, and queries are run for a few rows. The engine must answer every
// input with a result or an Oracle error; crashes, leaks and undefined behaviour are the
// findings (the target is built with AddressSanitizer).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "localdb/engine.h"

namespace {

localdb::Session* fixture() {
    static std::unique_ptr<localdb::Session> session = [] {
        char dirTemplate[] = "/tmp/binderfuzzXXXXXX";
        if (!mkdtemp(dirTemplate)) abort();
        localdb::OraError err;
        auto s = localdb::Session::logon(std::string(dirTemplate) + "/db", "SCOTT", "tiger", err);
        if (!s) abort();
        for (const char* ddl : {"CREATE TABLE dept (deptno NUMBER(2) PRIMARY KEY, dname VARCHAR2(14))",
                                "CREATE TABLE emp (empno NUMBER(4), ename VARCHAR2(10), job CHAR(9), sal NUMBER(7,2), "
                                "hiredate DATE, deptno NUMBER(2) REFERENCES dept)",
                                "CREATE VIEW v AS SELECT e.ename, d.dname FROM emp e, dept d WHERE e.deptno = d.deptno",
                                "CREATE SEQUENCE s", "INSERT INTO dept VALUES (10, 'A')",
                                "INSERT INTO emp VALUES (1, 'KING', 'BOSS', 100, SYSDATE, 10)", "COMMIT"})
            if (!s->execute(ddl, err)) abort();
        return s;
    }();
    return session.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    localdb::Session* session = fixture();
    std::string_view sql(reinterpret_cast<const char*>(data), size);
    localdb::OraError err;
    auto stmt = session->prepare(sql, err);
    if (stmt && stmt->kind() == localdb::StatementKind::Query && stmt->execute(err)) {
        for (int row = 0; row < 16 && stmt->fetch(err); ++row)
            for (std::size_t c = 0; c < stmt->columns().size(); ++c) (void)stmt->text(static_cast<int>(c));
    }
    // DML is prepared only, so that the schema stays as the fixture made it.
    return 0;
}
