// The records the DDL grammar makes of DDL statements, for the DDL stage to execute.
//
// Plain values: names as Oracle keeps them (unquoted ones upper-cased), an owner left empty
// when the statement names none (the executor takes the session's schema), texts the
// executor interprets itself (view queries, PL/SQL source) as spans of the statement, with
// their byte offsets in it for errors found when they are translated.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace localdb {

// The header of a trigger as ALL_TRIGGERS shows it.
struct TriggerSpec {
    std::string tableOwner, tableName;
    std::string type, event, referencing = "REFERENCING NEW AS NEW OLD AS OLD", whenClause, description, body;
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

// ALTER USER name [IDENTIFIED BY password]; pass is empty when none is given
struct AlterUserRecord {
    std::string name, pass;
};

// DROP USER name [CASCADE]
struct DropUserRecord {
    std::string name;
    bool cascade = false;
};

// GRANT and REVOKE
struct GrantRevokeRecord {
    bool grant = true;
    bool dba = false;        // the DBA role is among the privileges
    bool systemOnly = true;  // no ON clause: system privileges and roles
    std::vector<std::string> grantees;
};

// One statement of a family whose grammar the parser holds.
using DdlRecord = std::variant<CreateViewRecord, CreateSynonymRecord, CommentRecord, CreatePlsqlRecord, DropRecord, TruncateRecord, RenameRecord, CreateUserRecord, AlterUserRecord, DropUserRecord, GrantRevokeRecord>;

}  // namespace localdb
