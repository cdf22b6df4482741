// Converting a database file of an older format (0: NUMBER values as SQLite INTEGER or REAL;
// 1: constraint triggers stored in the file) to this build's format (kDatabaseFormat), once, at
// the first logon to it.
#pragma once

#include "localdb/common/ora_error.h"

namespace localdb {

struct SessionContext;

// On an older file, in one transaction under the write lock: the stored constraint triggers are
// dropped (each connection makes its own, localdb/ddl/enforcement_cache.h); of format 0, every
// NUMBER value becomes its encoded NUMBER (an INTEGER exactly; a REAL as the digits the first
// builds showed: its shortest digits, or 16 when those need 17) and the CHECK conditions are
// translated again; the file is marked with kDatabaseFormat, which the builds that would look
// for stored triggers refuse. Any failure rolls everything back and refuses the file with
// ORA-01122 saying why; the file is then as it was. The current format: no-op.
bool upgradeDatabaseFormat(SessionContext& ctx, OraError& err);

}  // namespace localdb
