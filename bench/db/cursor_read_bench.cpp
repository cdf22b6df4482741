// Reads 100,000 rows of three columns (NUMBER, VARCHAR2, DATE) as text through COciSession's
// OpenCursor, Fetch and GetText, and the same rows through localdb::Statement directly, in the
// same run, and prints both times and their ratio (goal: at most 2).
//
// Usage: db_cursor_read_bench [rows]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/oci_session.h"
#include "localdb/engine.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* kQuery = "SELECT ID, NAME, D FROM BENCH_ROWS";
constexpr const char* kDateFormat = "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY/MM/DD HH24:MI:SS'";

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool fill(localdb::Session& s, int rows) {
    localdb::OraError err;
    if (!s.execute("CREATE TABLE BENCH_ROWS (ID NUMBER(10), NAME VARCHAR2(30), D DATE)", err)) {
        std::fprintf(stderr, "create: %s\n", err.text().c_str());
        return false;
    }
    auto insert =
        s.prepare("INSERT INTO BENCH_ROWS VALUES (:1, :2, TO_DATE(:3, 'YYYY-MM-DD HH24:MI:SS'))", err);
    if (!insert) {
        std::fprintf(stderr, "prepare insert: %s\n", err.text().c_str());
        return false;
    }
    for (int i = 0; i < rows; ++i) {
        char name[32];
        char date[32];
        std::snprintf(name, sizeof name, "row number %d", i);
        std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d", 1990 + i % 30, 1 + i % 12,
                      1 + i % 28, i % 24, i % 60, (i * 7) % 60);
        if (!insert->bindText(1, std::to_string(i), err) || !insert->bindText(2, name, err) ||
            !insert->bindText(3, date, err) || !insert->execute(err)) {
            std::fprintf(stderr, "insert: %s\n", err.text().c_str());
            return false;
        }
    }
    return s.commit(err);
}

// Rows read through the engine's own statement; returns the bytes of text seen.
long long readDirect(localdb::Session& s) {
    localdb::OraError err;
    auto q = s.prepare(kQuery, err);
    if (!q || !q->execute(err)) return -1;
    long long bytes = 0;
    while (q->fetch(err))
        for (int c = 0; c < 3; ++c) bytes += static_cast<long long>(q->text(c).size());
    return err ? -1 : bytes;
}

long long readThroughSession(COciSession& s) {
    COciCursor cursor;
    if (s.OpenCursor(kQuery, cursor) != 0) return -1;
    long long bytes = 0;
    while (s.Fetch(cursor) == 0)
        for (int c = 0; c < 3; ++c)
            bytes += static_cast<long long>(std::char_traits<char>::length(s.GetText(cursor, c)));
    s.CloseCursor(cursor);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const ruko::test::TempFolder folder;
    if (folder.path().empty()) return 1;
    const std::string path = folder.path() + "/bench.db";
    int result = 1;
    localdb::OraError err;
    auto direct = localdb::Session::logon(path, "BENCH", "bench", err);
    COciSession session;
    if (!direct) {
        std::fprintf(stderr, "logon: %s\n", err.text().c_str());
    } else if (fill(*direct, rows) && direct->execute(kDateFormat, err) &&
               session.Logon("BENCH", "bench", folder.service("bench.db").c_str()) == 0 &&
               session.Execute(kDateFormat) == 0) {
        double best[2] = {1e30, 1e30};
        long long bytes[2] = {0, 0};
        for (int round = 0; round < 3; ++round) {
            auto t0 = std::chrono::steady_clock::now();
            bytes[0] = readDirect(*direct);
            best[0] = std::min(best[0], seconds(t0));
            auto t1 = std::chrono::steady_clock::now();
            bytes[1] = readThroughSession(session);
            best[1] = std::min(best[1], seconds(t1));
        }
        if (bytes[0] < 0 || bytes[1] < 0 || bytes[0] != bytes[1]) {
            std::fprintf(stderr, "the two reads differ: %lld and %lld bytes (%s)\n", bytes[0], bytes[1],
                         session.GetErrorText());
        } else {
            std::printf("rows: %d, text bytes per read: %lld\n", rows, bytes[0]);
            std::printf("engine statement (baseline): %.3f s\n", best[0]);
            std::printf("COciSession cursor:          %.3f s\n", best[1]);
            std::printf("ratio: %.2f (goal: at most 2)\n", best[1] / best[0]);
            result = 0;
        }
    } else {
        std::fprintf(stderr, "setup failed: %s %s\n", err.text().c_str(), session.GetErrorText());
    }
    return result;
}
