// Parsing the catalog table-list query (the largest of the browser's list queries) into its
// syntax tree. Baseline: SQLite preparing the same text against plain tables of the same
// columns (SUBSTRB registered as a stand-in function), so the figure reads as a share of what
// the statement costs SQLite itself.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>

#include "localdb/parser/parser.h"

namespace {

constexpr const char* kQuery =
    "SELECT TAB.TABLE_NAME , EXT.CNT , SUBSTRB( COM.COMMENTS , 1 , 80 ) , TAB.NUM_ROWS , TAB.BLOCKS , "
    "TAB.EMPTY_BLOCKS , 0 , 0 , '' , '' , '' , ''  FROM ALL_TABLES TAB  , ( SELECT TABLE_NAME , TABLE_TYPE , "
    "COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = 'BENCH' ) COM  , ( SELECT COUNT( * ) CNT , SEGMENT_NAME "
    "FROM "
    "DBA_EXTENTS WHERE OWNER = 'BENCH' GROUP BY SEGMENT_NAME ) EXT WHERE TAB.OWNER = 'BENCH'   AND "
    "COM.TABLE_NAME = TAB.TABLE_NAME   AND COM.TABLE_TYPE = 'TABLE'   AND EXT.SEGMENT_NAME = TAB.TABLE_NAME "
    "ORDER BY TAB.TABLE_NAME";

// SQLite only needs the name to exist to prepare the statement.
void substrb(sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_null(context); }

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    constexpr int kRounds = 100000;
    std::size_t nodes = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        localdb::SyntaxTree tree;
        localdb::OraError err;
        if (!localdb::parseStatement(kQuery, tree, err)) {
            std::fprintf(stderr, "parse: %s\n", err.text().c_str());
            return 1;
        }
        nodes += tree.query->height;
    }
    double perParse = secondsSince(start) / kRounds;

    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_create_function(db, "SUBSTRB", 3, SQLITE_UTF8, nullptr, substrb, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db,
                     "CREATE TABLE ALL_TABLES(OWNER, TABLE_NAME, NUM_ROWS, BLOCKS, EMPTY_BLOCKS);"
                     "CREATE TABLE ALL_TAB_COMMENTS(OWNER, TABLE_NAME, TABLE_TYPE, COMMENTS);"
                     "CREATE TABLE DBA_EXTENTS(OWNER, SEGMENT_NAME);",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    constexpr int kPrepares = kRounds / 10;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPrepares; ++i) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db));
            return 1;
        }
        sqlite3_finalize(stmt);
    }
    double perPrepare = secondsSince(start) / kPrepares;
    sqlite3_close(db);
    std::printf(
        "parse a catalog list query: %.2f us; SQLite prepares the same text in %.2f us, ratio %.3f (tree height %zu)\n",
        perParse * 1e6, perPrepare * 1e6, perParse / perPrepare, nodes / kRounds);
    return 0;
}
