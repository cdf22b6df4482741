// Oracle's errors for constraints SQLite enforces itself.
#include "localdb/translate/constraint_errors.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/common/sqlite_error.h"
#include "localdb/execution/session_context.h"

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
        std::string_view item =
            rest.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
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

}  // namespace

OraError constraintError(SessionContext& ctx, const CompiledStatement& plan) {
    std::string message = sqlite3_errmsg(ctx.db);
    int rc = sqlite3_extended_errcode(ctx.db);
    OraError err = sqliteError(ctx.db, rc);
    if (err.code != 600) return err;
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        OraError named = ctx.catalog ? ctx.catalog->uniqueViolation(message) : OraError{};
        if (named.code) return named;
    }
    const TableDef* table = ctx.catalog ? ctx.catalog->findTableById(plan.targetObjectId) : nullptr;
    std::vector<int> columns = failedColumns(message);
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
