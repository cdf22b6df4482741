// The grammar of the DDL statements whose records ddl_records.h holds.
//
// Each parser stands after the statement's leading keywords named in its comment, fills `out`
// and returns true, or returns false with Oracle's error at the byte offset of the token where
// parsing stopped. Parsing checks syntax only: names are resolved when the DDL stage runs
// the record.
#pragma once

#include "localdb/common/ora_error.h"
#include "localdb/parser/ddl_records.h"
#include "localdb/parser/token_cursor.h"

namespace localdb {

bool parseCreateView(TokenCursor& p, bool replace, DdlRecord& out, OraError& err);  // CREATE [OR REPLACE] VIEW
bool parseCreateSynonym(TokenCursor& p, bool replace, bool isPublic, DdlRecord& out,
                        OraError& err);                      // CREATE [PUBLIC] SYNONYM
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

}  // namespace localdb
