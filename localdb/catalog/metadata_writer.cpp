// The object rows of the metadata tables.
#include "localdb/catalog/metadata_writer.h"

#include "localdb/catalog/sqlite_stmt.h"

namespace localdb {

bool insertObjectRow(sqlite3* db, std::int64_t id, std::string_view owner, std::string_view name,
                     std::string_view type, int nameSpace, bool generated, OraError& err) {
    SqliteStmt ins;
    if (!ins.prepare(
            db,
            "INSERT INTO md_objects (OBJECT_ID, OWNER, OBJECT_NAME, OBJECT_TYPE, NAMESPACE, CREATED, "
            "LAST_DDL_TIME, GENERATED) VALUES (?1, ?2, ?3, ?4, ?5, datetime('now', 'localtime'), "
            "datetime('now', 'localtime'), ?6)",
            err))
        return false;
    ins.bind(1, id);
    ins.bind(2, owner);
    ins.bind(3, name);
    ins.bind(4, type);
    ins.bind(5, nameSpace);
    ins.bind(6, generated ? "Y" : "N");
    return ins.run(err);
}

bool renameObjectRow(sqlite3* db, std::int64_t id, std::string_view newName, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(db, "UPDATE md_objects SET OBJECT_NAME = ?2 WHERE OBJECT_ID = ?1", err)) return false;
    q.bind(1, id);
    q.bind(2, newName);
    return q.run(err);
}

bool touchObjectRow(sqlite3* db, std::int64_t id, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(db,
                   "UPDATE md_objects SET LAST_DDL_TIME = datetime('now', 'localtime') WHERE OBJECT_ID = ?1",
                   err))
        return false;
    q.bind(1, id);
    return q.run(err);
}

bool deleteObjectRows(sqlite3* db, std::int64_t id, OraError& err) {
    static const char* const kDeletes[] = {
        "DELETE FROM md_objects WHERE OBJECT_ID = ?1",
        "DELETE FROM md_tables WHERE OBJECT_ID = ?1",
        "DELETE FROM md_storage WHERE OBJECT_ID = ?1",
        "DELETE FROM md_columns WHERE OBJECT_ID = ?1",
        "DELETE FROM md_views WHERE OBJECT_ID = ?1",
        "DELETE FROM md_sequences WHERE OBJECT_ID = ?1",
        "DELETE FROM md_synonyms WHERE OBJECT_ID = ?1",
        "DELETE FROM md_tab_comments WHERE OBJECT_ID = ?1",
        "DELETE FROM md_col_comments WHERE OBJECT_ID = ?1",
        "DELETE FROM md_source WHERE OBJECT_ID = ?1",
        "DELETE FROM md_triggers WHERE OBJECT_ID = ?1",
        "DELETE FROM md_indexes WHERE OBJECT_ID = ?1",
        "DELETE FROM md_ind_columns WHERE INDEX_ID = ?1",
    };
    for (const char* sql : kDeletes) {
        SqliteStmt q;
        if (!q.prepare(db, sql, err)) return false;
        q.bind(1, id);
        if (!q.run(err)) return false;
    }
    return true;
}

}  // namespace localdb
