// The dictionary's side of the privilege model: which rows of the ALL_ views a session may
// see, the views of grants (USER_/DBA_TAB_PRIVS, USER_/DBA_SYS_PRIVS, USER_/DBA_ROLE_PRIVS,
// ALL_TAB_PRIVS, ROLE_TAB_PRIVS, ROLE_SYS_PRIVS, DBA_ROLES, SESSION_PRIVS, SESSION_ROLES),
// and the SQL functions they filter with.
//
// ora_may_see(owner, object_id, object_type): 1 when the session's user owns the object, it is
// PUBLIC's, or he holds a privilege on it or on its kind (localdb/catalog/privileges.h).
// ora_sees_all(object_type): 1 when an ANY privilege shows every object of the kind.
// ora_holds(grantee): 1 when grants to that grantee count for the session's user (himself,
// PUBLIC, his roles). Without a session they answer 0: nothing is shown.
#pragma once

#include <string_view>
#include <vector>

#include "localdb/common/ora_error.h"
#include "localdb/dictionary/view_definitions.h"

struct sqlite3;

namespace localdb {

struct SessionContext;

// The condition an ALL_ view adds to its rows (over the aliases of its FROM clause); empty for
// a view that shows every row (ALL_USERS) and for every other view.
std::string_view allViewVisibility(std::string_view viewName);

// The views of grants.
std::vector<ViewDefinition> privilegeViewDefinitions();

// Registers ora_may_see and ora_holds on the session's connection; `ctx` outlives it.
bool registerPrivilegeFunctions(sqlite3* db, const SessionContext* ctx, OraError& err);

}  // namespace localdb
