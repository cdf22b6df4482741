// Converting a database file of the first builds (format 0: NUMBER values as SQLite INTEGER or
// REAL) to this build's format (kDatabaseFormat), once, at the first logon to it.
#pragma once

#include "localdb/common/ora_error.h"

namespace localdb {

struct SessionContext;

// On a format-0 file: under the write lock, every NUMBER value becomes its encoded NUMBER
// (an INTEGER exactly; a REAL as the digits the first builds showed: its shortest digits, or
// 16 when those need 17), the CHECK conditions are translated again and the tables' triggers
// rebuilt, and the file is marked with kDatabaseFormat. Any failure rolls everything back and
// refuses the file with ORA-01122 saying why; the file is then as it was. Other formats: no-op.
bool upgradeDatabaseFormat(SessionContext& ctx, OraError& err);

}  // namespace localdb
