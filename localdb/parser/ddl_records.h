// The records the DDL grammar makes of DDL statements, for the DDL stage to execute.
//
// Plain values: names as Oracle keeps them (unquoted ones upper-cased), an owner left empty
// when the statement names none (the executor takes the session's schema), and the texts the
// executor interprets itself (CHECK conditions, DEFAULT values, view queries, PL/SQL source)
// as spans of the statement, with their byte offsets in it for errors found when they are
// translated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "localdb/parser/column_definition.h"
#include "localdb/parser/sequence_number.h"

namespace localdb {

// The header of a trigger as ALL_TRIGGERS shows it.
struct TriggerSpec {
    std::string tableOwner, tableName;
    std::string type, event, referencing = "REFERENCING NEW AS NEW OLD AS OLD", whenClause, description, body;
};

// Physical attributes as written; what is not given takes Oracle's default for the segment.
struct StorageSpec {
    std::optional<std::string> tablespace;
    std::optional<int> pctFree, pctUsed, iniTrans, maxTrans, pctIncrease;
    std::optional<std::int64_t> initial, next, minExtents, maxExtents;
};

// A column named by a LOB storage clause (LOB (c) STORE AS ... or MODIFY LOB (c) (...)), at
// `offset`: the clause sets only physical attributes, the column must be a LOB.
struct LobStorageItem {
    std::string column;
    int offset = 0;
};

// A constraint clause, inline or out of line.
struct ConstraintSpec {
    std::string name;  // empty: a system name is made
    int offset = 0;    // where the clause starts, for errors
    char type = 'C';   // 'N' NOT NULL, 'C' CHECK, 'P', 'U', 'R'
    std::vector<std::string> columns;
    std::string check;  // CHECK: the condition as written
    int checkOffset = 0;
    std::string refOwner, refTable;
    std::vector<std::string> refColumns;
    std::string deleteRule = "NO ACTION";
    StorageSpec indexStorage;  // USING INDEX attributes
    bool disabled = false;
};

// The options of CREATE and ALTER SEQUENCE as written; what is not given is unset.
struct SequenceOptions {
    std::optional<SequenceNumber> increment, start, minValue, maxValue, cache;
    bool noMin = false, noMax = false;
    std::optional<bool> cycle, order;
    bool noCache = false;
    bool startWithLimit = false;  // identity columns in ALTER TABLE MODIFY: START WITH LIMIT VALUE
};

// GENERATED ... AS IDENTITY [(options)] of a column.
struct IdentitySpec {
    bool always = true;   // ALWAYS (also when neither is written); false: BY DEFAULT
    bool onNull = false;  // BY DEFAULT ON NULL
    SequenceOptions options;
};

// A column of CREATE TABLE, at `offset` in the statement.
struct ColumnSpec {
    ColumnDefinition def;
    int offset = 0;
    int defaultOffset = 0;
    std::optional<IdentitySpec> identity;
    int identityOffset = 0;
};

// CREATE TABLE: columns and constraints, or AS query (with optional column names)
struct CreateTableRecord {
    std::string owner, name;
    std::vector<ColumnSpec> columns;
    std::vector<ConstraintSpec> constraints;
    StorageSpec storage;
    std::string query;  // CREATE TABLE ... AS query
    int queryOffset = 0;
    // ORGANIZATION INDEX [PCTTHRESHOLD n] [INCLUDING column] [OVERFLOW [attributes]]
    bool indexOrganized = false;
    int organizationOffset = 0;
    std::optional<int> pctThreshold;
    std::string including;
    bool overflow = false;
    StorageSpec overflowStorage;
    std::vector<LobStorageItem> lobItems;
};

// A column of ALTER TABLE ADD or MODIFY; in MODIFY an empty dataType keeps the type.
struct ColumnChange {
    ColumnDefinition def;
    int offset = 0;
    int defaultOffset = 0;
    bool hasDefault = false;
    std::vector<ConstraintSpec> constraints;  // inline constraints of the column
    bool makeNull = false;                    // MODIFY ... NULL
    std::optional<IdentitySpec> identity;     // ADD or MODIFY ... GENERATED ... AS IDENTITY
    int identityOffset = 0;
    bool dropIdentity = false;  // MODIFY ... DROP IDENTITY
};

// ALTER TABLE: one change of the kind given
struct AlterTableRecord {
    std::string owner, name;
    enum class Kind {
        Add,
        Modify,
        DropConstraint,
        DropPrimaryKey,
        RenameTo,
        Storage,
        SetStatus,
        TriggersStatus  // ENABLE | DISABLE ALL TRIGGERS
    } kind = Kind::Add;
    bool enable = true;
    std::vector<ColumnChange> columns;
    std::vector<ConstraintSpec> constraints;
    std::string constraintName, newName;
    bool cascade = false;
    StorageSpec storage;
    std::vector<LobStorageItem> lobItems;  // ADD ... LOB (c) STORE AS, MODIFY LOB (c) (...)
};

// CREATE [UNIQUE] INDEX
struct CreateIndexRecord {
    bool unique = false;
    std::string owner, name, tableOwner, tableName;
    std::vector<std::string> columns;
    std::vector<bool> descending;
    int columnsOffset = 0;
    StorageSpec storage;
};

// CREATE SEQUENCE
struct CreateSequenceRecord {
    std::string owner, name;
    SequenceOptions options;
};

// ALTER SEQUENCE
struct AlterSequenceRecord {
    std::string owner, name;
    SequenceOptions options;
};

// CREATE [OR REPLACE] [[NO] FORCE] VIEW
struct CreateViewRecord {
    bool replace = false;
    std::string owner, name;
    std::vector<std::string> aliases;
    std::string query;  // as written
    int queryOffset = 0;
    int starOffset = -1;  // a lone "*" of the select list, relative to the query
    char option = 0;      // 'O' WITH READ ONLY, 'V' WITH CHECK OPTION
    std::string optionName;
};

// CREATE [OR REPLACE] [PUBLIC] SYNONYM
struct CreateSynonymRecord {
    bool replace = false, isPublic = false;
    std::string owner, name, targetOwner, targetName, dbLink;
};

// COMMENT ON TABLE | COLUMN ... IS 'text'
struct CommentRecord {
    bool column = false;
    std::string owner, table, columnName, text;
};

// CREATE [OR REPLACE] PROCEDURE | FUNCTION | PACKAGE [BODY] | TRIGGER: the source as written
struct CreatePlsqlRecord {
    bool replace = false;
    std::string kind;  // OBJECT_TYPE
    std::string owner, name;
    std::string source;
    bool isTrigger = false;
    TriggerSpec trigger;
};

// ALTER TRIGGER name ENABLE | DISABLE
struct AlterTriggerRecord {
    std::string owner, name;
    bool enable = true;
};

// DROP TABLE | VIEW | INDEX | SEQUENCE | [PUBLIC] SYNONYM | PROCEDURE | FUNCTION | PACKAGE [BODY] | TRIGGER
struct DropRecord {
    std::string what;  // TABLE, VIEW, INDEX, SEQUENCE, SYNONYM, PUBLIC SYNONYM, PROCEDURE, ...
    std::string owner, name;
    bool cascade = false;
};

// TRUNCATE TABLE
struct TruncateRecord {
    std::string owner, name;
};

// RENAME old TO new
struct RenameRecord {
    std::string from, to;
};

// CREATE USER name IDENTIFIED BY password
struct CreateUserRecord {
    std::string name, pass;
};

// ALTER USER name [IDENTIFIED BY password] [ACCOUNT LOCK | UNLOCK]; pass is empty when none
// is given
struct AlterUserRecord {
    enum class Account { Unchanged, Lock, Unlock };
    std::string name, pass;
    Account account = Account::Unchanged;
};

// DROP USER name [CASCADE]
struct DropUserRecord {
    std::string name;
    bool cascade = false;
};

// GRANT privileges [ON object] TO grantees [WITH ADMIN | GRANT OPTION], and REVOKE ... FROM.
struct GrantRevokeRecord {
    bool grant = true;
    // Each privilege or role as its words, upper-cased and joined by one blank ("SELECT",
    // "CREATE ANY TABLE", "DBA"); ALL [PRIVILEGES] is "ALL".
    std::vector<std::string> privileges;
    bool onObject = false;  // ON clause given: object privileges of `owner`.`object`
    std::string owner, object;
    std::vector<std::string> grantees;  // "PUBLIC" for PUBLIC
    bool adminOption = false, grantOption = false;
};

// CREATE ROLE name [NOT IDENTIFIED], DROP ROLE name
struct RoleRecord {
    bool create = true;
    std::string name;
};

// One statement of a family whose grammar the parser holds.
using DdlRecord =
    std::variant<CreateTableRecord, AlterTableRecord, CreateIndexRecord, CreateSequenceRecord,
                 AlterSequenceRecord, CreateViewRecord, CreateSynonymRecord, CommentRecord, CreatePlsqlRecord,
                 AlterTriggerRecord, DropRecord, TruncateRecord, RenameRecord, CreateUserRecord,
                 AlterUserRecord, DropUserRecord, GrantRevokeRecord, RoleRecord>;

}  // namespace localdb
