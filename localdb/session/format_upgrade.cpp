// The conversion of older files: of format 0, one UPDATE per NUMBER column through a conversion
// function of its own, then the translated parts of the metadata that held native numbers; of
// formats 0 and 1, the constraint triggers stored in the file go.
#include "localdb/session/format_upgrade.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/metadata_reader.h"
#include "localdb/catalog/metadata_schema.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/common/sqlite_error.h"
#include "localdb/ddl/constraints.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/execution/metadata_watch.h"
#include "localdb/execution/session_context.h"
#include "localdb/types/number_arith.h"
#include "localdb/types/number_bytes.h"

namespace localdb {

namespace {

int formatOf(sqlite3* db) {
    sqlite3_stmt* q = nullptr;
    int v = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
        v = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    return v;
}

// The digits the first builds printed for a REAL: the shortest that read back, cut to 16
// when they need all 17 (binary noise such as 0.30000000000000004).
Decimal shownDigits(double v) {
    Decimal d = decimalOf(OraNumber::ofDouble(v));
    if (d.digits.size() > 16) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.16g", v);
        OraError ignored;
        parseDecimal(buf, d, ignored);
    }
    return d;
}

void upgradeNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Decimal d;
    OraError err;
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER:
            d = decimalOf(static_cast<std::int64_t>(sqlite3_value_int64(argv[0])));
            break;
        case SQLITE_FLOAT: {
            const double v = sqlite3_value_double(argv[0]);
            if (!std::isfinite(v)) {
                sqlite3_result_error(ctx, "a value is not a finite number", -1);
                return;
            }
            d = shownDigits(v);
            break;
        }
        case SQLITE_TEXT:
            if (!parseDecimal(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), d, err)) {
                sqlite3_result_error(ctx, err.text().c_str(), -1);
                return;
            }
            break;
        default:
            sqlite3_result_value(ctx, argv[0]);
            return;
    }
    if (!keepPrecision(d, err)) {
        sqlite3_result_error(ctx, err.text().c_str(), -1);
        return;
    }
    const NumberBytes b = encodeNumber(d);
    sqlite3_result_blob(ctx, b.bytes, b.size, SQLITE_TRANSIENT);
}

bool exec(sqlite3* db, const std::string& sql, OraError& err) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    err = sqliteError(db, rc);
    return false;
}

// The stored triggers are all the enforcement triggers of the builds before format 2 (the engine
// stored no others), with the tables of their end-of-statement checks.
bool dropStoredTriggers(sqlite3* db, OraError& err) {
    std::string sql;
    {
        SqliteStmt q;
        if (!q.prepare(db, "SELECT name FROM main.sqlite_master WHERE type = 'trigger'", err)) return false;
        while (q.step(err)) sql += "DROP TRIGGER main.\"" + q.text(0) + "\"; ";
        if (err) return false;
    }
    return exec(db, sql + "DROP TABLE IF EXISTS main.md_fk_checks; DROP TABLE IF EXISTS main.md_fk_pending", err);
}

bool convertNumbers(SessionContext& ctx, OraError& err, std::string& where) {
    std::vector<std::int64_t> tables;
    {
        SqliteStmt q;
        if (!q.prepare(ctx.db, "SELECT OBJECT_ID FROM md_objects WHERE OBJECT_TYPE = 'TABLE' ORDER BY OBJECT_ID",
                       err))
            return false;
        while (q.step(err)) tables.push_back(q.int64(0));
        if (err) return false;
    }
    DdlRun run(ctx);
    for (std::int64_t id : tables) {
        TableDef table;
        if (!readTableDef(ctx.db, id, table, err)) {
            if (err) return false;
            continue;
        }
        where = table.owner + "." + table.name;
        for (const ColumnDef& c : table.columns) {
            if (c.typeCode != kOraNumber) continue;
            const std::string col = "\"" + c.sqliteName() + "\"";
            if (!exec(ctx.db,
                      "UPDATE \"" + table.sqliteName() + "\" SET " + col + " = ora_upgrade_number(" + col +
                          ") WHERE typeof(" + col + ") IN ('integer', 'real', 'text')",
                      err))
                return false;
        }
        if (!retranslateChecks(run, id, err)) return false;
    }
    where.clear();
    return true;
}

bool convert(SessionContext& ctx, int format, OraError& err, std::string& where) {
    return dropStoredTriggers(ctx.db, err) && (format != 0 || convertNumbers(ctx, err, where)) &&
           exec(ctx.db, "PRAGMA user_version = " + std::to_string(kDatabaseFormat), err);
}

}  // namespace

bool upgradeDatabaseFormat(SessionContext& ctx, OraError& err) {
    const int found = formatOf(ctx.db);
    if (found < 0 || found >= kDatabaseFormat) return true;
    if (sqlite3_create_function(ctx.db, "ora_upgrade_number", 1, SQLITE_UTF8, nullptr, upgradeNumber, nullptr,
                                nullptr) != SQLITE_OK) {
        err = sqliteError(ctx.db, sqlite3_errcode(ctx.db));
        return false;
    }
    if (!exec(ctx.db, "BEGIN IMMEDIATE", err)) return false;
    // Another process may have converted it while this one waited for the lock.
    std::string where;
    OraError inner;
    const int format = formatOf(ctx.db);
    const bool ok = format < 0 || format >= kDatabaseFormat ? true : convert(ctx, format, inner, where);
    if (ok && exec(ctx.db, "COMMIT", inner)) {
        sqlite3_create_function(ctx.db, "ora_upgrade_number", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr);
        return ctx.metadataWatch->refreshCatalog(ctx, err);
    }
    sqlite3_exec(ctx.db, "ROLLBACK", nullptr, nullptr, nullptr);
    const char* file = sqlite3_db_filename(ctx.db, "main");
    err = oraError(1122, std::string("database file ") + (file ? file : "") +
                             " failed verification check: " +
                             (found == 0 ? "NUMBER values of an older version (format 0)" + (where.empty() ? "" : " in " + where)
                                         : "the stored constraint triggers of an older version (format " +
                                               std::to_string(found) + ")") +
                             " cannot be converted: " + inner.text());
    return false;
}

}  // namespace localdb
