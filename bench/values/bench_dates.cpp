// Date formatting costs: a compiled model against snprintf of the same fields, TO_DATE against
// reading the storage text, and ora_to_char_date over 1,000,000 rows against SQLite returning
// the stored texts. Prints nanoseconds per value and the ratios.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "localdb/functions/register_functions.h"
#include "localdb/types/ora_date.h"

namespace {

using Clock = std::chrono::steady_clock;

double nsPer(Clock::time_point start, std::size_t n) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(n);
}

double stepAll(sqlite3* db, const char* sql, std::size_t& bytes) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const auto start = Clock::now();
    std::size_t rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, 0));
        ++rows;
    }
    const double ns = nsPer(start, rows ? rows : 1);
    sqlite3_finalize(st);
    return ns;
}

}  // namespace

int main() {
    using namespace localdb;
    constexpr std::size_t kCount = 1000000;
    std::vector<DateTime> dates(kCount);
    for (std::size_t k = 0; k < kCount; ++k) {
        DateTime d;
        fromJulianDay(2440588 + static_cast<std::int64_t>(k % 20000), d);
        d.hour = static_cast<int>(k % 24);
        d.minute = static_cast<int>(k % 60);
        d.second = static_cast<int>(k / 60 % 60);
        dates[k] = d;
    }
    OraError err;
    DateFormat model;
    compileDateFormat("YYYY/MM/DD HH24:MI:SS", model, err);
    std::size_t sink = 0;

    auto start = Clock::now();
    std::string out;
    for (const DateTime& d : dates) {
        out.clear();
        formatDate(d, model, out);
        sink += out.size();
    }
    const double formatNs = nsPer(start, kCount);

    start = Clock::now();
    char buf[32];
    for (const DateTime& d : dates) {
        sink += static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d",
                                                       d.year, d.month, d.day, d.hour, d.minute, d.second));
    }
    const double printfNs = nsPer(start, kCount);

    std::vector<std::string> texts;
    texts.reserve(kCount);
    for (const DateTime& d : dates) texts.push_back(formatDate(d, model));
    start = Clock::now();
    for (const std::string& t : texts) {
        DateTime d;
        parseDate(t, model, DateTime{}, d, err);
        sink += static_cast<std::size_t>(d.day);
    }
    const double parseNs = nsPer(start, kCount);

    std::printf("formatDate 'YYYY/MM/DD HH24:MI:SS': %.1f ns/value; snprintf baseline %.1f ns (ratio %.2f)\n",
                formatNs, printfNs, formatNs / printfNs);
    std::printf("parseDate  'YYYY/MM/DD HH24:MI:SS': %.1f ns/value\n", parseNs);

    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    registerOracleFunctions(db, nullptr, err);
    sqlite3_exec(db, "CREATE TABLE t(d TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?)", -1, &ins, nullptr);
    for (const DateTime& d : dates) {
        const std::string s = dateText(d);
        sqlite3_bind_text(ins, 1, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double plainNs = stepAll(db, "SELECT d FROM t", sink);
    const double fnNs = stepAll(db, "SELECT ora_to_char_date(d, 'YYYY/MM/DD HH24:MI:SS') FROM t", sink);
    const double nlsNs = stepAll(db, "SELECT ora_to_char_date(d) FROM t", sink);
    sqlite3_close(db);
    std::printf(
        "SQLite step over 1,000,000 dates: plain %.1f ns/row, ora_to_char_date(d, model) %.1f ns/row "
        "(ratio %.2f, %.1f ns per call), with NLS format %.1f ns/row\n",
        plainNs, fnNs, fnNs / plainNs, fnNs - plainNs, nlsNs);
    return sink == 0;
}
