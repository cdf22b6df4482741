// The LOB, RAW and national character targets of CAST: which source types convert to them and
// the type of the result.
//
// Oracle's CAST converts a CLOB to character types, an NCLOB to national ones and a BLOB to RAW
// through their implicit conversion, and character values, RAW and BLOB to the LOBs of their
// kind. A pair Oracle's conversion table refuses is ORA-00932; a pair whose answer the engine
// cannot be sure of (a number or datetime into a CLOB, a text into a BLOB) is ORA-03001.
#pragma once

#include <cstdint>

#include "localdb/binder/sql_type.h"
#include "localdb/common/ora_error.h"

namespace localdb {

struct FunctionExpr;

// True when `e` casts to CLOB, NCLOB, BLOB, RAW(n), NCHAR(n) or NVARCHAR2(n).
bool isLobRawOrNationalCast(const FunctionExpr& e);
// Checks that `source` converts to that target (errors at `e`) and sets `out` to its type.
bool lobRawOrNationalCastType(const FunctionExpr& e, const SqlType& source, SqlType& out, OraError& err);
// The length argument ora_assign takes for that target: bytes, or characters as a negative count.
int lobRawOrNationalCastLength(const FunctionExpr& e);

}  // namespace localdb
