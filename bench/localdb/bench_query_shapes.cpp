// Query shapes whose cost once grew with the table, at two table sizes, each against plain
// SQLite (its own connection, default settings) over a plain table of the same rows in the
// same file:
//   top-N     SELECT * FROM (SELECT ... ORDER BY amount) WHERE ROWNUM <= 10
//             against ORDER BY ... LIMIT 10
//   rowid-in  WHERE ROWID IN (a subquery of 20 ROWIDs) against WHERE rowid IN (...)
//   order-by  every row ordered by a text column: time and the peak of SQLite's heap
// Goal: each within 2x of SQLite, the same at both sizes.
#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "bench/localdb/bench_util.h"
#include "localdb/catalog/catalog.h"
#include "localdb/execution/session_context.h"

namespace {

struct Run {
    double seconds = 1e9;
    long long peakBytes = 0;
    int rows = 0;
};

// The faster of two runs (the first also warms the page cache) and the heap peak of the last.
Run measure(const std::function<int()>& body) {
    Run r;
    for (int round = 0; round < 2; ++round) {
        sqlite3_int64 current = 0, peak = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 1);
        auto start = std::chrono::steady_clock::now();
        r.rows = body();
        r.seconds = std::min(r.seconds, bench::seconds(start));
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 0);
        r.peakBytes = peak - current;
    }
    return r;
}

int plainRows(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain: %s\n", sqlite3_errmsg(db));
        return -1;
    }
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) sqlite3_column_text(stmt, c);
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

int engineRows(localdb::Session& session, const std::string& sql) {
    localdb::OraError err;
    auto q = session.prepare(sql, err);
    if (!q || !q->execute(err)) {
        std::fprintf(stderr, "engine: %s\n", err.text().c_str());
        return -1;
    }
    int rows = 0;
    while (q->fetch(err)) {
        for (int c = 0; c < 4; ++c) q->text(c);
        ++rows;
    }
    if (err) std::fprintf(stderr, "fetch: %s\n", err.text().c_str());
    return err ? -1 : rows;
}

void report(const char* shape, int size, const Run& plain, const Run& engine, bool memory) {
    std::printf("%-8s %8d rows: sqlite %.3f ms (%d rows), engine %.3f ms (%d rows), ratio %.2f", shape, size,
                plain.seconds * 1e3, plain.rows, engine.seconds * 1e3, engine.rows, engine.seconds / plain.seconds);
    if (memory)
        std::printf("; heap peak sqlite %.1f MB, engine %.1f MB", plain.peakBytes / 1e6, engine.peakBytes / 1e6);
    std::printf("\n");
}

bool benchSize(int size) {
    bench::TempDatabase tmp;
    localdb::OraError err;
    auto session = localdb::Session::logon(tmp.path(), "BENCH", "bench", err);
    if (!bench::check(session != nullptr, err, "logon")) return false;
    if (!bench::check(session->execute(
                          "CREATE TABLE t (id NUMBER, name VARCHAR2(20), amount NUMBER(9,2), created DATE)", err),
                      err, "create"))
        return false;
    localdb::SessionContext& ctx = session->context();
    if (!bench::check(ctx.catalog->refresh(err), err, "refresh")) return false;
    const localdb::TableDef* table = ctx.catalog->findTable("BENCH", "T");
    if (!table) return false;
    const std::string sqliteTable = "\"" + table->sqliteName() + "\"";
    auto fill = [&](const std::string& name, const char* number) {
        const std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                std::to_string(size) + ") INSERT INTO " + name + " (C1, C2, C3, C4) SELECT " +
                                number + "(i), 'name ' || ((i * 7919) % " + std::to_string(size) + "), " +
                                number + "(((i * 104729) % 100003) * 1.25), strftime('%Y-%m-%d %H:%M:%S', " +
                                "2451545 + i % 3650) FROM n";
        if (sqlite3_exec(ctx.db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        std::fprintf(stderr, "fill: %s\n", sqlite3_errmsg(ctx.db));
        return false;
    };
    if (sqlite3_exec(ctx.db, "CREATE TABLE plain (C1, C2, C3, C4)", nullptr, nullptr, nullptr) != SQLITE_OK ||
        !fill(sqliteTable, "ora_num") || !fill("plain", ""))
        return false;
    sqlite3* plainDb = nullptr;
    if (sqlite3_open_v2(tmp.path().c_str(), &plainDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;

    Run plain = measure([&] { return plainRows(plainDb, "SELECT * FROM plain ORDER BY C3 LIMIT 10"); });
    Run engine = measure([&] {
        return engineRows(*session, "SELECT * FROM (SELECT id, name, amount, created FROM t ORDER BY amount) "
                                    "WHERE ROWNUM <= 10");
    });
    report("top-N", size, plain, engine, false);

    plain = measure([&] {
        return plainRows(plainDb, "SELECT * FROM plain WHERE rowid IN (SELECT rowid FROM plain LIMIT 20)");
    });
    engine = measure([&] {
        return engineRows(*session, "SELECT id, name, amount, created FROM t WHERE ROWID IN "
                                    "(SELECT ROWID FROM t WHERE ROWNUM <= 20)");
    });
    report("rowid-in", size, plain, engine, false);

    plain = measure([&] { return plainRows(plainDb, "SELECT * FROM plain ORDER BY C2"); });
    engine = measure([&] { return engineRows(*session, "SELECT id, name, amount, created FROM t ORDER BY name"); });
    report("order-by", size, plain, engine, true);
    sqlite3_close(plainDb);
    return true;
}

}  // namespace

int main() {
    for (int size : {100000, 1000000})
        if (!benchSize(size)) return 1;
    return 0;
}
