// Column data types as CREATE TABLE and ALTER TABLE write them, and as the dictionary shows them.
//
// VARCHAR2(n [BYTE|CHAR]) and VARCHAR(n), CHAR[(n [BYTE|CHAR])], NUMBER[(p[,s])], NUMBER(*[,s]),
// INTEGER, INT and SMALLINT (NUMBER with scale 0), FLOAT[(p)], DATE, LONG, RAW(n) and LONG RAW.
// Lengths follow ALL_TAB_COLUMNS: bytes in DATA_LENGTH (a CHAR-semantics length counts up to
// 4 bytes a character, within the type's byte limit), NUMBER 22, DATE 7, LONG 0.
#pragma once

#include <cstdint>
#include <string>

#include "localdb/common/ora_error.h"
#include "localdb/parser/column_definition.h"

namespace localdb {

class TokenCursor;

// Reads a data type at the parser into `column` (dataType, typeCode, length, precision, scale,
// charLength, charSemantics). ORA-00902 for an unknown type, ORA-00906/00907 for a missing
// parenthesis, ORA-00910, ORA-01723, ORA-01727, ORA-01728 and ORA-01724 for sizes out of range.
bool parseColumnType(TokenCursor& p, ColumnDefinition& column, OraError& err);

// DATA_TYPE of a TIMESTAMP, TIMESTAMP WITH TIME ZONE or WITH LOCAL TIME ZONE column (`code`)
// of `precision` fractional digits, as 'TIMESTAMP(6) WITH TIME ZONE'; its DATA_LENGTH.
std::string timestampTypeName(std::uint16_t code, int precision);
int timestampTypeLength(std::uint16_t code);

// True for VARCHAR2, CHAR and LONG (character data).
bool isCharacterType(const ColumnDefinition& column);

}  // namespace localdb
