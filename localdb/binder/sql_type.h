// The Oracle type of a bound expression, and the rules that derive it.
//
// Every expression the binder sees gets a SqlType: its OCI type code and the size, precision
// and scale that describing a query reports for it. The translation reads the type to choose
// Oracle's comparison and conversion rules (number against text, CHAR blank-padding, DATE
// against text through NLS_DATE_FORMAT); the query statement reads it to print values.
#pragma once

#include <cstdint>
#include <string_view>

#include "localdb/common/ora_types.h"

namespace localdb {

struct ColumnDef;

struct SqlType {
    std::uint16_t code = kOraVarchar2;
    std::uint32_t size = 0;  // bytes; NUMBER 22, DATE 7
    int precision = 0;       // NUMBER: 0 = not given; INTERVAL: leading precision
    int scale = -127;        // NUMBER: -127 = not given; TIMESTAMP, INTERVAL DS: fractional digits 0..9
    bool isLiteral = false;  // a character literal (compares blank-padded with CHAR)
    bool isNull = false;     // the NULL literal (or ''): takes the other side's type
    bool national = false;   // a column of NCHAR, NVARCHAR2 or NCLOB (AL16UTF16 bytes)

    bool isNumber() const { return code == kOraNumber; }
    bool isDate() const { return code == kOraDate; }
    bool isTimestamp() const { return code == kOraTimestamp; }
    bool isTimestampTz() const { return code == kOraTimestampTz; }
    // WITH LOCAL TIME ZONE: the value's SQL is its stored UTC text (types/ora_timestamp_ltz.h).
    bool isTimestampLtz() const { return code == kOraTimestampLtz; }
    bool isDatetime() const { return isDate() || isTimestamp() || isTimestampTz() || isTimestampLtz(); }
    bool isIntervalDs() const { return code == kOraIntervalDs; }
    bool isIntervalYm() const { return code == kOraIntervalYm; }
    bool isInterval() const { return isIntervalDs() || isIntervalYm(); }
    bool isRaw() const { return code == kOraRaw || code == kOraLongRaw || code == kOraBlob; }
    bool isClob() const { return code == kOraClob; }
    bool isBlob() const { return code == kOraBlob; }
    bool isLob() const { return isClob() || isBlob(); }
    bool isRowid() const { return code == kOraRowid || code == kOraRowidDesc; }
    // A CLOB is character data too: the text functions and || take it as they take a VARCHAR2.
    bool isCharacter() const {
        return code == kOraVarchar2 || code == kOraChar || code == kOraLong || code == kOraClob;
    }
    bool isChar() const { return code == kOraChar; }
    bool isBinary() const { return code == kOraBinaryFloat || code == kOraBinaryDouble; }

    static SqlType number(int precision = 0, int scale = -127);
    static SqlType date();
    static SqlType timestamp(int precision);
    static SqlType lob(std::uint16_t code);  // kOraClob or kOraBlob
    static SqlType timestampTz(int precision);
    static SqlType timestampLtz(int precision);
    static SqlType intervalDs(int leading, int fraction);
    static SqlType intervalYm(int leading);
    static SqlType varchar2(std::uint32_t size);
    static SqlType character(std::uint32_t size);  // CHAR(size)
    static SqlType rowid();
    static SqlType binary(std::uint16_t code);  // kOraBinaryFloat (4 bytes) or kOraBinaryDouble (8)
    static SqlType null();
    static SqlType ofColumn(const ColumnDef& column);
    static SqlType ofDesc(const ColumnDesc& desc);
};

// The description of a result column of this type.
ColumnDesc describeType(const SqlType& t, std::string_view name, bool nullable);

// How two values meet in a comparison, as Oracle decides it from their types.
enum class CompareRule {
    Plain,        // same family: compare as stored
    BlankPadded,  // CHAR against CHAR or a character literal: trailing blanks ignored
    AsNumber,     // one side NUMBER, the other character: the text is converted to a number
    AsDate,       // one side DATE, the other character: the text is converted with NLS_DATE_FORMAT
    AsTimestamp,  // one side TIMESTAMP, the other DATE (widened) or character (NLS_TIMESTAMP_FORMAT)
    AsInterval,   // one side INTERVAL, the other not of its kind: converted to it (a text reads as one)
    AsBinary,     // one side BINARY_FLOAT or BINARY_DOUBLE, the other not the same: both converted to the
                  // wider binary type of the two
};
CompareRule compareRule(const SqlType& a, const SqlType& b);

// The type of `a || b` (VARCHAR2 of the summed sizes, at most 4000).
SqlType concatType(const SqlType& a, const SqlType& b);
// The type of a + b, a - b, a * b, a / b: NUMBER, DATE or TIMESTAMP +/- NUMBER is DATE,
// DATE - DATE NUMBER.
SqlType arithmeticType(char op, const SqlType& a, const SqlType& b);
// The common type of alternatives (CASE branches, NVL, DECODE results, set operations):
// the first non-NULL one, widened to the largest size of character alternatives.
SqlType unionType(const SqlType& a, const SqlType& b);

// Size in bytes of a character value of `chars` characters as describe reports it.
std::uint32_t textSize(std::string_view text);

}  // namespace localdb
