// The sessions' queries: who holds the row locks on a table (to name the holder when a row
// lock is refused). Needs V$LOCKED_OBJECT and V$SESSION to be readable; a user without that
// right gets an error and is told the plain lock error instead.
#pragma once

#include <string_view>

#include "core/catalog_queries/catalog_query.h"

namespace catalog {

inline constexpr std::string_view kLockHolderColumns[] = {"USERNAME", "MACHINE", "PROGRAM"};
// "%s": the owner, then the table.
inline constexpr CatalogQuery kLockHolders{
    "LockHolders",
    "SELECT DISTINCT SES.USERNAME , SES.MACHINE , SES.PROGRAM FROM V$LOCKED_OBJECT LCK , V$SESSION SES , "
    "ALL_OBJECTS OBJ WHERE OBJ.OWNER = '%s' AND OBJ.OBJECT_NAME = '%s' AND OBJ.OBJECT_TYPE = 'TABLE' AND "
    "LCK.OBJECT_ID = OBJ.OBJECT_ID AND SES.SID = LCK.SESSION_ID ORDER BY SES.USERNAME",
    kLockHolderColumns};

}  // namespace catalog
