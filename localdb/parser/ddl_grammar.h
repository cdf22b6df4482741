// The grammar of DDL statements (CREATE, ALTER, DROP, TRUNCATE, COMMENT, GRANT, REVOKE, RENAME)
// into the records of ddl_records.h.
//
// parseDdl reads a whole statement; the parsers of the families below it stand after the
// statement's leading keywords named in each comment. Each fills `out` and returns true, or
// returns false with Oracle's error at the byte offset of the token where parsing stopped.
// Parsing checks syntax only: names are resolved when the DDL stage runs the record.
#pragma once

#include "localdb/common/ora_error.h"
#include "localdb/parser/ddl_records.h"
#include "localdb/parser/token_cursor.h"

namespace localdb {

bool parseDdl(const StatementTokens& statement, DdlRecord& out, OraError& err);

bool parseCreateTable(TokenCursor& p, DdlRecord& out, OraError& err);               // CREATE TABLE
bool parseAlterTable(TokenCursor& p, DdlRecord& out, OraError& err);                // ALTER TABLE
bool parseCreateIndex(TokenCursor& p, bool unique, DdlRecord& out, OraError& err);  // CREATE [UNIQUE] INDEX
bool parseCreateSequence(TokenCursor& p, DdlRecord& out, OraError& err);            // CREATE SEQUENCE
bool parseAlterSequence(TokenCursor& p, DdlRecord& out, OraError& err);             // ALTER SEQUENCE
bool parseCreateView(TokenCursor& p, bool replace, DdlRecord& out,
                     OraError& err);  // CREATE [OR REPLACE] VIEW
bool parseCreateSynonym(TokenCursor& p, bool replace, bool isPublic, DdlRecord& out,
                        OraError& err);                            // CREATE [PUBLIC] SYNONYM
bool parseComment(TokenCursor& p, DdlRecord& out, OraError& err);  // COMMENT
// CREATE [OR REPLACE]: the parser stands at PROCEDURE, FUNCTION, PACKAGE or TRIGGER.
bool parseCreatePlsql(TokenCursor& p, bool replace, DdlRecord& out, OraError& err);
bool parseAlterTrigger(TokenCursor& p, DdlRecord& out, OraError& err);             // ALTER TRIGGER
bool parseDrop(TokenCursor& p, DdlRecord& out, OraError& err);                     // DROP
bool parseTruncate(TokenCursor& p, DdlRecord& out, OraError& err);                 // TRUNCATE
bool parseRename(TokenCursor& p, DdlRecord& out, OraError& err);                   // RENAME
bool parseCreateUser(TokenCursor& p, DdlRecord& out, OraError& err);               // CREATE USER
bool parseAlterUser(TokenCursor& p, DdlRecord& out, OraError& err);                // ALTER USER
bool parseDropUser(TokenCursor& p, DdlRecord& out, OraError& err);                 // DROP USER
bool parseGrantRevoke(TokenCursor& p, bool grant, DdlRecord& out, OraError& err);  // GRANT, REVOKE
// The options of CREATE SEQUENCE (to the statement's end), ALTER SEQUENCE (no START WITH), or
// of an identity column (to the first word that is none; START WITH LIMIT VALUE only in ALTER
// TABLE MODIFY).
enum class SequenceOptionsKind { Create, Alter, Identity, IdentityModify };
bool parseSequenceOptions(TokenCursor& p, SequenceOptions& o, SequenceOptionsKind kind, OraError& err);
// STORAGE's parenthesised parameters, the parser standing at "(".
bool parseStorageParens(TokenCursor& p, StorageSpec& out, OraError& err);
// After the word LOB: (item, ...) STORE AS [SECUREFILE | BASICFILE] [segment] [(parameters)], or
// with `modify` (ALTER TABLE MODIFY LOB) (item) (parameters). The items are appended to `out`;
// the parameters are physical only and are checked, not kept.
bool parseLobStorage(TokenCursor& p, bool modify, std::vector<LobStorageItem>& out, OraError& err);
bool parseRole(TokenCursor& p, bool create, DdlRecord& out, OraError& err);          // CREATE/DROP ROLE

}  // namespace localdb
