// The grammar of DDL statements (CREATE, ALTER, DROP, TRUNCATE, COMMENT, GRANT, REVOKE, RENAME)
// into the records of ddl_records.h.
//
// parseDdl reads a whole statement; the parsers of the families below it stand after the
// statement's leading keywords named in each comment. Each fills `out` and returns true, or returns false
// with Oracle's error at the byte offset of the token where parsing stopped. Parsing checks syntax only:
// names are resolved when the DDL stage runs the record.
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
bool parseDrop(TokenCursor& p, DdlRecord& out, OraError& err);                     // DROP
bool parseTruncate(TokenCursor& p, DdlRecord& out, OraError& err);                 // TRUNCATE
bool parseRename(TokenCursor& p, DdlRecord& out, OraError& err);                   // RENAME
bool parseCreateUser(TokenCursor& p, DdlRecord& out, OraError& err);               // CREATE USER
bool parseAlterUser(TokenCursor& p, DdlRecord& out, OraError& err);                // ALTER USER
bool parseDropUser(TokenCursor& p, DdlRecord& out, OraError& err);                 // DROP USER
bool parseGrantRevoke(TokenCursor& p, bool grant, DdlRecord& out, OraError& err);  // GRANT, REVOKE

// Reads any number of PCTFREE, PCTUSED, INITRANS, MAXTRANS, TABLESPACE, STORAGE (...),
// LOGGING, NOLOGGING, COMPUTE STATISTICS and similar attributes.
bool parseStorageClause(TokenCursor& p, StorageSpec& out, OraError& err);

// An out-of-line constraint ([CONSTRAINT name] PRIMARY KEY (...) | UNIQUE (...) | CHECK (...) |
// FOREIGN KEY (...) REFERENCES ...) with its state clauses.
bool parseOutOfLineConstraint(TokenCursor& p, ConstraintSpec& out, OraError& err);
// True when the next tokens start an out-of-line constraint.
bool startsConstraint(const TokenCursor& p);
// Inline constraints after a column's type and default; each is appended to `out` with the
// column as its only column.
bool parseInlineConstraints(TokenCursor& p, const std::string& column, std::vector<ConstraintSpec>& out,
                            OraError& err);

// A DEFAULT value after the word DEFAULT: its text from the first token to what follows it
// (a constraint, "," or ")"), blanks and line breaks before that included, as Oracle keeps it.
bool parseDefaultText(TokenCursor& p, std::string& out, int& offset, OraError& err);
// A column definition: name, type (optional when `typeRequired` is false, as in MODIFY),
// DEFAULT as written, inline constraints appended to `constraints`.
bool parseColumnDefinition(TokenCursor& p, ColumnDefinition& column, int& defaultOffset,
                           std::vector<ConstraintSpec>& constraints, bool typeRequired, OraError& err);

}  // namespace localdb
