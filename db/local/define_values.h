// Placing a value of the current row into the buffer of an OCI define or bind, converted to
// the external type the caller asked for.
//
// Supported external types: SQLT_STR (text with a terminator), SQLT_INT (signed integer of 1,
// 2, 4 or 8 bytes), SQLT_DAT (the 7-byte internal DATE); any other type receives the value's
// text without a terminator, as character types (SQLT_CHR, SQLT_AFC) do. Text that does not
// fit is cut on a character boundary and reported as ORA-01406.
#pragma once

#include <string_view>

#include "db/local/oci_handles.h"
#include "db/oci_api.h"
#include "localdb/common/ora_error.h"

namespace localdb::ocilocal {

enum class PlaceResult { Ok, Truncated, Failed };

// The value of `column` (0-based) of the statement's current row into `target`. `decimal` is
// the session's decimal character, with which the statement writes its numbers. Truncated:
// `err` holds ORA-01406; Failed: `err` holds the error (ORA-01405 for a NULL without an
// indicator).
PlaceResult placeColumn(const Statement& statement, char decimal, int column, const ValueTarget& target,
                        OraError& err);

// A text value (never NULL) into `target`, as placeColumn does for SQLT_STR and character types.
PlaceResult placeText(std::string_view text, const ValueTarget& target, OraError& err);

}  // namespace localdb::ocilocal
