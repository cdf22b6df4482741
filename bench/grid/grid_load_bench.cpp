// grid_load_bench [ROWS]: builds a local database with a table of ROWS rows (default
// 1,000,000) of four columns (NUMBER, VARCHAR2(30), DATE, NUMBER(10,2)) and one of 1,000 rows,
// under the offscreen platform, and reports side by side:
//   - the time from opening a grid window to its first rows painted, for both tables (goal:
//     the large one within 1.5 times the small one);
//   - the time until all rows are loaded, against the session's own OpenCursor / Fetch /
//     GetText loop over the same data query (goal: at most 2 times);
//   - the longest stall of the event loop while loading (goal: under 50 ms), measured as the
//     longest gap between two ticks of a 0 ms timer running beside the grid's;
//   - the memory the grid holds per loaded row against the bytes of its texts (goal: at most
//     2 times the texts plus 64 bytes).
// Beside the load through the window it reports the loader alone, without a window.
// The large table is filled by one INSERT ... SELECT over a cross join of a ten-row table.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ruko_app.h"
#include "core/services/first_paint.h"
#include "core/services/recording_message_service.h"
#include "core/settings/settings_store.h"
#include "db/oci_session.h"
#include "grid/row_loader.h"
#include "grid/ui/grid_dlg.h"
#include "grid/ui/grid_list.h"
#include "tests/app/logon_without_dialog.h"

namespace {

// The process's resident memory in bytes (Linux).
double residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0;
}

double msSince(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

bool run(COciSession& s, const std::string& sql) {
    if (s.Execute(sql) == 0) return true;
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), s.GetErrorText());
    return false;
}

// The digits table D (0..9) and a table NAME filled with `rows` rows from cross joins of D.
bool fill(COciSession& dba, const char* name, int rows) {
    int factors = 0;
    for (int n = 1; n < rows; n *= 10) ++factors;
    std::string sum = "A0.N", from = "BENCH.D A0";
    for (int i = 1, scale = 10; i < factors; ++i, scale *= 10) {
        sum += " + " + std::to_string(scale) + " * A" + std::to_string(i) + ".N";
        from += ", BENCH.D A" + std::to_string(i);
    }
    const std::string table = std::string("BENCH.") + name;
    return run(dba,
               "CREATE TABLE " + table + " (ID NUMBER, NAME VARCHAR2(30), HIRED DATE, AMT NUMBER(10,2))") &&
           run(dba, "INSERT INTO " + table + " SELECT " + sum + ", 'name ' || TO_CHAR(" + sum +
                        "), TO_DATE('2020-01-01', 'YYYY-MM-DD') + A0.N + 10 * A1.N, (" + sum + ") / 4 FROM " +
                        from + " WHERE " + sum + " < " + std::to_string(rows)) &&
           run(dba, "COMMIT");
}

struct Figures {
    double firstPaint = 0;
    double allLoaded = 0;
    double longestStall = 0;
    int rows = 0;
    double heldPerRow = 0;
    double textPerRow = 0;
    double residentPerRow = 0;
    std::string dataQuery;
};

Figures openAndLoad(const char* table, const grid::GridServices& services) {
    Figures f;
    grid::GridTarget target;
    target.hasOwner = true;
    target.owner = "BENCH";
    target.object = table;
    const double residentBefore = residentBytes();
    QElapsedTimer clock;
    clock.start();
    grid::CGridDlg* g = grid::CGridDlg::open(target, services);
    if (g == nullptr) std::exit(1);
    bool painted = false;
    ruko::whenFirstPainted(g->list().viewport(), [&] {
        f.firstPaint = msSince(clock);
        painted = true;
    });
    g->show();
    qint64 last = clock.nsecsElapsed(), longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (painted) longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    while (!painted || g->loading()) QApplication::processEvents();
    f.allLoaded = msSince(clock);
    tick.stop();
    f.longestStall = static_cast<double>(longest) / 1e6;
    f.rows = g->model().rowCount();
    const grid::RowStore& store = g->model().store();
    const double held =
        static_cast<double>(store.heldBytes()) + static_cast<double>(f.rows) * sizeof(std::uint32_t);
    f.heldPerRow = held / f.rows;
    f.textPerRow = static_cast<double>(store.textBytes()) / f.rows;
    f.dataQuery = g->dataQuery();
    f.residentPerRow = (residentBytes() - residentBefore) / f.rows;
    delete g;
    return f;
}

double sessionLoop(COciSession& s, const std::string& sql) {
    QElapsedTimer clock;
    clock.start();
    COciCursor cursor;
    if (s.OpenCursor(sql, cursor) != 0) std::exit(1);
    const int columns = s.GetColumnCount(cursor);
    while (s.Fetch(cursor) == 0) {
        for (int c = 0; c < columns; ++c) s.GetText(cursor, c);
    }
    s.CloseCursor(cursor);
    return msSince(clock);
}

// The loader alone, into a row store, without a window.
double loaderAlone(COciSession& s, const std::string& sql) {
    QElapsedTimer clock;
    clock.start();
    COciCursor cursor;
    if (s.OpenCursor(sql, cursor) != 0) std::exit(1);
    grid::RowStore store(s.GetColumnCount(cursor));
    grid::RowLoader loader(s);
    loader.start(std::move(cursor), store, -1);
    while (loader.loading()) loader.step(std::chrono::milliseconds(8));
    return msSince(clock);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QApplication qt(argc, argv);
    QTemporaryDir dir;
    const std::string service = "local:" + dir.filePath(QStringLiteral("bench.db")).toStdString();
    ruko::SettingsStore store(dir.filePath(QStringLiteral("Ruko.ini")));
    ruko::RecordingMessageService messages;

    QElapsedTimer setup;
    setup.start();
    COciSession dba;
    if (dba.Logon("SYSTEM", "manager", service.c_str()) != 0 ||
        !run(dba, "CREATE USER BENCH IDENTIFIED BY bench") || !run(dba, "CREATE TABLE BENCH.D (N NUMBER)"))
        return 1;
    for (int i = 0; i < 10; ++i) {
        if (!run(dba, "INSERT INTO BENCH.D VALUES (" + std::to_string(i) + ")")) return 1;
    }
    if (!fill(dba, "SMALL", 1000) || !fill(dba, "LARGE", rows)) return 1;
    std::printf("setup: 1,000 and %d rows in %.0f ms\n", rows, msSince(setup));

    CRukoApp app;
    if (!ruko::test::logOnWithoutDialog(store, app, QStringLiteral("SYSTEM"), QStringLiteral("manager"),
                                        QString::fromStdString(service))
             .ok ||
        app.LogonMainSession() != 0)
        return 1;
    const grid::GridServices services{
        app.session, {app.loginUser, app.loginPassword, app.loginService}, store, messages};

    // A first window warms the program up; neither figure is flattered by going first.
    openAndLoad("SMALL", services);
    const Figures small = openAndLoad("SMALL", services);
    const Figures large = openAndLoad("LARGE", services);
    const double loop = sessionLoop(app.session, large.dataQuery);
    const double alone = loaderAlone(app.session, large.dataQuery);

    std::printf("first rows painted:  1,000 rows %.1f ms, %d rows %.1f ms  (%.2f x; goal <= 1.5)\n",
                small.firstPaint, large.rows, large.firstPaint, large.firstPaint / small.firstPaint);
    std::printf("all rows loaded:     grid %.0f ms, session loop %.0f ms  (%.2f x; goal <= 2)\n",
                large.allLoaded, loop, large.allLoaded / loop);
    std::printf("                     the loader alone, without a window: %.0f ms (%.2f x)\n", alone,
                alone / loop);
    std::printf("longest loop stall:  %.1f ms while loading %d rows (goal < 50)\n", large.longestStall,
                large.rows);
    std::printf("memory per row:      %.1f bytes held, texts %.1f bytes  (goal <= %.1f = 2 x texts + 64)\n",
                large.heldPerRow, large.textPerRow, 2 * large.textPerRow + 64);
    std::printf("                     the process grew by %.1f bytes per row while loading\n",
                large.residentPerRow);
    return 0;
}
