// csv_bench [ROWS]: side by side in one run, on a local database and on a plain SQLite file
// holding the same ROWS rows (default 1,000,000) of four columns (NUMBER, VARCHAR2(30), DATE,
// NUMBER(10,2)):
//   - the export of every row to a CSV file against `sqlite3 -csv` of the same rows (goal: at
//     most 1.5 times);
//   - the growth of the process's resident memory while exporting ROWS / 10 and ROWS rows
//     (goal: no growth with the rows);
//   - beside it, the session's own fetch loop over the export's query, writing nothing (what
//     the export cannot go below);
//   - the load of ROWS / 10 rows with a key column into a table with a primary key on it
//     against sqlite3's .import of the same file into a table with a primary key (goal: at
//     most 3 times).
// sqlite3 (the command-line shell) must be on the PATH.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "csv/csv_export.h"
#include "csv/csv_load.h"
#include "db/oci_session.h"
#include "db/row_loop.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0;
}

void run(COciSession& s, const std::string& sql) {
    if (s.Execute(sql) == 0) return;
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), s.GetErrorText());
    std::exit(1);
}

double shell(const std::string& command) {
    const Clock::time_point t = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return msSince(t);
}

// ID 0..rows-1, the same texts, dates and amounts in both databases.
constexpr const char* kName = "'name ' || ID";
constexpr const char* kAmount = "ID / 4";

void fillLocal(COciSession& s, int rows) {
    run(s, "CREATE TABLE D (N NUMBER)");
    for (int i = 0; i < 10; ++i) run(s, "INSERT INTO D VALUES (" + std::to_string(i) + ")");
    std::string sum = "A0.N", from = "D A0";
    int factors = 1;
    for (long n = 10; n < rows; n *= 10) {
        sum += " + " + std::to_string(n) + " * A" + std::to_string(factors) + ".N";
        from += ", D A" + std::to_string(factors);
        ++factors;
    }
    run(s, "CREATE TABLE T (ID NUMBER, NAME VARCHAR2(30), HIRED DATE, AMT NUMBER(10,2))");
    run(s, "INSERT INTO T SELECT " + sum + ", 'name ' || TO_CHAR(" + sum +
               "), TO_DATE('2020-01-01', 'YYYY-MM-DD') + MOD(" + sum + ", 1000), (" + sum + ") / 4 FROM " +
               from + " WHERE " + sum + " < " + std::to_string(rows));
    run(s, "COMMIT");
}

std::vector<csv::CsvColumn> columns() {
    return {{"ID", "NUMBER", ""}, {"NAME", "VARCHAR2", ""}, {"HIRED", "DATE", ""}, {"AMT", "NUMBER", ""}};
}

struct Export {
    double ms = 0;
    double growth = 0;
};

Export exportRows(COciSession& s, const std::string& path, int limit) {
    csv::ExportSpec spec;
    spec.columns = columns();
    spec.query = csv::exportQuery(spec.columns, "SYSTEM", "T", "");
    spec.rowLimit = limit;
    const double before = residentBytes();
    double peak = before;
    const Clock::time_point t = Clock::now();
    const csv::ExportResult r =
        csv::writeCsvFile(s, spec, path, [&](int) { peak = std::max(peak, residentBytes()); });
    Export e{msSince(t), peak - before};
    if (r.outcome != csv::ExportResult::Outcome::Done || r.rows != limit) {
        std::fprintf(stderr, "export failed: %s (%d rows)\n", r.error.c_str(), r.rows);
        std::exit(1);
    }
    return e;
}

// The export's query read through the cursor, every value's text taken, nothing written.
double fetchOnly(COciSession& s) {
    const std::string sql = csv::exportQuery(columns(), "SYSTEM", "T", "");
    const Clock::time_point t = Clock::now();
    std::size_t bytes = 0;
    const int rc = ruko::db::forEachRow(s, sql, [&](COciCursor& c) {
        for (int i = 0; i < 4; ++i) bytes += std::char_traits<char>::length(s.GetText(c, i));
    });
    if (rc != 0 || bytes == 0) std::exit(1);
    return msSince(t);
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int loadRows = rows / 10;
    ruko::test::TempFolder folder("ruko-csv-bench");
    if (!folder.ok()) return 1;

    COciSession s;
    const std::string service = folder.service();
    if (s.Logon("SYSTEM", "manager", service.c_str()) != 0) return 1;
    std::printf("filling %d rows...\n", rows);
    fillLocal(s, rows);
    run(s, "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY/MM/DD HH24:MI:SS'");

    const std::string plain = folder.file("plain.sqlite");
    shell("sqlite3 " + plain +
          " \"CREATE TABLE T (ID INTEGER, NAME TEXT, HIRED TEXT, AMT REAL);"
          " WITH RECURSIVE C(ID) AS (SELECT 0 UNION ALL SELECT ID + 1 FROM C WHERE ID + 1 < " +
          std::to_string(rows) +
          ") INSERT INTO T SELECT ID, 'name ' || ID, strftime('%Y/%m/%d %H:%M:%S', '2020-01-01', '+' || (ID "
          "% 1000) "
          "|| ' days'), ID / 4.0 FROM C;\"");

    const Export small = exportRows(s, folder.file("small.csv"), loadRows);
    const Export large = exportRows(s, folder.file("large.csv"), rows);
    const double sqliteExport =
        shell("sqlite3 -csv " + plain + " \"SELECT * FROM T\" > " + folder.file("sqlite.csv"));
    std::printf("export of %d rows: %.0f ms; sqlite3 -csv: %.0f ms; ratio %.2f (goal <= 1.5)\n", rows,
                large.ms, sqliteExport, large.ms / sqliteExport);
    std::printf("the session's fetch loop alone over the same query: %.0f ms\n", fetchOnly(s));
    std::printf("resident growth while exporting: %d rows %.1f MiB, %d rows %.1f MiB (goal: no growth)\n",
                loadRows, small.growth / 1048576.0, rows, large.growth / 1048576.0);

    // The load: the first ROWS / 10 rows, with the header, into a table keyed on ID.
    run(s, "CREATE TABLE K (ID NUMBER PRIMARY KEY, NAME VARCHAR2(30), HIRED DATE, AMT NUMBER(10,2))");
    csv::LoadOptions options;
    options.keys = {"ID", "", "", "", ""};
    std::vector<csv::TableColumn> list;
    for (const csv::CsvColumn& c : columns()) list.push_back({c.name, c.type, true});
    Clock::time_point t = Clock::now();
    const csv::LoadResult loaded =
        csv::loadCsvFile(s, "SYSTEM", "K", list, options, folder.file("small.csv"));
    if (loaded.outcome != csv::LoadResult::Outcome::Done || loaded.rows != loadRows || s.Commit() != 0) {
        std::fprintf(stderr, "load failed: %s\n", loaded.error.c_str());
        return 1;
    }
    const double loadMs = msSince(t);
    const std::string target = folder.file("import.sqlite");
    shell("sqlite3 " + target +
          " \"CREATE TABLE K (ID INTEGER PRIMARY KEY, NAME TEXT, HIRED TEXT, AMT REAL)\"");
    const double sqliteImport =
        shell("sqlite3 " + target + " \".import --csv --skip 1 " + folder.file("small.csv") + " K\"");
    std::printf("load of %d rows with a key: %.0f ms; sqlite3 .import: %.0f ms; ratio %.2f (goal <= 3)\n",
                loadRows, loadMs, sqliteImport, loadMs / sqliteImport);
    return 0;
}
