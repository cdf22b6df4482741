// Creating the metadata tables, and the counters and user rows kept in them.
//
// Every lookup the engine makes in the metadata has an index that fits it; an index added later
// is created in existing files when they are opened (kNewestMetadataObjects).
#include "localdb/catalog/metadata_schema.h"

#include <sqlite3.h>

#include "localdb/catalog/privileges.h"
#include "localdb/catalog/sqlite_stmt.h"

namespace localdb {

namespace {

constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS md_counters (NAME TEXT PRIMARY KEY, VALUE INTEGER NOT NULL);
INSERT OR IGNORE INTO md_counters VALUES ('OBJECT_ID', 70000), ('USER_ID', 100),
    ('SYS_CONSTRAINT', 10000), ('CHANGE', 0);
CREATE TABLE IF NOT EXISTS md_settings (NAME TEXT PRIMARY KEY, VALUE TEXT);
CREATE TABLE IF NOT EXISTS md_users (
    USER_ID INTEGER PRIMARY KEY,
    USERNAME TEXT NOT NULL UNIQUE,
    PASSWORD_HASH TEXT NOT NULL,
    IS_DBA INTEGER NOT NULL DEFAULT 0,
    CREATED TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS md_objects (
    OBJECT_ID INTEGER PRIMARY KEY,
    OWNER TEXT NOT NULL,
    OBJECT_NAME TEXT NOT NULL,
    OBJECT_TYPE TEXT NOT NULL,
    NAMESPACE INTEGER NOT NULL,
    CREATED TEXT NOT NULL,
    LAST_DDL_TIME TEXT NOT NULL,
    STATUS TEXT NOT NULL DEFAULT 'VALID',
    GENERATED TEXT NOT NULL DEFAULT 'N',
    UNIQUE (OWNER, NAMESPACE, OBJECT_NAME));
CREATE INDEX IF NOT EXISTS md_objects_name ON md_objects (OBJECT_NAME);
CREATE INDEX IF NOT EXISTS md_objects_invalid ON md_objects (OBJECT_ID) WHERE STATUS <> 'VALID';
CREATE TABLE IF NOT EXISTS md_tables (
    OBJECT_ID INTEGER PRIMARY KEY,
    NUM_ROWS INTEGER, BLOCKS INTEGER, EMPTY_BLOCKS INTEGER, AVG_SPACE INTEGER,
    CHAIN_CNT INTEGER, AVG_ROW_LEN INTEGER, SAMPLE_SIZE INTEGER, LAST_ANALYZED TEXT);
CREATE TABLE IF NOT EXISTS md_storage (
    OBJECT_ID INTEGER PRIMARY KEY,
    TABLESPACE_NAME TEXT NOT NULL DEFAULT 'USERS',
    PCT_FREE INTEGER, PCT_USED INTEGER, INI_TRANS INTEGER, MAX_TRANS INTEGER,
    INITIAL_EXTENT INTEGER, NEXT_EXTENT INTEGER, MIN_EXTENTS INTEGER, MAX_EXTENTS INTEGER,
    PCT_INCREASE INTEGER, LOGGING TEXT NOT NULL DEFAULT 'YES');
CREATE TABLE IF NOT EXISTS md_columns (
    OBJECT_ID INTEGER NOT NULL,
    COLUMN_ID INTEGER NOT NULL,
    COLUMN_NAME TEXT NOT NULL,
    DATA_TYPE TEXT NOT NULL,
    TYPE_CODE INTEGER NOT NULL,
    DATA_LENGTH INTEGER NOT NULL,
    DATA_PRECISION INTEGER,
    DATA_SCALE INTEGER,
    NULLABLE TEXT NOT NULL DEFAULT 'Y',
    DATA_DEFAULT TEXT,
    CHAR_LENGTH INTEGER NOT NULL DEFAULT 0,
    CHAR_USED TEXT,
    PRIMARY KEY (OBJECT_ID, COLUMN_ID),
    UNIQUE (OBJECT_ID, COLUMN_NAME));
CREATE TABLE IF NOT EXISTS md_constraints (
    OWNER TEXT NOT NULL,
    CONSTRAINT_NAME TEXT NOT NULL,
    CONSTRAINT_TYPE TEXT NOT NULL,
    TABLE_ID INTEGER NOT NULL,
    SEARCH_CONDITION TEXT,
    R_OWNER TEXT,
    R_CONSTRAINT_NAME TEXT,
    DELETE_RULE TEXT,
    STATUS TEXT NOT NULL DEFAULT 'ENABLED',
    "DEFERRABLE" TEXT NOT NULL DEFAULT 'NOT DEFERRABLE',
    "DEFERRED" TEXT NOT NULL DEFAULT 'IMMEDIATE',
    VALIDATED TEXT NOT NULL DEFAULT 'VALIDATED',
    GENERATED TEXT NOT NULL,
    INDEX_OWNER TEXT,
    INDEX_NAME TEXT,
    LAST_CHANGE TEXT NOT NULL,
    NOT_NULL_COLUMN INTEGER,
    SQLITE_CONDITION TEXT,
    PRIMARY KEY (OWNER, CONSTRAINT_NAME));
CREATE INDEX IF NOT EXISTS md_constraints_table ON md_constraints (TABLE_ID);
CREATE INDEX IF NOT EXISTS md_constraints_ref ON md_constraints (R_OWNER, R_CONSTRAINT_NAME);
CREATE INDEX IF NOT EXISTS md_constraints_name ON md_constraints (CONSTRAINT_NAME);
CREATE INDEX IF NOT EXISTS md_constraints_index ON md_constraints (INDEX_OWNER, INDEX_NAME);
CREATE TABLE IF NOT EXISTS md_cons_columns (
    OWNER TEXT NOT NULL,
    CONSTRAINT_NAME TEXT NOT NULL,
    COLUMN_ID INTEGER NOT NULL,
    POSITION INTEGER,
    PRIMARY KEY (OWNER, CONSTRAINT_NAME, COLUMN_ID));
CREATE TABLE IF NOT EXISTS md_indexes (
    OBJECT_ID INTEGER PRIMARY KEY,
    TABLE_ID INTEGER NOT NULL,
    UNIQUENESS TEXT NOT NULL,
    INDEX_TYPE TEXT NOT NULL DEFAULT 'NORMAL',
    BLEVEL INTEGER, LEAF_BLOCKS INTEGER, DISTINCT_KEYS INTEGER, AVG_LEAF_BLOCKS_PER_KEY INTEGER,
    AVG_DATA_BLOCKS_PER_KEY INTEGER, CLUSTERING_FACTOR INTEGER, NUM_ROWS INTEGER,
    SAMPLE_SIZE INTEGER, LAST_ANALYZED TEXT);
CREATE INDEX IF NOT EXISTS md_indexes_table ON md_indexes (TABLE_ID);
CREATE TABLE IF NOT EXISTS md_ind_columns (
    INDEX_ID INTEGER NOT NULL,
    COLUMN_POSITION INTEGER NOT NULL,
    COLUMN_ID INTEGER NOT NULL,
    DESCEND TEXT NOT NULL DEFAULT 'ASC',
    PRIMARY KEY (INDEX_ID, COLUMN_POSITION));
CREATE TABLE IF NOT EXISTS md_views (OBJECT_ID INTEGER PRIMARY KEY, TEXT TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS md_sequences (
    OBJECT_ID INTEGER PRIMARY KEY,
    MIN_VALUE NOT NULL,
    MAX_VALUE NOT NULL,
    INCREMENT_BY NOT NULL,
    CYCLE_FLAG TEXT NOT NULL,
    ORDER_FLAG TEXT NOT NULL,
    CACHE_SIZE INTEGER NOT NULL,
    LAST_NUMBER NOT NULL,
    NEXT_VALUE NOT NULL);
CREATE TABLE IF NOT EXISTS md_synonyms (
    OBJECT_ID INTEGER PRIMARY KEY,
    TABLE_OWNER TEXT,
    TABLE_NAME TEXT NOT NULL,
    DB_LINK TEXT);
CREATE TABLE IF NOT EXISTS md_tab_comments (OBJECT_ID INTEGER PRIMARY KEY, COMMENTS TEXT);
CREATE TABLE IF NOT EXISTS md_col_comments (
    OBJECT_ID INTEGER NOT NULL,
    COLUMN_ID INTEGER NOT NULL,
    COMMENTS TEXT,
    PRIMARY KEY (OBJECT_ID, COLUMN_ID));
CREATE TABLE IF NOT EXISTS md_source (
    OBJECT_ID INTEGER NOT NULL,
    LINE INTEGER NOT NULL,
    TEXT TEXT NOT NULL,
    PRIMARY KEY (OBJECT_ID, LINE));
CREATE TABLE IF NOT EXISTS md_triggers (
    OBJECT_ID INTEGER PRIMARY KEY,
    TABLE_ID INTEGER NOT NULL,
    TRIGGER_TYPE TEXT NOT NULL,
    TRIGGERING_EVENT TEXT NOT NULL,
    BASE_OBJECT_TYPE TEXT NOT NULL DEFAULT 'TABLE',
    COLUMN_NAME TEXT,
    REFERENCING_NAMES TEXT NOT NULL,
    WHEN_CLAUSE TEXT,
    STATUS TEXT NOT NULL DEFAULT 'ENABLED',
    DESCRIPTION TEXT NOT NULL,
    ACTION_TYPE TEXT NOT NULL DEFAULT 'PL/SQL',
    TRIGGER_BODY TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS md_triggers_table ON md_triggers (TABLE_ID);
CREATE TABLE IF NOT EXISTS md_identity (
    TABLE_ID INTEGER PRIMARY KEY,
    COLUMN_ID INTEGER NOT NULL,
    SEQUENCE_ID INTEGER NOT NULL,
    GENERATION_TYPE TEXT NOT NULL,
    DEFAULT_ON_NULL TEXT NOT NULL,
    START_WITH NOT NULL);
CREATE TABLE IF NOT EXISTS md_default_on_null (
    OBJECT_ID INTEGER NOT NULL,
    COLUMN_ID INTEGER NOT NULL,
    PRIMARY KEY (OBJECT_ID, COLUMN_ID));
CREATE TABLE IF NOT EXISTS md_iot (
    OBJECT_ID INTEGER PRIMARY KEY,
    PCT_THRESHOLD INTEGER NOT NULL,
    INCLUDE_COLUMN INTEGER,
    OVERFLOW_ID INTEGER,
    NEXT_RID INTEGER NOT NULL DEFAULT 1);
CREATE INDEX IF NOT EXISTS md_iot_overflow ON md_iot (OVERFLOW_ID);
CREATE TABLE IF NOT EXISTS md_accounts (
    USERNAME TEXT PRIMARY KEY,
    FAILED_LOGINS INTEGER NOT NULL DEFAULT 0,
    STATUS TEXT NOT NULL DEFAULT 'OPEN',
    LOCK_DATE TEXT);
)SQL";

}  // namespace

namespace {

bool pragmaHasRows(sqlite3* db, const char* sql, const char* name, bool& exists, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(db, sql, err)) return false;
    q.bind(1, name);
    exists = q.step(err);
    return !err;
}

}  // namespace

bool schemaHasTable(sqlite3* db, const char* name, bool& exists, OraError& err) {
    return pragmaHasRows(db, "SELECT 1 FROM main.pragma_table_info(?1)", name, exists, err);
}

bool schemaHasObject(sqlite3* db, const char* name, bool& exists, OraError& err) {
    return pragmaHasRows(
        db, "SELECT 1 FROM main.pragma_table_info(?1) UNION ALL SELECT 1 FROM main.pragma_index_info(?1)", name,
        exists, err);
}

bool createMetadataSchema(sqlite3* db, OraError& err) {
    // Only a new schema is marked with this build's format: an existing one keeps its own.
    bool hasUsers = false;
    if (!schemaHasTable(db, "md_users", hasUsers, err)) return false;
    const bool isNew = !hasUsers;
    // One transaction: a database is either without metadata or with all of it.
    bool own = sqlite3_get_autocommit(db) != 0;
    if (own && !execSql(db, "SAVEPOINT md_schema", err)) return false;
    const std::string format = "PRAGMA user_version = " + std::to_string(kDatabaseFormat);
    if (!execSql(db, kSchema, err) || !ensurePrivilegeTables(db, err) ||
        (isNew && !execSql(db, format.c_str(), err))) {
        OraError ignored;
        if (own) execSql(db, "ROLLBACK TO md_schema; RELEASE md_schema", ignored);
        return false;
    }
    return !own || execSql(db, "RELEASE md_schema", err);
}

const char* const kAccountStatus =
    "CASE WHEN a.STATUS IS NULL THEN 'OPEN' WHEN a.STATUS = 'LOCKED(TIMED)' AND "
    "a.LOCK_DATE <= datetime('now', 'localtime', '-1 day') THEN 'OPEN' ELSE a.STATUS END";

bool checkDatabaseFormat(sqlite3* db, OraError& err) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &q, nullptr);
    int format = -1;
    if (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) format = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    if (format < 0) {
        err = sqliteError(db, rc);
        return false;
    }
    // Older formats are converted once the session is set up (format_upgrade.h).
    if (format <= kDatabaseFormat) return true;
    const char* file = sqlite3_db_filename(db, "main");
    err = oraError(1122, std::string("database file ") + (file ? file : "") +
                             " failed verification check: written by a newer version (format " +
                             std::to_string(format) + ")");
    return false;
}

bool readUserLogon(sqlite3* db, std::string_view name, UserLogon& out, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(db,
                   std::string("SELECT u.USER_ID, u.PASSWORD_HASH, COALESCE(a.FAILED_LOGINS, 0), ") +
                       kAccountStatus + " FROM md_users u LEFT JOIN md_accounts a ON a.USERNAME = u.USERNAME "
                       "WHERE u.USERNAME = ?1",
                   err))
        return false;
    q.bind(1, name);
    if (!q.step(err)) return false;
    out.userId = q.int64(0);
    out.passwordHash = q.text(1);
    out.failedLogins = q.integer(2);
    out.locked = q.text(3) != "OPEN";
    return readHoldsRole(db, name, "DBA", out.dba, err);
}

bool readChangeCounter(sqlite3* db, std::int64_t& value, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(db, "SELECT VALUE FROM md_counters WHERE NAME = 'CHANGE'", err)) return false;
    if (!q.step(err)) {
        if (!err) value = 0;
        return !err;
    }
    value = q.int64(0);
    return true;
}

}  // namespace localdb
