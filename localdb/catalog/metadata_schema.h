// The engine's metadata as SQLite tables of the database file, and the user rows of logon.
//
// Every table below lives in the database file beside the data tables T<N>, so that metadata
// commits and rolls back with the data and every session and process sees the same. Names of
// users and objects are kept as Oracle keeps them (unquoted names upper-cased, quoted names as
// written). Dates are TEXT 'YYYY-MM-DD HH24:MI:SS' in local time, as SYSDATE gives them.
// Columns named as a data dictionary column hold exactly what that column shows, so the
// dictionary views (localdb/dictionary) are plain joins over these tables.
//
//  md_counters (NAME PRIMARY KEY, VALUE INTEGER): the counters of the database.
//      'OBJECT_ID'       the last object id handed out (first objects get 70001, ...)
//      'USER_ID'         the last user id handed out
//      'SYS_CONSTRAINT'  the last number of a system constraint name SYS_C0nnnnnn
//      'CHANGE'          bumped by every DDL statement: a session whose catalog copy or
//                        translations were made at another value reloads them
//  md_settings (NAME PRIMARY KEY, VALUE TEXT): settings of the database (compatibility
//      settings of ALTER SYSTEM SET and the like), read and written by their owners.
//  md_users (USER_ID PRIMARY KEY, USERNAME UNIQUE, PASSWORD_HASH, IS_DBA 0/1, CREATED):
//      users, which are also the schemas. PASSWORD_HASH is a salted slow hash, never the
//      password. IS_DBA is what databases made before the privilege tables kept; it is read
//      once, when they are added (privileges.h), and never written.
//  md_accounts (USERNAME PRIMARY KEY, FAILED_LOGINS, STATUS, LOCK_DATE): the lock state of
//      accounts; no row is an open account without failed logons. STATUS 'OPEN', 'LOCKED'
//      (ALTER USER ... ACCOUNT LOCK) or 'LOCKED(TIMED)' (too many failed logons in a row).
//  md_roles (ROLE PRIMARY KEY, CREATED), md_role_privs (GRANTEE, GRANTED_ROLE, ADMIN_OPTION),
//      md_sys_privs (GRANTEE, PRIVILEGE, ADMIN_OPTION), md_tab_privs (GRANTEE, OBJECT_ID,
//      GRANTOR, PRIVILEGE, GRANTABLE): roles and grants (privileges.h). GRANTEE is a user, a
//      role or 'PUBLIC'; ADMIN_OPTION and GRANTABLE 'YES' or 'NO'.
//  md_objects (OBJECT_ID PRIMARY KEY, OWNER, OBJECT_NAME, OBJECT_TYPE, NAMESPACE, CREATED,
//      LAST_DDL_TIME, STATUS, GENERATED): every object as ALL_OBJECTS shows it. OBJECT_TYPE is
//      'TABLE', 'VIEW', 'INDEX', 'SEQUENCE', 'SYNONYM', 'PROCEDURE', 'FUNCTION', 'PACKAGE',
//      'PACKAGE BODY' or 'TRIGGER'. Names are unique per (OWNER, NAMESPACE) as in Oracle:
//      namespace 1 tables, views, sequences, synonyms, procedures, functions and packages;
//      2 package bodies; 3 triggers; 4 indexes. Public synonyms have OWNER 'PUBLIC'.
//      STATUS 'VALID' or 'INVALID'; GENERATED 'Y' for an index made for a system-named key.
//  md_tables (OBJECT_ID PRIMARY KEY, NUM_ROWS, BLOCKS, EMPTY_BLOCKS, AVG_SPACE, CHAIN_CNT,
//      AVG_ROW_LEN, SAMPLE_SIZE, LAST_ANALYZED): one row per table; the statistics are NULL
//      until ANALYZE sets them. The table's rows are the SQLite table "T<OBJECT_ID>".
//  md_storage (OBJECT_ID PRIMARY KEY, TABLESPACE_NAME, PCT_FREE, PCT_USED, INI_TRANS,
//      MAX_TRANS, INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE,
//      LOGGING): the storage clause of every table and index, Oracle's defaults where the DDL
//      gave none (PCT_USED NULL for indexes, PCT_INCREASE NULL unless given).
//  md_columns (OBJECT_ID, COLUMN_ID, COLUMN_NAME, DATA_TYPE, TYPE_CODE, DATA_LENGTH,
//      DATA_PRECISION, DATA_SCALE, NULLABLE, DATA_DEFAULT, CHAR_LENGTH, CHAR_USED):
//      the columns of tables and views as ALL_TAB_COLUMNS shows them (DATA_DEFAULT the
//      default's text exactly as written, NULL without default; DEFAULT_LENGTH is its length
//      in bytes; NULLABLE 'N' with an enabled NOT NULL or in the primary key). TYPE_CODE is the
//      OCI type code. Column k of table N is the SQLite column "C<k>" of "T<N>".
//  md_constraints (OWNER, CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_ID, SEARCH_CONDITION,
//      R_OWNER, R_CONSTRAINT_NAME, DELETE_RULE, STATUS, DEFERRABLE, DEFERRED, VALIDATED,
//      GENERATED, INDEX_OWNER, INDEX_NAME, LAST_CHANGE, NOT_NULL_COLUMN, SQLITE_CONDITION):
//      constraints as ALL_CONSTRAINTS shows them; OWNER is the table's owner. A NOT NULL is a
//      'C' constraint whose SEARCH_CONDITION is '"COL" IS NOT NULL' and whose NOT_NULL_COLUMN
//      is the column's COLUMN_ID (NULL for every other constraint). GENERATED is 'GENERATED NAME' or
//      'USER NAME'; DELETE_RULE is 'NO ACTION', 'CASCADE' or 'SET NULL' for 'R' and NULL
//      otherwise. SQLITE_CONDITION is a CHECK condition translated to SQLite over NEW."C<k>"
//      (1 TRUE, 0 FALSE, NULL UNKNOWN), which the enforcing triggers test.
//  md_cons_columns (OWNER, CONSTRAINT_NAME, COLUMN_ID, POSITION): the columns of each
//      constraint; POSITION from 1 for P, U and R, NULL for C.
//  md_indexes (OBJECT_ID PRIMARY KEY, TABLE_ID, UNIQUENESS, INDEX_TYPE, BLEVEL, LEAF_BLOCKS,
//      DISTINCT_KEYS, AVG_LEAF_BLOCKS_PER_KEY, AVG_DATA_BLOCKS_PER_KEY, CLUSTERING_FACTOR,
//      NUM_ROWS, SAMPLE_SIZE, LAST_ANALYZED): indexes; statistics NULL until ANALYZE. The
//      SQLite index is "I<OBJECT_ID>"; a primary key or unique constraint's index carries the
//      constraint's name.
//  md_ind_columns (INDEX_ID, COLUMN_POSITION, COLUMN_ID, DESCEND): index columns from 1,
//      DESCEND 'ASC' or 'DESC'.
//  md_views (OBJECT_ID PRIMARY KEY, TEXT): the query as written after AS, an unqualified *
//      stored expanded to the quoted column list. The view's columns are in md_columns.
//  md_sequences (OBJECT_ID PRIMARY KEY, MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG,
//      ORDER_FLAG, CACHE_SIZE, LAST_NUMBER, NEXT_VALUE): the numbers are columns without
//      affinity holding an INTEGER when they fit in 64 bits, else their exact decimal TEXT.
//      LAST_NUMBER is what Oracle shows: the last number written to disk, the top of the
//      cached block. NEXT_VALUE is the number the next NEXTVAL of any session hands out.
//  md_synonyms (OBJECT_ID PRIMARY KEY, TABLE_OWNER, TABLE_NAME, DB_LINK): synonyms, DB_LINK
//      NULL without a database link.
//  md_tab_comments (OBJECT_ID PRIMARY KEY, COMMENTS), md_col_comments (OBJECT_ID, COLUMN_ID,
//      COMMENTS): comments made on tables, views and their columns; absent rows mean NULL.
//  md_source (OBJECT_ID, LINE, TEXT): stored PL/SQL units as ALL_SOURCE shows them, one row
//      per line from 1, each with its line feed (the last one only if it had one); the first
//      line starts at the unit's kind (PROCEDURE ..., PACKAGE BODY ...).
//  md_triggers (OBJECT_ID PRIMARY KEY, TABLE_ID, TRIGGER_TYPE, TRIGGERING_EVENT,
//      BASE_OBJECT_TYPE, COLUMN_NAME, REFERENCING_NAMES, WHEN_CLAUSE, STATUS, DESCRIPTION,
//      ACTION_TYPE, TRIGGER_BODY): triggers as ALL_TRIGGERS shows them (stored, never run).
//  md_identity (TABLE_ID PRIMARY KEY, COLUMN_ID, SEQUENCE_ID, GENERATION_TYPE,
//      DEFAULT_ON_NULL, START_WITH): the identity column of a table (one at most), as
//      ALL_TAB_IDENTITY_COLS shows it: GENERATION_TYPE 'ALWAYS' or 'BY DEFAULT', DEFAULT_ON_NULL
//      'YES' or 'NO', SEQUENCE_ID the system sequence ISEQ$$_<TABLE_ID> that numbers it.
//  md_default_on_null (OBJECT_ID, COLUMN_ID): the columns declared DEFAULT ON NULL (an
//      identity column's ON NULL is md_identity's); their rows go with those of md_columns.
//  md_iot (OBJECT_ID PRIMARY KEY, PCT_THRESHOLD, INCLUDE_COLUMN, OVERFLOW_ID, NEXT_RID): the
//      index-organized tables; INCLUDE_COLUMN the COLUMN_ID of INCLUDING (NULL without),
//      OVERFLOW_ID the object id of the overflow table SYS_IOT_OVER_<OBJECT_ID> (NULL without),
//      NEXT_RID the "RID" the next row inserted gets.
//  temp.md_fk_pending (CHECK_ID, K1..K8): a TEMP table of each connection, the rows and keys
//      a statement left for the checks of foreign keys within one table at its end; made with
//      the first such key (localdb/ddl/enforcement.cpp); empty between statements.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"

struct sqlite3;

namespace localdb {

// Creates the metadata tables and their counters in a new database, marked with
// kDatabaseFormat; in an existing one only the tables and indexes it lacks.
bool createMetadataSchema(sqlite3* db, OraError& err);

// Whether the database has the table (or view), or the table or index, `name`: a lookup in
// SQLite's parsed schema, where a query of sqlite_master would read all of it (its size grows
// with every table).
bool schemaHasTable(sqlite3* db, const char* name, bool& exists, OraError& err);
bool schemaHasObject(sqlite3* db, const char* name, bool& exists, OraError& err);

// The newest metadata object of each addition to createMetadataSchema (the privilege and account
// tables, the lookup indexes): a file without one of them lacks some of the metadata.
inline constexpr const char* kNewestMetadataObjects[] = {"md_accounts", "md_constraints_index",
                                                         "md_iot_overflow", "md_objects_invalid"};

// The format of a database file, kept in SQLite's user_version and set by
// createMetadataSchema: 1 stores NUMBER values as encoded NUMBERs (number_bytes.h); 2 keeps no
// constraint triggers in the file (each connection makes its own, ddl/enforcement.h), so that
// builds that would find none there refuse it. Files of formats 0 (NUMBER as SQLite INTEGER or
// REAL, the first builds) and 1 are converted at logon (session/format_upgrade.h); one of a
// later format is refused.
inline constexpr int kDatabaseFormat = 2;
// ORA-01122 naming the file when `db`'s format is newer than kDatabaseFormat (older ones are
// converted at logon, localdb/session/format_upgrade.h).
bool checkDatabaseFormat(sqlite3* db, OraError& err);

struct UserLogon {
    std::int64_t userId = 0;
    std::string passwordHash;
    bool dba = false;
    int failedLogins = 0;  // failed logons in a row since the last good one
    bool locked = false;   // ALTER USER ... ACCOUNT LOCK, or a timed lock not yet passed
};

// Oracle's DEFAULT profile: FAILED_LOGIN_ATTEMPTS and PASSWORD_LOCK_TIME (one day).
inline constexpr int kFailedLoginAttempts = 10;

// ACCOUNT_STATUS of the user row u as of now ('OPEN', 'LOCKED', 'LOCKED(TIMED)') from the
// md_accounts row a, which may be missing: SQL over the aliases u and a. A timed lock reads
// 'OPEN' once its day has passed.
extern const char* const kAccountStatus;

// Reads what logon needs of user `name`. Returns false with err unset when there is no such
// user, false with err set when the read failed.
bool readUserLogon(sqlite3* db, std::string_view name, UserLogon& out, OraError& err);

// The metadata's change counter; every DDL bumps it (metadata_writer.h).
bool readChangeCounter(sqlite3* db, std::int64_t& value, OraError& err);

}  // namespace localdb
