// CREATE TABLE with a system-named primary key, a CHECK and a foreign key to the table made
// before it, over a catalog of 500 and of 5,000 existing such tables: the cost per statement at
// both sizes (goal: at 5,000 within 1.5x of 500), against plain SQLite creating a table of the
// same shape in the same run. Each figure is the median over batches of statements, after a
// warm-up batch, the same way at both sizes (the WAL checkpointed after the fill).
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench/localdb/bench_util.h"

namespace {

constexpr int kBatch = 10;
constexpr int kBatches = 5;  // measured, after one more as warm-up

std::string tableDdl(int n) {
    return "CREATE TABLE t" + std::to_string(n) + " (id NUMBER PRIMARY KEY, parent NUMBER" +
           (n ? " REFERENCES t" + std::to_string(n - 1) + " (id)" : std::string()) +
           ", name VARCHAR2(20) CHECK (name <> 'x'))";
}

// Milliseconds per CREATE TABLE of plain SQLite after `existing` tables, in a file of its own.
double plainPerTable(int existing) {
    bench::TempDatabase tmp;
    sqlite3* db = nullptr;
    if (sqlite3_open(tmp.path().c_str(), &db) != SQLITE_OK) return -1;
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    auto create = [&](int n) {
        const std::string sql = "CREATE TABLE t" + std::to_string(n) + " (id INTEGER PRIMARY KEY, parent INTEGER" +
                                (n ? " REFERENCES t" + std::to_string(n - 1) + " (id)" : std::string()) +
                                ", name TEXT CHECK (name <> 'x'))";
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int n = 0; n < existing; ++n) create(n);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    std::vector<double> batches;
    for (int b = 0, n = existing; b <= kBatches; ++b) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i, ++n)
            if (!create(n)) return -1;
        if (b) batches.push_back(bench::seconds(start) * 1000.0 / kBatch);
    }
    sqlite3_close(db);
    return bench::median(batches);
}

// Milliseconds per CREATE TABLE of the engine once `existing` tables are there.
double enginePerTable(localdb::Session& session, const std::string& path, int& created, int existing) {
    localdb::OraError err;
    for (; created < existing; ++created)
        if (!bench::check(session.execute(tableDdl(created), err), err, "fill")) return -1;
    if (!session.execute("COMMIT", err)) return -1;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return -1;
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::vector<double> batches;
    for (int b = 0; b <= kBatches; ++b) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i, ++created)
            if (!bench::check(session.execute(tableDdl(created), err), err, "create")) return -1;
        if (b) batches.push_back(bench::seconds(start) * 1000.0 / kBatch);
    }
    return bench::median(batches);
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::TempDatabase tmp;
    auto session = bench::logon(tmp.path());
    if (!session) return 1;
    int created = 0;
    double first = 0, plainFirst = 0;
    for (int existing : {500, 5000}) {
        const double engine = enginePerTable(*session, tmp.path(), created, existing);
        const double plain = plainPerTable(existing);
        if (engine < 0 || plain < 0) return 1;
        if (existing == 500) {
            first = engine;
            plainFirst = plain;
        }
        std::printf("CREATE TABLE after %d tables: sqlite %.2f ms, engine %.2f ms, ratio %.1f; engine %.2fx of "
                    "its cost at 500 (goal <= 1.5), sqlite %.2fx of its own\n",
                    existing, plain, engine, engine / plain, engine / first, plain / plainFirst);
    }
    return 0;
}
