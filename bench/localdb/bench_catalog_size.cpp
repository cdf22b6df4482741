// What the size of the catalog costs the statements that do not use it, over 500 and 5,000
// tables of two shapes: "keyed", a system-named primary key; and "enforced", a primary key, a
// CHECK and a foreign key to the table before (which the engine enforces with TEMP triggers that
// each connection makes at its first write of a table, so that no logon reads them):
//   logon      a logon and SELECT 1 FROM dual, against opening the SQLite file and a first
//              query that reads its schema (goal: the engine at 5,000 within 2x of 500); and
//              apart, what SQLite alone spends opening the engine's own file and reading its
//              schema (the tables and the indexes that enforce the keys), which the
//              engine's logon cannot do without, and the engine's cost beyond it;
//   ddl-query  20 times CREATE TABLE then a query of the new table, against the same in SQLite
//              (goal: at 5,000 within 2x of 500);
//   first write a logon and one INSERT into the last table, rolled back, against opening the
//              SQLite file and the same INSERT: the engine's first write of a table makes that
//              table's triggers, whose cost should not grow with the catalog.
// Both sides use WAL and synchronous FULL. The logon includes the password hash, which does not
// depend on the catalog.
// Every figure is the median of several samples taken after warm-up runs, the same way at both
// sizes: the WAL is checkpointed after each fill (so the logons read the file, not a long WAL),
// and each ddl-query sample drops its tables again, untimed, so that all run at the same size.
// The logon also prints its CPU time, which the machine's other work does not inflate (its wall
// time includes the registry's fsyncs at logon and at close, which a busy disk makes vary).
// SQLite's own figures at both sizes show what SQLite alone does with a larger schema: it reads
// the whole schema at every connection, and each schema change scans all of it.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench/localdb/bench_util.h"

namespace {

constexpr int kWarmUps = 2;
constexpr int kLogons = 9;
constexpr int kRounds = 20;
constexpr int kDdlSamples = 5;

bool enforced = false;  // the shape being measured

std::string tableDdl(const std::string& prefix, int n, bool plain) {
    const std::string num = plain ? "INTEGER" : "NUMBER", text = plain ? "TEXT" : "VARCHAR2(20)";
    if (!enforced)
        return "CREATE TABLE " + prefix + std::to_string(n) + " (id " + num + " PRIMARY KEY, parent " + num +
               ", name " + text + ")";
    return "CREATE TABLE " + prefix + std::to_string(n) + " (id " + num + " PRIMARY KEY, parent " + num +
           (n ? " REFERENCES " + prefix + std::to_string(n - 1) + " (id)" : std::string()) + ", name " +
           text + " CHECK (name <> 'x'))";
}

bool plainExec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

int plainCount(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return -1;
    int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return n;
}

sqlite3* plainOpen(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return nullptr;
    plainExec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
    return db;
}

struct Figures {
    double logon = 0, logonCpu = 0, ddlQuery = 0, firstWrite = 0;
    double schemaRead = 0;  // SQLite opening the engine's file and reading its schema
};

// Copies the WAL of the file at `path` into it and empties the WAL.
bool checkpoint(const std::string& path) {
    sqlite3* db = plainOpen(path);
    const bool ok = db && plainExec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
    return ok;
}

// The median over kLogons runs of `sample` (after kWarmUps untimed), in milliseconds of wall
// time and, into `cpu`, of this thread's CPU time; false when a run failed.
template <class F>
bool measure(F sample, double& wall, double* cpu = nullptr) {
    std::vector<double> walls, cpus;
    for (int i = 0; i < kWarmUps + kLogons; ++i) {
        const double cpuStart = bench::cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        if (!sample()) return false;
        if (i < kWarmUps) continue;
        walls.push_back(bench::seconds(start) * 1000.0);
        cpus.push_back((bench::cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart) * 1000.0);
    }
    wall = bench::median(walls);
    if (cpu) *cpu = bench::median(cpus);
    return true;
}

// The plain SQLite side: a file of `size` tables, then the two shapes over it.
bool plainRun(int size, Figures& out) {
    bench::TempDatabase tmp;
    sqlite3* db = plainOpen(tmp.path());
    if (!db) return false;
    plainExec(db, "BEGIN");
    for (int n = 0; n < size; ++n) plainExec(db, tableDdl("t", n, true));
    plainExec(db, "COMMIT");
    sqlite3_close(db);
    if (!checkpoint(tmp.path())) return false;
    const bool logons = measure(
        [&] {
            sqlite3* s = plainOpen(tmp.path());
            const bool ok = s && plainCount(s, "SELECT count(*) FROM t0") == 0;
            sqlite3_close(s);
            return ok;
        },
        out.logon);
    if (!logons) return false;
    const std::string insert = "INSERT INTO t" + std::to_string(size - 1) + " VALUES (1, NULL, 'a')";
    const bool writes = measure(
        [&] {
            sqlite3* s = plainOpen(tmp.path());
            const bool ok = s && plainExec(s, "BEGIN") && plainExec(s, insert) && plainExec(s, "ROLLBACK");
            sqlite3_close(s);
            return ok;
        },
        out.firstWrite);
    if (!writes) return false;
    db = plainOpen(tmp.path());
    std::vector<double> samples;
    for (int sample = 0; sample < 1 + kDdlSamples; ++sample) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) {
            if (!plainExec(db, tableDdl("x", i, true)) ||
                plainCount(db, "SELECT count(*) FROM x" + std::to_string(i)) != 0)
                return false;
        }
        if (sample) samples.push_back(bench::seconds(start) * 1000.0);
        for (int i = kRounds - 1; i >= 0; --i)
            if (!plainExec(db, "DROP TABLE x" + std::to_string(i))) return false;
    }
    out.ddlQuery = bench::median(samples);
    sqlite3_close(db);
    return true;
}

int engineCount(localdb::Session& session, const std::string& sql, localdb::OraError& err) {
    auto q = session.prepare(sql, err);
    if (!q || !q->execute(err) || !q->fetch(err)) return -1;
    return q->text(0) == "0" ? 0 : 1;
}

// The engine's side over the same shape, its catalog grown to `size` tables in `path`.
bool engineRun(const std::string& path, int size, int& created, Figures& out) {
    localdb::OraError err;
    {
        auto dba = bench::logon(path);
        if (!dba) return false;
        for (; created < size; ++created)
            if (!bench::check(dba->execute(tableDdl("t", created, false), err), err, "fill")) return false;
    }
    if (!checkpoint(path)) return false;
    const bool logons = measure(
        [&] {
            auto s = localdb::Session::logon(path, "BENCH", "bench", err);
            return bench::check(s && s->execute("SELECT 1 FROM dual", err), err, "logon");
        },
        out.logon, &out.logonCpu);
    const bool schemaReads = logons && measure(
                                           [&] {
                                               sqlite3* db = plainOpen(path);
                                               const bool ok =
                                                   db && plainCount(db, "SELECT count(*) FROM md_users") >= 1;
                                               sqlite3_close(db);
                                               return ok;
                                           },
                                           out.schemaRead);
    if (!schemaReads) return false;
    const std::string insert = "INSERT INTO t" + std::to_string(size - 1) + " VALUES (1, NULL, 'a')";
    const bool writes = measure(
        [&] {
            auto s = localdb::Session::logon(path, "BENCH", "bench", err);
            return bench::check(s && s->execute(insert, err) && s->rollback(err), err, "first write");
        },
        out.firstWrite);
    if (!writes) return false;
    auto s = bench::logon(path);
    if (!s) return false;
    const std::string prefix = "x" + std::to_string(size) + "_";
    std::vector<double> samples;
    for (int sample = 0; sample < 1 + kDdlSamples; ++sample) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) {
            bool ok = s->execute(tableDdl(prefix, i, false), err) &&
                      engineCount(*s, "SELECT count(*) FROM " + prefix + std::to_string(i), err) == 0;
            if (!bench::check(ok, err, "ddl-query")) return false;
        }
        if (sample) samples.push_back(bench::seconds(start) * 1000.0);
        for (int i = kRounds - 1; i >= 0; --i)
            if (!bench::check(s->execute("DROP TABLE " + prefix + std::to_string(i), err), err, "drop"))
                return false;
    }
    out.ddlQuery = bench::median(samples);
    return true;
}

}  // namespace

// With an argument "keyed" or "enforced", only that shape.
int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string only = argc > 1 ? argv[1] : "";
    for (bool shape : {false, true}) {
        if (!only.empty() && only != (shape ? "enforced" : "keyed")) continue;
        enforced = shape;
        std::printf("%s tables\n", enforced ? "enforced" : "keyed");
        bench::TempDatabase tmp;
        int created = 0;
        Figures first, plainFirst;
        for (int size : {500, 5000}) {
            Figures engine, plain;
            if (!engineRun(tmp.path(), size, created, engine) || !plainRun(size, plain)) return 1;
            if (size == 500) {
                first = engine;
                plainFirst = plain;
            }
            std::printf(
                "logon + SELECT 1 FROM dual, %5d tables: sqlite %7.2f ms, engine %7.2f ms, ratio %5.1f; "
                "engine %.2fx of its cost at 500 (goal <= 2), sqlite %.2fx of its own; engine CPU %7.2f ms, "
                "%.2fx of that at 500\n",
                size, plain.logon, engine.logon, engine.logon / plain.logon, engine.logon / first.logon,
                plain.logon / plainFirst.logon, engine.logonCpu, engine.logonCpu / first.logonCpu);
            std::printf(
                "  of which SQLite reading the engine's schema %7.2f ms; the engine beyond it %7.2f ms, "
                "%.2fx of that at 500\n",
                engine.schemaRead, engine.logon - engine.schemaRead,
                (engine.logon - engine.schemaRead) / (first.logon - first.schemaRead));
            std::printf(
                "20 x (CREATE TABLE, query),  %5d tables: sqlite %7.2f ms, engine %7.2f ms, ratio %5.1f; "
                "engine %.2fx of its cost at 500 (goal <= 2), sqlite %.2fx of its own\n",
                size, plain.ddlQuery, engine.ddlQuery, engine.ddlQuery / plain.ddlQuery,
                engine.ddlQuery / first.ddlQuery, plain.ddlQuery / plainFirst.ddlQuery);
            std::printf(
                "logon + first INSERT,        %5d tables: sqlite %7.2f ms, engine %7.2f ms, ratio %5.1f; "
                "engine %.2fx of its cost at 500, sqlite %.2fx of its own\n",
                size, plain.firstWrite, engine.firstWrite, engine.firstWrite / plain.firstWrite,
                engine.firstWrite / first.firstWrite, plain.firstWrite / plainFirst.firstWrite);
        }
    }
    return 0;
}
