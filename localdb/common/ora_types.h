// Oracle data type codes and the description of a result column, as OCI reports them.
#pragma once

#include <cstdint>
#include <string>

namespace localdb {

// Server type codes (OCI_ATTR_DATA_TYPE).
enum OraType : std::uint16_t {
    kOraVarchar2 = 1,
    kOraNumber = 2,
    kOraLong = 8,
    kOraRowid = 11,
    kOraDate = 12,
    kOraRaw = 23,
    kOraLongRaw = 24,
    kOraChar = 96,
    kOraBinaryFloat = 100,  // BINARY_FLOAT: IEEE single (binary_float.h)
    kOraBinaryDouble = 101, // BINARY_DOUBLE: IEEE double
    kOraRowidDesc = 104,    // how a selected ROWID is described
    kOraClob = 112,         // CLOB and NCLOB: text of any length
    kOraBlob = 113,         // BLOB: bytes of any length
    kOraTimestamp = 180,    // TIMESTAMP[(n)]: DATA_SCALE and the described scale hold n
    kOraTimestampTz = 181,  // TIMESTAMP[(n)] WITH TIME ZONE
    kOraIntervalYm = 182,   // INTERVAL YEAR[(p)] TO MONTH: precision p
    kOraIntervalDs = 183,   // INTERVAL DAY[(p)] TO SECOND[(s)]: precision p, scale s
    // TIMESTAMP[(n)] WITH LOCAL TIME ZONE (SQLT_TIMESTAMP_LTZ 232 when bound)
    kOraTimestampLtz = 231,
};

// One column of a query result as the server describes it.
struct ColumnDesc {
    std::string name;          // as Oracle names it: the alias, or the expression text upper-cased
    std::uint16_t type = kOraVarchar2;
    std::uint32_t size = 0;    // OCI_ATTR_DATA_SIZE: bytes (NUMBER 22, DATE 7, VARCHAR2(n) n, LONG 0)
    int precision = 0;         // NUMBER precision, 0 when not given
    int scale = 0;             // NUMBER scale; -127 for a NUMBER without precision and scale;
                               // a TIMESTAMP's fractional digits; an INTERVAL's leading
                               // precision and fractional digits
    bool nullable = true;
    bool national = false;  // NCHAR, NVARCHAR2, NCLOB: AL16UTF16, two bytes a character
};

}  // namespace localdb
