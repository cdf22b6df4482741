// Statements over every row of a table, each run in a fresh process of its own so that its
// peak memory is its own, against plain SQLite over a plain table of the same rows in the same
// file, both with WAL and synchronous = FULL:
//   update    UPDATE of every row, committed (a NUMBER column computed anew)
//   set-text  UPDATE of every row setting a text column to a constant, committed
//   delete    DELETE of every row, committed
//   order-by  every row ordered by a text column, fetched as text
//   one-row   the first row only: the memory any first statement of a session costs
// At two sizes, so that growth shows; for the engine also the size of the session registry
// (where row locks are kept) once the statement has run. Goal: time within 2x of SQLite,
// memory within 2x and flat across the sizes.
//
// Memory is given twice. The statement's peak: the kernel's high-water mark of the resident
// size, reset once the database is open (after the logon) and read when the statement is done,
// so it is the process's size then plus what the statement added; the memory ratio is of these.
// The process's max RSS: the higher of the marks before and after the reset, so it also holds
// the logon's peak, where the engine's password check (Argon2id, 19 MiB of memory,
// localdb/common/password_hash.h) touches that much for a moment and frees it.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "bench/localdb/bench_rows.h"
#include "localdb/session/registry.h"

namespace {

struct Shape {
    const char* name;
    const char* plainSql;
    const char* engineSql;
    bool query;
};

constexpr Shape kShapes[] = {
    // What a session costs before any statement of size: its first statement, one row.
    {"one-row", "SELECT * FROM plain LIMIT 1", "SELECT id, name, amount, created FROM t WHERE ROWNUM <= 1",
     true},
    {"order-by", "SELECT * FROM plain ORDER BY C2", "SELECT id, name, amount, created FROM t ORDER BY name",
     true},
    {"update", "UPDATE plain SET C3 = C3 + 1", "UPDATE t SET amount = amount + 1", false},
    // The same rows changed without NUMBER arithmetic, which the plain side does natively.
    {"set-text", "UPDATE plain SET C2 = 'x'", "UPDATE t SET name = 'x'", false},
    {"delete", "DELETE FROM plain", "DELETE FROM t", false},
};

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// A size of /proc/self/status in kB ("VmRSS": resident now; "VmHWM": the high-water mark of
// the resident size), or -1 when unknown.
long statusKb(const char* field) {
    long kb = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        const std::string format = std::string(field) + ": %ld kB";
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, format.c_str(), &kb) == 1) break;
        std::fclose(f);
    }
    return kb;
}

// Starts the high-water mark of the resident size (VmHWM) anew from the size now (Linux: "5"
// into clear_refs); false when the kernel does not let it.
bool resetPeakRss() {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// The child's side: runs one shape, prints
// "seconds rows maxrss_kb registry_bytes startrss_kb statementpeak_kb".
int runPlain(const std::string& path, const Shape& shape) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
        return 1;
    const long before = statusKb("VmRSS");  // its libraries, the open database
    const long openPeak = statusKb("VmHWM");
    const bool peak = resetPeakRss();
    auto start = std::chrono::steady_clock::now();
    long long rows = 0;
    if (shape.query) {
        rows = bench::plainRows(db, shape.plainSql);
        if (rows < 0) return 1;
    } else {
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, shape.plainSql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return 1;
        rows = sqlite3_changes64(db);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    }
    double s = bench::seconds(start);
    const long statementPeak = peak ? statusKb("VmHWM") : -1;
    sqlite3_close(db);
    std::printf("%.6f %lld %ld 0 %ld %ld\n", s, rows, std::max(openPeak, statementPeak), before,
                statementPeak);
    return 0;
}

int runEngine(const std::string& path, const Shape& shape) {
    auto session = bench::logon(path);
    if (!session) return 1;
    localdb::OraError err;
    const long before = statusKb("VmRSS");  // its libraries, the logon's state
    const long openPeak = statusKb("VmHWM");
    const bool peak = resetPeakRss();
    auto start = std::chrono::steady_clock::now();
    long long rows = 0;
    long long registry = 0;
    if (shape.query) {
        rows = bench::engineRows(*session, shape.engineSql, 4);
        if (rows < 0) return 1;
    } else {
        auto q = session->prepare(shape.engineSql, err);
        if (!bench::check(q && q->execute(err), err, "dml")) return 1;
        rows = q->rowCount();
        const std::string reg = localdb::Registry::pathFor(path);
        registry = fileSize(reg) + fileSize(reg + "-wal");
        if (!bench::check(session->commit(err), err, "commit")) return 1;
    }
    double s = bench::seconds(start);
    const long statementPeak = peak ? statusKb("VmHWM") : -1;
    session.reset();
    std::printf("%.6f %lld %ld %lld %ld %ld\n", s, rows, std::max(openPeak, statementPeak), registry, before,
                statementPeak);
    return 0;
}

struct Result {
    double seconds = 0;
    long long rows = 0, registry = 0;
    long rssKb = 0, startKb = 0, statementKb = 0;
};

// Runs this program again as `side` for `shape`, and reads its line.
bool child(const char* self, const std::string& path, const char* side, int shape, Result& r) {
    int out[2];
    if (pipe(out) != 0) return false;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string index = std::to_string(shape);
        execl(self, self, side, path.c_str(), index.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char buf[256] = {};
    ssize_t n = 0, got;
    while (n < static_cast<ssize_t>(sizeof buf) - 1 && (got = read(out[0], buf + n, sizeof buf - 1 - n)) > 0)
        n += got;
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    return std::sscanf(buf, "%lf %lld %ld %lld %ld %ld", &r.seconds, &r.rows, &r.rssKb, &r.registry,
                       &r.startKb, &r.statementKb) == 6;
}

bool fill(const char* self, int size) {
    bench::TempDatabase tmp;
    {
        auto session = bench::logon(tmp.path());
        if (!session || !bench::makeSampleTables(*session, size)) return false;
    }
    for (int shape = 0; shape < static_cast<int>(std::size(kShapes)); ++shape) {
        Result plain, engine;
        if (!child(self, tmp.path(), "plain", shape, plain) ||
            !child(self, tmp.path(), "engine", shape, engine)) {
            std::fprintf(stderr, "%s: a child failed\n", kShapes[shape].name);
            return false;
        }
        // Memory: the statement's peak and how far it rose over the size before the statement,
        // then the process's max RSS, the logon's peak included.
        auto mb = [](long kb) { return kb / 1024.0; };
        std::printf(
            "%-8s %8d rows: sqlite %.1f ms (%lld rows, statement peak %.1f MB, +%.1f MB, "
            "max RSS %.1f MB), engine %.1f ms (%lld rows, statement peak %.1f MB, +%.1f MB, "
            "max RSS %.1f MB, registry %.1f KB), ratio %.2f, memory ratio %.2f\n",
            kShapes[shape].name, size, plain.seconds * 1e3, plain.rows, mb(plain.statementKb),
            mb(plain.statementKb - plain.startKb), mb(plain.rssKb), engine.seconds * 1e3, engine.rows,
            mb(engine.statementKb), mb(engine.statementKb - engine.startKb), mb(engine.rssKb),
            engine.registry / 1024.0, engine.seconds / plain.seconds,
            static_cast<double>(engine.statementKb) / static_cast<double>(plain.statementKb));
        std::fflush(stdout);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4) {
        const Shape& shape = kShapes[std::atoi(argv[3])];
        return std::strcmp(argv[1], "plain") == 0 ? runPlain(argv[2], shape) : runEngine(argv[2], shape);
    }
    for (int size : {100000, 1000000})
        if (!fill("/proc/self/exe", size)) return 1;
    return 0;
}
