// The status of views, which follows the objects their queries use.
#pragma once

#include "localdb/ddl/ddl_action.h"

namespace localdb {

// Marks views VALID or INVALID by whether their query still describes (after objects they may
// use were dropped, changed or made); with `onlyInvalid` only the invalid ones are tried.
bool revalidateViews(DdlRun& run, bool onlyInvalid, OraError& err);

}  // namespace localdb
