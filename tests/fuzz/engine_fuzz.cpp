// libFuzzer target of the whole engine: each input is one SQL statement, prepared, run and
// fetched by a session on a small fixture database, then rolled back.
//
// The database is built once per process in a temporary folder: tables with every column type,
// constraints of each kind, an index, a view, a sequence and synonyms, and a few rows. Every
// input is prepared (parser, binder, translation, DDL parsing), but only queries and DML are
// run: DDL, ALTER SESSION/SYSTEM, ANALYZE and COMMIT would change the fixture or the session
// for every later input, and a rollback cannot undo them. After each input the session must be
// back outside any transaction, so no input can leave anything behind for the next one.
//
// Failures libFuzzer reports: crashes, sanitizer findings, leaks, hangs (-timeout), a failure
// reported without an ORA- error, a DATE value without a valid 7-byte form, and work left
// open after the rollback. SQLite's own work per input is bounded by a progress handler, so
// that a legitimately huge query (a cross join of dictionary views) ends with an error instead
// of passing for a hang; a hang that remains is the engine's own.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/engine.h"
#include "localdb/execution/session_context.h"
#include "localdb/types/ora_date.h"
#include "tests/support/temp_folder.h"

namespace {

using localdb::OraError;
using localdb::Session;
using localdb::Statement;
using localdb::StatementKind;

// SQLite virtual machine steps allowed per input, in units of kProgressStep.
constexpr int kProgressStep = 1000;
constexpr int kProgressBudget = 20000;
// Rows fetched per query at most: enough to reach every row of the fixture and the
// dictionary, few enough that a cross join does not pass for a hang.
constexpr int kMaxRows = 5000;

const char* const kFixture[] = {
    "create table dept (deptno number(2) constraint pk_dept primary key, "
    "dname varchar2(14) not null constraint uk_dept_dname unique, loc char(13) default 'TOKYO')",
    "create table emp (empno number(4) primary key, ename varchar2(10) not null, job varchar2(9), "
    "mgr number(4) constraint fk_emp_mgr references emp, hiredate date default sysdate, "
    "sal number(7,2) constraint ck_emp_sal check (sal > 0), comm float, "
    "deptno number(2) references dept on delete cascade, note long) "
    "pctfree 10 initrans 2 storage (initial 64k next 64k minextents 1 pctincrease 0)",
    "create table kinds (id integer, n number, n5 number(5), f10 float(10), c1 char(1), "
    "v varchar2(4000), r raw(16), d date, lr long raw, constraint pk_kinds primary key (id), "
    "constraint uk_kinds unique (n5, c1), constraint ck_kinds check (c1 in ('Y', 'N')))",
    "create unique index emp_ename_ix on emp (ename, job) pctfree 5",
    "create index kinds_d_ix on kinds (d)",
    "create view emp_v as select e.empno, e.ename, d.dname, e.sal * 12 annual "
    "from emp e, dept d where e.deptno = d.deptno(+)",
    "create sequence emp_seq start with 8000 increment by 1 maxvalue 9999 cycle nocache",
    "create synonym staff for emp",
    "create public synonym pdept for dept",
    "comment on table emp is 'Employees'",
    "comment on column emp.sal is 'Monthly salary'",
    "insert into dept values (10, 'ACCOUNTING', 'NEW YORK')",
    "insert into dept values (20, 'RESEARCH', 'DALLAS')",
    "insert into dept (deptno, dname) values (30, 'SALES')",
    "insert into dept values (40, 'OPERATIONS', null)",
    "insert into emp values (7839, 'KING', 'PRESIDENT', null, to_date('1981-11-17', 'YYYY-MM-DD'), "
    "5000, null, 10, 'The boss')",
    "insert into emp values (7566, 'JONES', 'MANAGER', 7839, to_date('02-04-1981', 'DD-MM-YYYY'), "
    "2975, null, 20, null)",
    "insert into emp values (7698, 'BLAKE', 'MANAGER', 7839, date '1981-05-01', 2850, null, 30, null)",
    "insert into emp values (7499, 'ALLEN', 'SALESMAN', 7698, date '1981-02-20', 1600, 300, 30, null)",
    "insert into emp values (7369, 'SMITH', 'CLERK', 7566, date '1980-12-17', 800.5, null, 20, null)",
    "insert into emp (empno, ename, deptno) values (emp_seq.nextval, 'NOBODY', null)",
    "insert into kinds values (1, 3.14159, 12345, 1.5, 'Y', 'text', 'DEADBEEF', "
    "to_date('2000-02-29 23:59:59', 'YYYY-MM-DD HH24:MI:SS'), '00FF')",
    "insert into kinds values (2, -1e20, -99999, 0.001, 'N', '漢字とカナ', null, date '0001-01-01', null)",
    "insert into kinds (id) values (3)",
    "commit",
};

// The session goes before its folder: members end in reverse order.
struct Fixture {
    ruko::test::TempFolder folder{"ruko_engine_fuzz"};
    std::unique_ptr<Session> session;
};

Fixture* fixture = nullptr;
int progressCalls = 0;

void require(bool condition) {
    if (!condition) std::abort();
}

void removeFixture() {
    delete fixture;
    fixture = nullptr;
}

int onProgress(void*) { return ++progressCalls > kProgressBudget ? 1 : 0; }

void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "engine_fuzz fixture: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

Session& session() {
    if (fixture) return *fixture->session;
    fixture = new Fixture;
    if (!fixture->folder.ok()) fail("mkdtemp", "ruko_engine_fuzz");
    std::atexit(removeFixture);
    OraError err;
    fixture->session = Session::logon(fixture->folder.file("fuzz.db"), "scott", "tiger", err);
    if (!fixture->session) fail("logon", err.message);
    for (const char* sql : kFixture)
        if (!fixture->session->execute(sql, err)) fail(sql, err.message);
    sqlite3_progress_handler(fixture->session->context().db, kProgressStep, onProgress, nullptr);
    return *fixture->session;
}

void checkFailure(const OraError& err) { require(err.code != 0); }

// A DATE value must have a valid 7-byte form.
void checkValue(const localdb::ColumnDesc& desc, const Statement& stmt, int column) {
    if (desc.type != localdb::kOraDate) return;
    unsigned char date7[7];
    localdb::DateTime d;
    require(stmt.date7(column, date7) && localdb::fromDate7(date7, d));
}

// Runs a query or DML statement and reads every value of every row fetched.
void run(Statement& stmt) {
    for (int pos = 1; pos <= stmt.bindCount(); ++pos) {
        OraError err;
        if (!stmt.bindText(pos, pos % 2 ? "1" : "20-01-01", err)) checkFailure(err);
    }
    OraError err;
    if (!stmt.execute(err)) return checkFailure(err);
    if (stmt.kind() != StatementKind::Query) return;
    const std::vector<localdb::ColumnDesc>& columns = stmt.columns();
    for (int row = 0; row < kMaxRows; ++row) {
        if (!stmt.fetch(err)) {
            if (err.code != 0) checkFailure(err);
            return;
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int column = static_cast<int>(c);
            if (stmt.isNull(column)) continue;
            std::string_view text = stmt.text(column);
            require(text.size() < (1u << 30));
            checkValue(columns[c], stmt, column);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Session& s = session();
    std::string_view sql(reinterpret_cast<const char*>(data), size);
    progressCalls = 0;
    {
        OraError err;
        std::unique_ptr<Statement> stmt = s.prepare(sql, err);
        if (!stmt)
            checkFailure(err);
        else if (stmt->kind() == StatementKind::Query || stmt->kind() == StatementKind::Dml)
            run(*stmt);
    }
    progressCalls = -(1 << 30);  // the rollback itself is never interrupted
    OraError err;
    require(s.rollback(err));
    require(!s.context().inTransaction);
    require(sqlite3_get_autocommit(s.context().db) != 0);
    return 0;
}
