// The dictionary views: their descriptions, their lookup by name, and their installation on a
// session connection as TEMP views.
#include "localdb/dictionary/dictionary.h"

#include <sqlite3.h>

#include <cstdlib>
#include <unordered_map>

#include "base/sql_text.h"
#include "localdb/common/sqlite_error.h"
#include "localdb/dictionary/privilege_views.h"
#include "localdb/dictionary/segments.h"
#include "localdb/dictionary/view_definitions.h"

namespace localdb {

namespace {

ViewDefinition userCounterpart(const ViewDefinition& all) {
    ViewDefinition user;
    user.name = "USER_" + all.name.substr(4);
    for (const ViewColumn& c : all.columns) {
        if (c.desc.name == all.ownerColumn && !all.userKeepsOwner) continue;
        user.columns.push_back({c.desc, ruko::sqlIdentifier(c.desc.name)});
    }
    user.from = "FROM " + ruko::sqlIdentifier(all.name) + " WHERE " + ruko::sqlIdentifier(all.ownerColumn) +
                " = ora_user()";
    return user;
}

// Base views, then the USER_ views derived from the ALL_ views.
const std::vector<ViewDefinition>& allDefinitions() {
    static const std::vector<ViewDefinition> defs = [] {
        std::vector<ViewDefinition> out = baseViewDefinitions();
        for (ViewDefinition& d : privilegeViewDefinitions()) out.push_back(std::move(d));
        for (const ViewDefinition& d : baseViewDefinitions()) {
            if (!d.ownerColumn.empty()) out.push_back(userCounterpart(d));
        }
        return out;
    }();
    return defs;
}

std::string createViewSql(const ViewDefinition& d) {
    std::string sql = "CREATE TEMP VIEW IF NOT EXISTS " + ruko::sqlIdentifier(d.name) + " AS SELECT ";
    for (std::size_t i = 0; i < d.columns.size(); ++i) {
        if (i) sql += ", ";
        sql += d.columns[i].expr + " AS " + ruko::sqlIdentifier(d.columns[i].desc.name);
    }
    if (!d.from.empty()) sql += " " + d.from;
    // An ALL_ view shows the rows of what the session's user may see.
    if (std::string_view visible = allViewVisibility(d.name); !visible.empty())
        sql += std::string(d.from.find(" WHERE ") == std::string::npos ? " WHERE (" : " AND (") +
               std::string(visible) + ")";
    return sql + ";\n";
}

// ora_dict_raw8(n): n as 8 bytes, most significant first (session and process addresses).
void raw8(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto v = static_cast<std::uint64_t>(sqlite3_value_int64(argv[0]));
    unsigned char bytes[8];
    for (int i = 7; i >= 0; --i, v >>= 8) bytes[i] = static_cast<unsigned char>(v & 0xff);
    sqlite3_result_blob(ctx, bytes, 8, SQLITE_TRANSIENT);
}

// ora_dict_product(version): the product name a server of that release reports in
// PRODUCT_COMPONENT_VERSION, with its trailing blank.
void product(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const std::string version = text ? text : "";
    const int major = std::atoi(version.c_str());
    std::string name;
    if (major >= 12)
        name = "Oracle Database " + std::to_string(major) + "c Enterprise Edition ";
    else if (major >= 10)
        name = "Oracle Database " + std::to_string(major) + "g Enterprise Edition ";
    else if (major == 9)
        name = "Oracle9i Enterprise Edition ";
    else if (version.rfind("8.1", 0) == 0)
        name = "Oracle8i Enterprise Edition ";
    else if (major == 8)
        name = "Oracle8 Enterprise Edition ";
    else
        name = "Oracle" + std::to_string(major) + " Server ";
    sqlite3_result_text(ctx, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
}

}  // namespace

const std::vector<DictionaryView>& dictionaryViews() {
    static const std::vector<DictionaryView> views = [] {
        std::vector<DictionaryView> out;
        for (const ViewDefinition& d : allDefinitions()) {
            DictionaryView v;
            v.name = d.name;
            v.sqliteName = d.name;
            v.dbaOnly = d.dbaOnly;
            for (const ViewColumn& c : d.columns) v.columns.push_back(c.desc);
            out.push_back(std::move(v));
        }
        return out;
    }();
    return views;
}

const DictionaryView* findDictionaryView(std::string_view name) {
    static const std::unordered_map<std::string_view, const DictionaryView*> byName = [] {
        std::unordered_map<std::string_view, const DictionaryView*> m;
        for (const DictionaryView& v : dictionaryViews()) m.emplace(v.name, &v);
        return m;
    }();
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

bool installDictionaryViews(sqlite3* db, OraError& err) {
    static const std::string script = [] {
        std::string s;
        for (const ViewDefinition& d : allDefinitions()) s += createViewSql(d);
        return s;
    }();
    int rc = sqlite3_create_function_v2(db, "ora_dict_raw8", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        raw8, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "ora_dict_product", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                        nullptr, product, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        err = sqliteError(db, rc);
        return false;
    }
    if (!registerExtentsTable(db, err)) return false;
    // The views live in the connection's TEMP schema, stored as SQLite stores it by default: in
    // the page cache, spilled to a temporary file only when it outgrows the cache, as sorts
    // and materialised subqueries of big queries are, so that their memory stays bounded.
    char* msg = nullptr;
    rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        err = sqliteError(rc, msg ? msg : "");
        sqlite3_free(msg);
        return false;
    }
    return true;
}

}  // namespace localdb
