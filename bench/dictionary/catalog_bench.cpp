// Catalog queries through the data dictionary views, against plain SQLite over the same
// metadata, on an owner with 5,000 tables and 50,000 columns.
//
// Every catalog query Ruko sends is filled for the owner BENCH and run through the engine
// (prepare, execute, fetch every row as text); its baseline is a hand-written SQLite query over
// the metadata tables that returns the same rows, stepped with every column read as text.
// Both run in the same process on the same file; the figure is the ratio of their times.
// Usage: dictionary_catalog_bench [database folder]
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/sql_text.h"
#include "core/catalog_queries/detail_queries.h"
#include "core/catalog_queries/folder_queries.h"
#include "core/catalog_queries/probe_queries.h"
#include "core/catalog_queries/script_queries.h"
#include "localdb/engine.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using ruko::fillLiterals;

constexpr int kTables = 5000;
// The texts read are summed here so that reading them cannot be optimised away.
volatile std::size_t g_sink = 0;
constexpr int kColumnsPerTable = 10;

void exec(sqlite3* db, const std::string& sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        std::fprintf(stderr, "setup failed: %s\n%s\n", msg ? msg : "", sql.substr(0, 300).c_str());
        std::exit(1);
    }
}

char* name5(char* buf, const char* prefix, int i) {
    std::snprintf(buf, 64, "%s%05d", prefix, i);
    return buf;
}

#define MD_CONSTRAINT_COLUMNS                                                                            \
    "(OWNER, CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_ID, SEARCH_CONDITION, R_OWNER, R_CONSTRAINT_NAME, " \
    "DELETE_RULE, STATUS, \"DEFERRABLE\", \"DEFERRED\", VALIDATED, GENERATED, INDEX_OWNER, INDEX_NAME, " \
    "LAST_CHANGE, NOT_NULL_COLUMN)"

// Writes the owner's objects straight into the metadata tables, as DDL would have left them,
// with an empty SQLite table and index behind each table and key.
void populate(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    exec(db, "PRAGMA journal_mode = WAL; BEGIN");
    const char* now = "'2024-01-01 10:00:00'";
    char name[64], pk[64], sysc[64];
    std::string sql;
    int sysNo = 50000;
    for (int i = 1; i <= kTables; ++i) {
        const int table = 100000 + i, index = 200000 + i;
        name5(name, "TAB_", i);
        name5(pk, "PK_TAB_", i);
        std::snprintf(sysc, sizeof sysc, "SYS_C%07d", ++sysNo);
        const std::string t = std::to_string(table), x = std::to_string(index), n = name, p = pk;
        sql = "INSERT INTO md_objects VALUES (" + t + ", 'BENCH', '" + n + "', 'TABLE', 1, " + now + ", " +
              now +
              ", 'VALID', 'N');"
              "INSERT INTO md_tables (OBJECT_ID) VALUES (" +
              t +
              ");"
              "INSERT INTO md_storage VALUES (" +
              t +
              ", 'USERS', 10, 40, 1, 255, 65536, 1048576, 1, 2147483645, "
              "NULL, 'YES');"
              "INSERT INTO md_tab_comments VALUES (" +
              t + ", 'Table number " + std::to_string(i) +
              "');"
              "CREATE TABLE \"T" +
              t + "\" (RID INTEGER PRIMARY KEY AUTOINCREMENT";
        for (int c = 1; c <= kColumnsPerTable; ++c) sql += ", C" + std::to_string(c);
        sql += ");";
        for (int c = 1; c <= kColumnsPerTable; ++c) {
            char col[16];
            std::snprintf(col, sizeof col, "COL_%02d", c);
            const std::string k = std::to_string(c);
            if (c == 1)
                sql += "INSERT INTO md_columns VALUES (" + t + ", 1, '" + col +
                       "', 'NUMBER', 2, 22, 10, 0, 'N', NULL, 0, NULL);";
            else if (c % 3 == 0)
                sql += "INSERT INTO md_columns VALUES (" + t + ", " + k + ", '" + col +
                       "', 'DATE', 12, 7, NULL, NULL, 'Y', 'SYSDATE ', 0, NULL);";
            else
                sql += "INSERT INTO md_columns VALUES (" + t + ", " + k + ", '" + col +
                       "', 'VARCHAR2', 1, 30, NULL, NULL, 'Y', NULL, 30, 'B');";
            if (c <= 2)
                sql += "INSERT INTO md_col_comments VALUES (" + t + ", " + k + ", 'Column " + k + "');";
        }
        sql +=
            "INSERT INTO md_objects VALUES (" + x + ", 'BENCH', '" + p + "', 'INDEX', 4, " + now + ", " +
            now +
            ", 'VALID', 'N');"
            "INSERT INTO md_indexes (OBJECT_ID, TABLE_ID, UNIQUENESS) VALUES (" +
            x + ", " + t +
            ", 'UNIQUE');"
            "INSERT INTO md_ind_columns VALUES (" +
            x +
            ", 1, 1, 'ASC');"
            "INSERT INTO md_storage VALUES (" +
            x +
            ", 'USERS', 10, NULL, 2, 255, 65536, 1048576, 1, 2147483645, "
            "NULL, 'YES');"
            "CREATE UNIQUE INDEX \"I" +
            x + "\" ON \"T" + t +
            "\" (C1);"
            "INSERT INTO md_constraints " MD_CONSTRAINT_COLUMNS " VALUES ('BENCH', '" +
            p + "', 'P', " + t +
            ", NULL, NULL, NULL, NULL, 'ENABLED', 'NOT DEFERRABLE', 'IMMEDIATE', 'VALIDATED', 'USER NAME', "
            "'BENCH', '" +
            p + "', " + now +
            ", NULL);"
            "INSERT INTO md_cons_columns VALUES ('BENCH', '" +
            p +
            "', 1, 1);"
            "INSERT INTO md_constraints " MD_CONSTRAINT_COLUMNS " VALUES ('BENCH', '" +
            std::string(sysc) + "', 'C', " + t +
            ", '\"COL_01\" IS NOT NULL', NULL, NULL, NULL, 'ENABLED', 'NOT DEFERRABLE', 'IMMEDIATE', "
            "'VALIDATED', 'GENERATED NAME', NULL, NULL, " +
            now +
            ", 1);"
            "INSERT INTO md_cons_columns VALUES ('BENCH', '" +
            std::string(sysc) + "', 1, NULL);";
        if (i % 10 == 0) {
            char fk[64], ref[64];
            name5(fk, "FK_TAB_", i);
            name5(ref, "PK_TAB_", i - 1);
            sql += "INSERT INTO md_constraints " MD_CONSTRAINT_COLUMNS " VALUES ('BENCH', '" +
                   std::string(fk) + "', 'R', " + t + ", NULL, 'BENCH', '" + ref +
                   "', 'NO ACTION', 'ENABLED', 'NOT DEFERRABLE', 'IMMEDIATE', "
                   "'VALIDATED', 'USER NAME', NULL, NULL, " +
                   now +
                   ", NULL);"
                   "INSERT INTO md_cons_columns VALUES ('BENCH', '" +
                   fk + "', 2, 1);";
        }
        if (i <= 50) {
            const std::string g = std::to_string(400000 + i);
            sql += "INSERT INTO md_objects VALUES (" + g + ", 'BENCH', 'TRG_" + n + "', 'TRIGGER', 3, " +
                   now + ", " + now +
                   ", 'VALID', 'N');"
                   "INSERT INTO md_triggers VALUES (" +
                   g + ", " + t +
                   ", 'BEFORE EACH ROW', 'INSERT', 'TABLE', NULL, "
                   "'REFERENCING NEW AS NEW OLD AS OLD', NULL, 'ENABLED', 'TRG_" +
                   n + "\nBEFORE INSERT ON " + n +
                   "\nFOR EACH ROW\n', 'PL/SQL     ', 'BEGIN\n  NULL;\nEND;');";
        }
        exec(db, sql);
    }
    for (int i = 1; i <= 200; ++i) {
        const std::string v = std::to_string(300000 + i);
        name5(name, "VIEW_", i);
        sql = "INSERT INTO md_objects VALUES (" + v + ", 'BENCH', '" + name + "', 'VIEW', 1, " + now + ", " +
              now +
              ", 'VALID', 'N');"
              "INSERT INTO md_views VALUES (" +
              v +
              ", 'SELECT COL_01, COL_02 FROM TAB_00001');"
              "INSERT INTO md_tab_comments VALUES (" +
              v +
              ", 'View');"
              "INSERT INTO md_columns VALUES (" +
              v +
              ", 1, 'COL_01', 'NUMBER', 2, 22, 10, 0, 'N', NULL, 0, NULL);"
              "INSERT INTO md_columns VALUES (" +
              v + ", 2, 'COL_02', 'VARCHAR2', 1, 30, NULL, NULL, 'Y', NULL, 30, 'B');";
        const std::string q = std::to_string(310000 + i), y = std::to_string(320000 + i),
                          s = std::to_string(330000 + i);
        sql += "INSERT INTO md_objects VALUES (" + q + ", 'BENCH', 'SEQ_" + std::string(name) +
               "', 'SEQUENCE', 1, " + now + ", " + now +
               ", 'VALID', 'N');"
               "INSERT INTO md_sequences VALUES (" +
               q +
               ", 1, '9999999999999999999999999999', 1, 'N', 'N', 20, 21, 2);"
               "INSERT INTO md_objects VALUES (" +
               y + ", 'BENCH', 'SYN_" + std::string(name) + "', 'SYNONYM', 1, " + now + ", " + now +
               ", 'VALID', 'N');"
               "INSERT INTO md_synonyms VALUES (" +
               y +
               ", 'BENCH', 'TAB_00001', NULL);"
               "INSERT INTO md_objects VALUES (" +
               s + ", 'BENCH', 'PROC_" + std::string(name) + "', 'PROCEDURE', 1, " + now + ", " + now +
               ", 'VALID', 'N');";
        for (int line = 1; line <= 10; ++line)
            sql += "INSERT INTO md_source VALUES (" + s + ", " + std::to_string(line) + ", 'line " +
                   std::to_string(line) + "\n');";
        exec(db, sql);
    }
    exec(db,
         "UPDATE md_counters SET VALUE = 500000 WHERE NAME = 'OBJECT_ID';"
         "UPDATE md_counters SET VALUE = VALUE + 1 WHERE NAME = 'CHANGE'; COMMIT");
    sqlite3_close(db);
}

struct Case {
    const char* name;
    std::string engineSql;
    std::string plainSql;
};

// The script queries' name lists hold ten names each.
constexpr std::size_t kListNames = 10;
using NameList = std::array<std::string, kListNames>;

NameList nameList(const char* prefix, int from) {
    NameList names;
    char buf[64];
    for (std::size_t i = 0; i < kListNames; ++i) names[i] = name5(buf, prefix, from + static_cast<int>(i));
    return names;
}

// The names as the baseline's IN list.
std::string quoted(const NameList& names) {
    std::string out;
    for (const std::string& n : names) out += std::string(out.empty() ? "" : " , ") + "'" + n + "'";
    return out;
}

// A script query with each of its `Lists` name lists written for the names, filled with the
// owner and then the names once per list.
template <std::size_t Lists = 1>
std::string fillLists(const catalog::CatalogQuery& q, const std::string& owner, const NameList& names) {
    const std::string text = catalog::withNameLists(q.text, kListNames);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return fillLiterals(text, {std::string_view(I == 0 ? owner : names[(I - 1) % kListNames])...});
    }
    (std::make_index_sequence<1 + Lists * kListNames>{});
}

std::vector<Case> cases() {
    using namespace catalog;
    const std::string o = "BENCH", t = "TAB_02500";
    const NameList tabNames = nameList("TAB_", 2491), viewNames = nameList("VIEW_", 1),
                   seqNames = nameList("SEQ_VIEW_", 1), synNames = nameList("SYN_VIEW_", 1),
                   firstTabNames = nameList("TAB_", 1);
    const std::string tabs = quoted(tabNames), views = quoted(viewNames), seqs = quoted(seqNames),
                      syns = quoted(synNames);
    // Plain fragments over the metadata tables.
    const std::string tables = "md_objects o JOIN md_tables t ON t.OBJECT_ID = o.OBJECT_ID";
    const std::string comments = "LEFT JOIN md_tab_comments m ON m.OBJECT_ID = o.OBJECT_ID";
    // Segment sizes measured once, before the timing (see main).
    const std::string extents = "JOIN temp.segments e ON e.name = ";
    const std::string cols =
        "md_objects o JOIN md_columns c ON c.OBJECT_ID = o.OBJECT_ID LEFT JOIN md_col_comments m ON "
        "m.OBJECT_ID = c.OBJECT_ID AND m.COLUMN_ID = c.COLUMN_ID";
    const std::string cons = "md_constraints k JOIN md_objects t ON t.OBJECT_ID = k.TABLE_ID";
    const std::string consCols =
        "md_cons_columns m JOIN md_constraints k ON k.OWNER = m.OWNER AND k.CONSTRAINT_NAME = "
        "m.CONSTRAINT_NAME "
        "JOIN md_columns c ON c.OBJECT_ID = k.TABLE_ID AND c.COLUMN_ID = m.COLUMN_ID";
    const std::string indexes =
        "md_objects o JOIN md_indexes i ON i.OBJECT_ID = o.OBJECT_ID JOIN md_objects t ON t.OBJECT_ID = "
        "i.TABLE_ID "
        "LEFT JOIN md_storage s ON s.OBJECT_ID = o.OBJECT_ID";
    const std::string tableList =
        "SELECT o.OBJECT_NAME, 0, substr(m.COMMENTS, 1, 80), t.NUM_ROWS, t.BLOCKS, t.EMPTY_BLOCKS, 0, 0, "
        "NULL, NULL, "
        "NULL, NULL FROM " +
        tables + " " + comments +
        " WHERE o.OWNER = 'BENCH' AND o.OBJECT_TYPE = 'TABLE' "
        "ORDER BY o.OBJECT_NAME";
    const std::string tableListExt =
        "SELECT o.OBJECT_NAME, e.CNT, substr(m.COMMENTS, 1, 80), t.NUM_ROWS, t.BLOCKS, t.EMPTY_BLOCKS, 0, 0, "
        "NULL, "
        "NULL, NULL, NULL FROM " +
        tables + " " + comments + " " + extents +
        "'T' || o.OBJECT_ID WHERE o.OWNER = "
        "'BENCH' AND o.OBJECT_TYPE = 'TABLE' ORDER BY o.OBJECT_NAME";
    const std::string indexList =
        "SELECT o.OBJECT_NAME, 0, NULL, 0, 0, 0, 0, 0, i.UNIQUENESS, t.OBJECT_NAME, k.CONSTRAINT_TYPE, NULL "
        "FROM " +
        indexes +
        " LEFT JOIN md_constraints k ON k.OWNER = o.OWNER AND k.CONSTRAINT_NAME = o.OBJECT_NAME AND "
        "k.TABLE_ID = i.TABLE_ID WHERE o.OWNER = 'BENCH' ORDER BY o.OBJECT_NAME";
    const std::string indexListExt =
        "SELECT o.OBJECT_NAME, e.CNT, NULL, 0, 0, 0, 0, 0, i.UNIQUENESS, t.OBJECT_NAME, k.CONSTRAINT_TYPE, "
        "NULL FROM " +
        indexes +
        " LEFT JOIN md_constraints k ON k.OWNER = o.OWNER AND k.CONSTRAINT_NAME = o.OBJECT_NAME AND "
        "k.TABLE_ID = i.TABLE_ID " +
        extents + "'I' || o.OBJECT_ID WHERE o.OWNER = 'BENCH' ORDER BY o.OBJECT_NAME";
    const std::string viewList =
        "SELECT o.OBJECT_NAME, 0, substr(m.COMMENTS, 1, 80), 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL FROM "
        "md_objects o "
        "JOIN md_views w ON w.OBJECT_ID = o.OBJECT_ID " +
        comments + " WHERE o.OWNER = 'BENCH' AND o.OBJECT_TYPE = 'VIEW' ORDER BY o.OBJECT_NAME";
    const std::string fkPairs =
        "FROM md_constraints k1 JOIN md_objects t1 ON t1.OBJECT_ID = k1.TABLE_ID JOIN md_constraints k2 ON "
        "k2.R_OWNER = k1.OWNER AND k2.R_CONSTRAINT_NAME = k1.CONSTRAINT_NAME JOIN md_objects t2 ON "
        "t2.OBJECT_ID = "
        "k2.TABLE_ID WHERE k1.OWNER = 'BENCH' AND t1.OBJECT_NAME IN (" +
        tabs + ")";
    return {
        {"probe DBA_EXTENTS", std::string(kProbeDbaExtents.text), "SELECT * FROM md_objects WHERE 0"},
        {"probe inline view", std::string(kProbeInlineView.text),
         "SELECT * FROM (SELECT 'X' AS DUMMY) WHERE 0"},
        {"probe version", std::string(kProbeVersion.text),
         "SELECT VALUE FROM md_settings WHERE NAME = 'VERSION' UNION ALL SELECT '19.0.0.0.0'"},
        {"TABLE owners", std::string(kTableOwners.text),
         "SELECT DISTINCT o.OWNER FROM " + tables + " ORDER BY 1"},
        {"TABLE list A", fillLiterals(kTableListA.text, {o, o, o}), tableListExt},
        {"TABLE list B", fillLiterals(kTableListB.text, {o, o}), tableList},
        {"TABLE list C", fillLiterals(kTableListC.text, {o}), tableListExt},
        {"TABLE list D", fillLiterals(kTableListD.text, {o}), tableList},
        {"VIEW owners", std::string(kViewOwners.text),
         "SELECT DISTINCT o.OWNER FROM md_objects o JOIN md_views w ON w.OBJECT_ID = o.OBJECT_ID ORDER BY 1"},
        {"VIEW list A", fillLiterals(kViewListA.text, {o, o}), viewList},
        {"VIEW list C", fillLiterals(kViewListC.text, {o}), viewList},
        {"INDEX owners", std::string(kIndexOwners.text),
         "SELECT DISTINCT o.OWNER FROM md_objects o JOIN md_indexes i ON i.OBJECT_ID = o.OBJECT_ID ORDER BY "
         "1"},
        {"INDEX list A", fillLiterals(kIndexListA.text, {o, o, o}), indexListExt},
        {"INDEX list B", fillLiterals(kIndexListB.text, {o, o}), indexList},
        {"INDEX list C", fillLiterals(kIndexListC.text, {o}), indexListExt},
        {"INDEX list D", fillLiterals(kIndexListD.text, {o}), indexList},
        {"CONSTRAINT owners", std::string(kConstraintOwners.text),
         "SELECT DISTINCT OWNER FROM md_constraints ORDER BY 1"},
        {"CONSTRAINT list", fillLiterals(kConstraintListA.text, {o}),
         "SELECT k.CONSTRAINT_NAME, 0, k.SEARCH_CONDITION, 0, 0, 0, 0, 0, k.CONSTRAINT_TYPE, t.OBJECT_NAME, "
         "k.R_OWNER, "
         "k.R_CONSTRAINT_NAME FROM " +
             cons + " WHERE k.OWNER = 'BENCH' ORDER BY k.CONSTRAINT_NAME"},
        {"OBJECT owners", std::string(kObjectOwners.text),
         "SELECT DISTINCT OWNER FROM md_objects WHERE OBJECT_TYPE NOT IN ('INDEX', 'TRIGGER') ORDER BY 1"},
        {"OBJECT list", fillLiterals(kObjectListA.text, {o}),
         "SELECT OBJECT_NAME, 0, OBJECT_TYPE, 0, 0, 0, 0, 0, STATUS, NULL, NULL, NULL FROM md_objects WHERE "
         "OBJECT_TYPE NOT IN ('INDEX', 'TRIGGER') AND OWNER = 'BENCH' ORDER BY OBJECT_NAME"},
        {"SEQ owners", std::string(kSequenceOwners.text),
         "SELECT DISTINCT o.OWNER FROM md_objects o JOIN md_sequences q ON q.OBJECT_ID = o.OBJECT_ID ORDER "
         "BY 1"},
        {"SEQ list", fillLiterals(kSequenceListA.text, {o}),
         "SELECT o.OBJECT_NAME, 0, NULL, q.MIN_VALUE, q.MAX_VALUE, q.INCREMENT_BY, q.CACHE_SIZE, "
         "q.LAST_NUMBER, "
         "q.CYCLE_FLAG, q.ORDER_FLAG, NULL, NULL FROM md_objects o JOIN md_sequences q ON q.OBJECT_ID = "
         "o.OBJECT_ID "
         "WHERE o.OWNER = 'BENCH' ORDER BY o.OBJECT_NAME"},
        {"LOCK owners", std::string(kLockOwners.text), "SELECT DISTINCT osuser FROM reg.sessions ORDER BY 1"},
        {"LOCK list", fillLiterals(kLockListA.text, {"nobody"}),
         "SELECT o.OBJECT_NAME, 0, r.username FROM reg.row_locks l JOIN reg.sessions r ON r.sid = l.sid JOIN "
         "md_objects o ON o.OBJECT_ID = l.object_id WHERE r.osuser = 'nobody' ORDER BY 1"},
        {"table columns", fillLiterals(kTableColumns.text, {o, t}),
         "SELECT c.COLUMN_ID, c.COLUMN_NAME, c.DATA_TYPE, c.DATA_LENGTH, c.DATA_PRECISION, c.DATA_SCALE, "
         "c.NULLABLE, "
         "length(c.DATA_DEFAULT), c.DATA_DEFAULT, m.COMMENTS FROM " +
             cols +
             " WHERE o.OWNER = 'BENCH' AND o.NAMESPACE = 1 AND o.OBJECT_NAME = 'TAB_02500' ORDER BY "
             "c.COLUMN_ID"},
        {"index columns", fillLiterals(kIndexColumns.text, {o, "PK_TAB_02500"}),
         "SELECT x.COLUMN_POSITION, t.OBJECT_NAME, c.COLUMN_NAME, c.DATA_TYPE, c.DATA_LENGTH, "
         "c.DATA_PRECISION, "
         "c.DATA_SCALE, length(c.DATA_DEFAULT), substr(m.COMMENTS, 1, 80) FROM md_objects o JOIN md_indexes "
         "i ON "
         "i.OBJECT_ID = o.OBJECT_ID JOIN md_objects t ON t.OBJECT_ID = i.TABLE_ID JOIN md_ind_columns x ON "
         "x.INDEX_ID "
         "= i.OBJECT_ID JOIN md_columns c ON c.OBJECT_ID = i.TABLE_ID AND c.COLUMN_ID = x.COLUMN_ID LEFT "
         "JOIN "
         "md_col_comments m ON m.OBJECT_ID = c.OBJECT_ID AND m.COLUMN_ID = c.COLUMN_ID WHERE o.OWNER = "
         "'BENCH' AND "
         "o.NAMESPACE = 4 AND o.OBJECT_NAME = 'PK_TAB_02500' ORDER BY c.COLUMN_ID"},
        {"constraint columns", fillLiterals(kConstraintColumns.text, {o, "PK_TAB_02500", t}),
         "SELECT m.POSITION, c.COLUMN_NAME FROM " + consCols +
             " WHERE k.OWNER = 'BENCH' AND k.CONSTRAINT_NAME = 'PK_TAB_02500'"},
        {"DDL table columns", fillLiterals(kDdlTableColumns.text, {o, t}),
         "SELECT c.COLUMN_ID, c.COLUMN_NAME, c.DATA_TYPE, c.DATA_LENGTH, c.DATA_PRECISION, c.DATA_SCALE, "
         "length(c.DATA_DEFAULT), c.DATA_DEFAULT, c.NULLABLE FROM md_objects o JOIN md_columns c ON "
         "c.OBJECT_ID = "
         "o.OBJECT_ID WHERE o.OWNER = 'BENCH' AND o.NAMESPACE = 1 AND o.OBJECT_NAME = 'TAB_02500' ORDER BY "
         "c.COLUMN_ID"},
        {"DDL table storage", fillLiterals(kDdlTableStorage.text, {o, t}),
         "SELECT s.TABLESPACE_NAME, s.PCT_FREE, s.PCT_USED, s.INI_TRANS, s.MAX_TRANS, s.INITIAL_EXTENT, "
         "s.NEXT_EXTENT, s.MIN_EXTENTS, s.MAX_EXTENTS, s.PCT_INCREASE FROM " +
             tables +
             " JOIN md_storage s ON s.OBJECT_ID = o.OBJECT_ID WHERE o.OWNER = 'BENCH' AND o.NAMESPACE = 1 "
             "AND o.OBJECT_NAME = 'TAB_02500'"},
        {"DDL table comments", fillLists(kDdlTableComments, o, tabNames),
         "SELECT o.OBJECT_TYPE, o.OBJECT_NAME, m.COMMENTS FROM md_objects o " + comments +
             " WHERE o.OWNER = 'BENCH' AND o.NAMESPACE = 1 AND o.OBJECT_NAME IN (" + tabs +
             ") AND o.OBJECT_TYPE = 'TABLE'"},
        {"DDL view comments", fillLists(kDdlViewComments, o, viewNames),
         "SELECT o.OBJECT_TYPE, o.OBJECT_NAME, m.COMMENTS FROM md_objects o " + comments +
             " WHERE o.OWNER = 'BENCH' AND o.NAMESPACE = 1 AND o.OBJECT_NAME IN (" + views +
             ") AND o.OBJECT_TYPE = 'VIEW'"},
        {"DDL column comments", fillLiterals(kDdlColumnComments.text, {o, t}),
         "SELECT c.COLUMN_NAME, m.COMMENTS FROM " + cols +
             " WHERE o.OWNER = 'BENCH' AND o.NAMESPACE = 1 AND o.OBJECT_NAME = 'TAB_02500' ORDER BY "
             "c.COLUMN_ID"},
        {"DDL views", fillLists(kDdlViews, o, viewNames),
         "SELECT o.OBJECT_NAME, w.TEXT FROM md_objects o JOIN md_views w ON w.OBJECT_ID = o.OBJECT_ID WHERE "
         "o.OWNER "
         "= 'BENCH' AND o.NAMESPACE = 1 AND o.OBJECT_NAME IN (" +
             views + ") ORDER BY 1"},
        {"DDL sequences", fillLists(kDdlSequences, o, seqNames),
         "SELECT o.OBJECT_NAME, q.MIN_VALUE, q.MAX_VALUE, q.INCREMENT_BY, q.CYCLE_FLAG, q.ORDER_FLAG, "
         "q.CACHE_SIZE, "
         "q.LAST_NUMBER FROM md_objects o JOIN md_sequences q ON q.OBJECT_ID = o.OBJECT_ID WHERE o.OWNER = "
         "'BENCH' "
         "AND o.NAMESPACE = 1 AND o.OBJECT_NAME IN (" +
             seqs + ") ORDER BY 1"},
        {"DDL synonyms", fillLists(kDdlSynonyms, o, synNames),
         "SELECT o.OBJECT_NAME, y.TABLE_OWNER, y.TABLE_NAME, y.DB_LINK FROM md_objects o JOIN md_synonyms y "
         "ON "
         "y.OBJECT_ID = o.OBJECT_ID WHERE o.OWNER = 'BENCH' AND o.NAMESPACE = 1 AND o.OBJECT_NAME IN (" +
             syns + ") ORDER BY 1"},
        {"DDL source", fillLiterals(kDdlSource.text, {o, "PROC_VIEW_00100"}),
         "SELECT x.TEXT FROM md_objects o JOIN md_source x ON x.OBJECT_ID = o.OBJECT_ID WHERE o.OWNER = "
         "'BENCH' AND "
         "o.NAMESPACE = 1 AND o.OBJECT_NAME = 'PROC_VIEW_00100' ORDER BY x.LINE"},
        {"DDL triggers", fillLists(kDdlTriggers, o, firstTabNames),
         "SELECT g.WHEN_CLAUSE, g.DESCRIPTION, g.TRIGGER_BODY FROM md_objects o JOIN md_triggers g ON "
         "g.OBJECT_ID = "
         "o.OBJECT_ID JOIN md_objects t ON t.OBJECT_ID = g.TABLE_ID WHERE t.OWNER = 'BENCH' AND t.NAMESPACE "
         "= 1 AND t.OBJECT_NAME IN (" +
             quoted(firstTabNames) + ") ORDER BY t.OBJECT_NAME, o.OBJECT_NAME"},
        {"DDL drop dependent", fillLists(kDdlDropDependent, o, tabNames),
         "SELECT k2.OWNER, k2.CONSTRAINT_NAME, t2.OBJECT_NAME " + fkPairs + " ORDER BY 3, 2"},
        {"DDL indexes", fillLists(kDdlIndexes, o, tabNames),
         "SELECT o.OWNER, o.OBJECT_NAME, t.OBJECT_NAME, k.CONSTRAINT_TYPE, s.PCT_FREE, s.TABLESPACE_NAME, "
         "s.INI_TRANS, s.MAX_TRANS, s.INITIAL_EXTENT, s.NEXT_EXTENT, s.MIN_EXTENTS, s.MAX_EXTENTS, "
         "s.PCT_INCREASE "
         "FROM " +
             indexes +
             " LEFT JOIN md_constraints k ON k.OWNER = o.OWNER AND k.CONSTRAINT_NAME = "
             "o.OBJECT_NAME WHERE t.OWNER = 'BENCH' AND t.NAMESPACE = 1 AND t.OBJECT_NAME IN (" +
             tabs + ") AND o.GENERATED = 'N' ORDER BY 2"},
        {"DDL index columns", fillLiterals(kDdlIndexColumns.text, {o, "PK_TAB_02500", o, t}),
         "SELECT x.COLUMN_POSITION, c.COLUMN_NAME FROM md_objects o JOIN md_indexes i ON i.OBJECT_ID = "
         "o.OBJECT_ID "
         "JOIN md_ind_columns x ON x.INDEX_ID = i.OBJECT_ID JOIN md_columns c ON c.OBJECT_ID = i.TABLE_ID "
         "AND "
         "c.COLUMN_ID = x.COLUMN_ID WHERE o.OWNER = 'BENCH' AND o.NAMESPACE = 4 AND o.OBJECT_NAME = "
         "'PK_TAB_02500' ORDER BY 1"},
        {"DDL constraints", fillLists(kDdlConstraints, o, tabNames),
         "SELECT t.OBJECT_NAME, k.CONSTRAINT_NAME, k.CONSTRAINT_TYPE, k.SEARCH_CONDITION, k.R_OWNER, "
         "k.R_CONSTRAINT_NAME, k.GENERATED FROM " +
             cons + " WHERE k.OWNER = 'BENCH' AND t.OBJECT_NAME IN (" + tabs +
             ") AND k.CONSTRAINT_TYPE IN ('C', 'P', 'U') ORDER BY 1, 2"},
        {"DDL key columns", fillLiterals(kDdlConsColumns.text, {o, "PK_TAB_02500"}),
         "SELECT m.POSITION, c.COLUMN_NAME FROM " + consCols +
             " WHERE k.OWNER = 'BENCH' AND k.CONSTRAINT_NAME = 'PK_TAB_02500' ORDER BY 1"},
        {"DDL key index", fillLiterals(kDdlConstraintIndex.text, {o, "PK_TAB_02500", o, t}),
         "SELECT o.OWNER, o.OBJECT_NAME, s.PCT_FREE, s.TABLESPACE_NAME, s.INI_TRANS, s.MAX_TRANS, "
         "s.INITIAL_EXTENT, "
         "s.NEXT_EXTENT, s.MIN_EXTENTS, s.MAX_EXTENTS, s.PCT_INCREASE FROM " +
             indexes +
             " WHERE o.OWNER = 'BENCH' AND o.NAMESPACE = 4 AND o.OBJECT_NAME = 'PK_TAB_02500' AND t.OWNER = "
             "'BENCH' AND t.OBJECT_NAME = "
             "'TAB_02500'"},
        {"DDL dependent constraints", fillLists<2>(kDdlDependentConstraints, o, tabNames),
         "SELECT t1.OBJECT_NAME, k1.CONSTRAINT_NAME, k2.OWNER, k2.CONSTRAINT_NAME, t2.OBJECT_NAME, "
         "k2.GENERATED " +
             fkPairs + " AND t2.OBJECT_NAME NOT IN (" + tabs + ") ORDER BY 5, 4"},
        {"DDL constraint columns", fillLiterals(kDdlConsColumnsOfTable.text, {o, "FK_TAB_02500", t}),
         "SELECT m.POSITION, c.COLUMN_NAME FROM " + consCols +
             " WHERE k.OWNER = 'BENCH' AND k.CONSTRAINT_NAME = 'FK_TAB_02500' ORDER BY 1"},
        {"DDL foreign keys", fillLists(kDdlForeignKeys, o, tabNames),
         "SELECT t1.OBJECT_NAME, k1.CONSTRAINT_NAME, k1.CONSTRAINT_TYPE, k1.SEARCH_CONDITION, k1.R_OWNER, "
         "k1.R_CONSTRAINT_NAME, k1.GENERATED, t2.OBJECT_NAME FROM md_constraints k1 JOIN md_objects t1 ON "
         "t1.OBJECT_ID = k1.TABLE_ID JOIN md_constraints k2 ON k2.OWNER = k1.R_OWNER AND k2.CONSTRAINT_NAME "
         "= "
         "k1.R_CONSTRAINT_NAME JOIN md_objects t2 ON t2.OBJECT_ID = k2.TABLE_ID WHERE k1.OWNER = 'BENCH' AND "
         "t1.OBJECT_NAME IN (" +
             tabs + ") AND k1.CONSTRAINT_TYPE = 'R' ORDER BY 1, 2"},
        {"DDL referenced columns", fillLiterals(kDdlReferencedColumns.text, {o, "PK_TAB_02499"}),
         "SELECT m.POSITION, c.COLUMN_NAME FROM " + consCols +
             " WHERE k.OWNER = 'BENCH' AND k.CONSTRAINT_NAME = 'PK_TAB_02499' ORDER BY 1"},
    };
}

// Seconds per run, repeating until at least 0.3 s have passed (and at least 3 runs).
template <typename F>
double timePerRun(F&& run, long& rows) {
    int runs = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    do {
        rows = run();
        ++runs;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (runs < 3 || elapsed < 0.3);
    return elapsed / runs;
}

long runEngine(localdb::Session& session, const std::string& sql) {
    localdb::OraError err;
    auto stmt = session.prepare(sql, err);
    if (!stmt || !stmt->execute(err)) {
        std::fprintf(stderr, "engine failed: %s\n  %s\n", err.text().c_str(), sql.c_str());
        return -1;
    }
    long rows = 0;
    std::size_t bytes = 0;
    const int n = static_cast<int>(stmt->columns().size());
    while (stmt->fetch(err)) {
        ++rows;
        for (int c = 0; c < n; ++c) bytes += stmt->text(c).size();
    }
    if (err) std::fprintf(stderr, "engine fetch failed: %s\n", err.text().c_str());
    g_sink = g_sink + bytes;
    return rows;
}

long runPlain(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain failed: %s\n  %s\n", sqlite3_errmsg(db), sql.c_str());
        return -1;
    }
    long rows = 0;
    std::size_t bytes = 0;
    const int n = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < n; ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            if (text) bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
        }
    }
    sqlite3_finalize(stmt);
    g_sink = g_sink + bytes;
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    const ruko::test::TempFolder folder("ruko-dict-bench");
    const std::string dir = argc > 1 ? std::string(argv[1]) : folder.path();
    if (dir.empty()) return 1;
    const std::string path = dir + "/bench.db";
    localdb::OraError err;
    {
        auto creator = localdb::Session::logon(path, "SYSTEM", "manager", err);
        if (!creator || !creator->execute("CREATE USER BENCH IDENTIFIED BY bench", err)) {
            std::fprintf(stderr, "cannot create the database: %s\n", err.text().c_str());
            return 1;
        }
    }
    populate(path);
    auto session = localdb::Session::logon(path, "SYSTEM", "manager", err);
    if (!session) {
        std::fprintf(stderr, "logon failed: %s\n", err.text().c_str());
        return 1;
    }
    // The baseline's connection sees the registry as the engine's does.
    sqlite3* plain = nullptr;
    sqlite3_open_v2(path.c_str(), &plain, SQLITE_OPEN_READONLY, nullptr);
    const std::string attach = "ATTACH DATABASE 'file:" + path + "-reg?mode=ro' AS reg";
    sqlite3_exec(plain, attach.c_str(), nullptr, nullptr, nullptr);
    // The baseline knows every segment's extent count beforehand, as a server's catalog does.
    sqlite3_exec(plain,
                 "CREATE TEMP TABLE segments AS SELECT name, max(1, (pgsize + 65535) / 65536) AS CNT "
                 "FROM dbstat('main', 1)",
                 nullptr, nullptr, nullptr);

    std::printf("%-28s %8s %10s %10s %7s\n", "catalog query", "rows", "engine ms", "sqlite ms", "ratio");
    double worst = 0;
    const char* worstName = "";
    for (const Case& c : cases()) {
        long engineRows = 0, plainRows = 0;
        const double e = timePerRun([&] { return runEngine(*session, c.engineSql); }, engineRows);
        const double p = timePerRun([&] { return runPlain(plain, c.plainSql); }, plainRows);
        const double ratio = e / std::max(p, 1e-9);
        std::printf("%-28s %8ld %10.3f %10.3f %7.2f%s\n", c.name, engineRows, e * 1e3, p * 1e3, ratio,
                    engineRows == plainRows ? "" : "  (row counts differ)");
        if (ratio > worst) {
            worst = ratio;
            worstName = c.name;
        }
    }
    std::printf("worst ratio %.2f (%s); goal: at most 5\n", worst, worstName);
    sqlite3_close(plain);
    session.reset();
    return 0;
}
