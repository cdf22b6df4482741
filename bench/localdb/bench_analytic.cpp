// Analytic functions over 1,000,000 rows through localdb::Session against the same window
// queries written by hand for plain SQLite (its own connection) over a plain table of the
// same rows in the same file:
//   row_number   SELECT x, ROW_NUMBER() OVER (ORDER BY x)
//   rank         SELECT x, RANK() OVER (ORDER BY x)
//   running-sum  SELECT x, SUM(n) OVER (ORDER BY x): the engine's exact NUMBER sum against
//                SQLite's sum() over REALs
//   fetch        SELECT x, n: the same rows and columns without a window, for reference: the
//                part of each ratio that fetching and printing NUMBERs costs
// Every row is fetched and its values read as text. The time is the process's CPU time (both
// sides run on this thread) of five runs: the ratio of the best ones, which other work on the
// machine moves less, and of the medians. Goal: each at most 1.5 times SQLite.
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <functional>

#include "bench/localdb/bench_rows.h"

namespace {

constexpr int kRows = 1000000;

struct Run {
    double best = 0, median = 0;  // seconds
    int rows = 0;
    std::string last;  // the last row's values, to show both sides computed the same
};

using Body = std::function<int(std::string&)>;

void finish(Run& r, std::array<double, 5>& times) {
    std::sort(times.begin(), times.end());
    r.best = times.front();
    r.median = times[times.size() / 2];
}

// Five runs of each side, taken in turns so that both meet the same load of the machine (the
// first also warms the page cache).
void compare(const char* shape, const Body& plainBody, const Body& engineBody) {
    Run plain, engine;
    std::array<double, 5> plainTimes{}, engineTimes{};
    for (std::size_t round = 0; round < plainTimes.size(); ++round) {
        double start = bench::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        plain.rows = plainBody(plain.last);
        plainTimes[round] = bench::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - start;
        start = bench::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        engine.rows = engineBody(engine.last);
        engineTimes[round] = bench::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - start;
    }
    finish(plain, plainTimes);
    finish(engine, engineTimes);
    std::printf(
        "%-12s %d rows: sqlite %.1f ms (median %.1f, last row %s), "
        "engine %.1f ms (median %.1f, last row %s), ratio %.2f (medians %.2f)\n",
        shape, plain.rows, plain.best * 1e3, plain.median * 1e3, plain.last.c_str(), engine.best * 1e3,
        engine.median * 1e3, engine.last.c_str(), engine.best / plain.best, engine.median / plain.median);
}

}  // namespace

int main() {
    bench::TempDatabase tmp;
    auto session = bench::logon(tmp.path());
    if (!session) return 1;
    const std::string sqliteTable =
        bench::createTable(*session, "CREATE TABLE t (x NUMBER(9), n NUMBER(12,2))", "T");
    if (sqliteTable.empty()) return 1;
    sqlite3* db = session->context().db;
    // x is a permutation of 1..kRows (so that ordering by it sorts), n has two decimals.
    auto fill = [&](const std::string& name, const std::string& number) {
        return bench::insertSeries(
            db, name, "C1, C2", kRows,
            number + "((i * 7919) % " + std::to_string(kRows) + " + 1), " + number + "(round(i * 0.37, 2))");
    };
    if (!bench::exec(db, "CREATE TABLE plain (C1 INTEGER, C2 REAL)", "plain") ||
        !fill(sqliteTable, "ora_num") || !fill("plain", ""))
        return 1;
    sqlite3* plainDb = nullptr;
    if (sqlite3_open_v2(tmp.path().c_str(), &plainDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;

    // Each shape: the hand-written SQLite query and the engine's query of the same rows.
    const char* const kShapes[][3] = {
        {"fetch", "SELECT C1, C2 FROM plain", "SELECT x, n FROM t"},
        {"row_number", "SELECT C1, row_number() OVER (ORDER BY C1) FROM plain",
         "SELECT x, ROW_NUMBER() OVER (ORDER BY x) FROM t"},
        {"rank", "SELECT C1, rank() OVER (ORDER BY C1) FROM plain",
         "SELECT x, RANK() OVER (ORDER BY x) FROM t"},
        {"running-sum", "SELECT C1, sum(C2) OVER (ORDER BY C1) FROM plain",
         "SELECT x, SUM(n) OVER (ORDER BY x) FROM t"},
    };
    for (const auto& shape : kShapes)
        compare(
            shape[0], [&](std::string& last) { return bench::plainRows(plainDb, shape[1], &last); },
            [&](std::string& last) { return bench::engineRows(*session, shape[2], 2, &last); });
    sqlite3_close(plainDb);
    return 0;
}
