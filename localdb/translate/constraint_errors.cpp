// Oracle's errors for constraints SQLite enforces itself.
#include "localdb/translate/constraint_errors.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/common/sqlite_error.h"
#include "localdb/session/session_context.h"

namespace localdb {

namespace {

// Column ids of "T5.C1, T5.C2" after "... constraint failed: ".
std::vector<int> failedColumns(std::string_view message) {
    std::vector<int> ids;
    std::size_t colon = message.find(": ");
    if (colon == std::string_view::npos) return ids;
    std::string_view rest = message.substr(colon + 2);
    std::size_t pos = 0;
    while (pos < rest.size()) {
        std::size_t comma = rest.find(',', pos);
        std::string_view item = rest.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        std::size_t dot = item.rfind(".C");
        if (dot != std::string_view::npos) {
            int id = 0;
            for (char c : item.substr(dot + 2)) {
                if (c < '0' || c > '9') break;
                id = id * 10 + (c - '0');
            }
            ids.push_back(id);
        }
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
        while (pos < rest.size() && rest[pos] == ' ') ++pos;
    }
    return ids;
}

// The object id of the unique index "I<n>" of table "T<objectId>" on exactly `columns`.
std::int64_t uniqueIndexOn(sqlite3* db, std::int64_t objectId, std::vector<int> columns) {
    std::sort(columns.begin(), columns.end());
    std::string list = "PRAGMA index_list(\"T" + std::to_string(objectId) + "\")";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, list.c_str(), -1, &s, nullptr) != SQLITE_OK) return 0;
    std::vector<std::string> names;
    while (sqlite3_step(s) == SQLITE_ROW)
        if (sqlite3_column_int(s, 2) == 1) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    for (const std::string& name : names) {
        if (name.size() < 2 || name[0] != 'I') continue;
        std::string info = "PRAGMA index_info(\"" + name + "\")";
        if (sqlite3_prepare_v2(db, info.c_str(), -1, &s, nullptr) != SQLITE_OK) continue;
        std::vector<int> cols;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const char* c = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            if (c && c[0] == 'C') cols.push_back(std::atoi(c + 1));
        }
        sqlite3_finalize(s);
        std::sort(cols.begin(), cols.end());
        if (cols == columns) return std::atoll(name.c_str() + 1);
    }
    return 0;
}

std::string objectName(sqlite3* db, std::int64_t objectId) {
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, "SELECT OWNER, OBJECT_NAME FROM md_objects WHERE OBJECT_ID = ?", -1, &s, nullptr) !=
        SQLITE_OK)
        return out;
    sqlite3_bind_int64(s, 1, objectId);
    if (sqlite3_step(s) == SQLITE_ROW) {
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        out += '.';
        out += reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    }
    sqlite3_finalize(s);
    return out;
}

}  // namespace

OraError constraintError(SessionContext& ctx, const CompiledStatement& plan, int rc) {
    std::string message = sqlite3_errmsg(ctx.db);
    OraError err = sqliteError(rc, message);
    if (err.code != 600) return err;
    const TableDef* table = ctx.catalog ? ctx.catalog->findTableById(plan.targetObjectId) : nullptr;
    std::vector<int> columns = failedColumns(message);
    if ((rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) && !columns.empty()) {
        std::string name;
        if (std::int64_t index = uniqueIndexOn(ctx.db, plan.targetObjectId, columns)) name = objectName(ctx.db, index);
        if (name.empty() && table) {
            // Without the index, the key constraint on exactly these columns names it.
            std::vector<std::string> names;
            for (int id : columns)
                for (const ColumnDef& c : table->columns)
                    if (c.id == id) names.push_back(c.name);
            std::sort(names.begin(), names.end());
            for (const ConstraintDef* con : ctx.catalog->constraintsOf(table->owner, table->name)) {
                if (con->type != 'P' && con->type != 'U') continue;
                std::vector<std::string> cols = con->columns;
                std::sort(cols.begin(), cols.end());
                if (cols == names) name = con->owner + "." + con->name;
            }
        }
        if (!name.empty()) return oraError(1, "unique constraint (" + name + ") violated");
        return oraError(1);
    }
    if (rc == SQLITE_CONSTRAINT_NOTNULL && table && columns.size() == 1) {
        for (const ColumnDef& c : table->columns) {
            if (c.id != columns[0]) continue;
            std::string target = "(\"" + table->owner + "\".\"" + table->name + "\".\"" + c.name + "\")";
            if (plan.dml == DmlKind::Update) return oraError(1407, "cannot update " + target + " to NULL");
            return oraError(1400, "cannot insert NULL into " + target);
        }
    }
    return err;
}

}  // namespace localdb
