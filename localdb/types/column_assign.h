// Converting and checking a value for a table column, as Oracle does on INSERT and UPDATE.
//
// The input is a value in storage form (what SQLite holds: NULL, INTEGER, REAL, TEXT, BLOB)
// with the Oracle type of the expression it came from; the output is the value to store:
//  - '' is NULL;
//  - NUMBER: a text reads as a number (ORA-01722), a BLOB is an encoded NUMBER (number_bytes.h)
//    unless its expression is RAW; the result is the encoded NUMBER, exact, fitted to the
//    column: NUMBER(p,s)
//    rounds to s and checks the digits (ORA-01438), FLOAT(b) keeps ceil(b * 0.30103) digits,
//    INTEGER rounds to an integer. The column's precision and scale follow Oracle's dictionary:
//    precision and scale given: NUMBER(p,s) (NUMBER(p) has scale 0); precision without scale:
//    FLOAT(precision); a scale without precision: NUMBER(38,s) (INTEGER is NUMBER(38,0)); neither:
//    NUMBER as given;
//  - VARCHAR2, CHAR, LONG: numbers as TO_CHAR prints them, dates through NLS_DATE_FORMAT, RAW
//    as hexadecimal; at most `length` bytes (or `chars` characters), else ORA-12899 naming the
//    column; CHAR padded with blanks to `length` bytes (`chars` characters);
//  - DATE: a DATE value as it is, a TIMESTAMP without its fractional seconds, a text through
//    NLS_DATE_FORMAT (the TO_DATE errors);
//  - TIMESTAMP(n): a TIMESTAMP or DATE value, a text through NLS_TIMESTAMP_FORMAT; rounded to
//    n fractional digits (`scale`);
//  - BINARY_FLOAT, BINARY_DOUBLE: a NUMBER from its exact decimal, a text through parseBinary
//    (ORA-01722), a binary value, rounded once to the column's width, in the storage form of
//    binary_float.h; a binary value into a NUMBER is the shortest decimal that reads back as
//    it (binaryRoundTripText; NaN and the infinities are ORA-01426), into a text is its TO_CHAR
//    text;
//  - RAW, LONG RAW, BLOB: bytes as they are, a text as hexadecimal (ORA-01465); RAW at most
//    `length` bytes;
//  - CLOB: as LONG; CLOB and BLOB keep an empty value (EMPTY_CLOB(), EMPTY_BLOB()), which is
//    not NULL.
// A value of a type that cannot convert fails with ORA-00932.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/types/ora_date.h"

namespace localdb {

struct SqlValue {
    enum class Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    std::int64_t i = 0;
    double d = 0.0;
    std::string_view bytes;  // Text and Blob
};

struct StoredValue {
    SqlValue::Kind kind = SqlValue::Kind::Null;
    std::int64_t i = 0;
    double d = 0.0;
    std::string bytes;  // Text and Blob
};

struct ColumnTarget {
    std::string_view owner, table, column;
    std::uint16_t type = 1;  // OraType code
    int length = 0;          // bytes, for VARCHAR2, CHAR and RAW
    int precision = -1;      // -1 = not given
    int scale = -1;          // -1 = not given
    int chars = 0;           // characters instead, for CHAR semantics, NCHAR and NVARCHAR2 (0: bytes)
};

// "OWNER"."TABLE"."COLUMN", as Oracle's messages name a column.
std::string quotedColumnName(const ColumnTarget& target);

// Converts and checks `value` (from an expression of OraType `sourceType`, 0 when unknown) for
// the column. `nlsDateFormat` converts between texts and dates; `now` completes dates whose
// text has no year or month.
// `nlsTimestampFormat` (null: ORA-01821 when a text needs it) reads and prints timestamps.
bool assignToColumn(const ColumnTarget& target, const SqlValue& value, std::uint16_t sourceType,
                    const DateFormat& nlsDateFormat, const DateTime& now, StoredValue& out, OraError& err,
                    const DateFormat* nlsTimestampFormat = nullptr);

}  // namespace localdb
