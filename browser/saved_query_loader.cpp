// The saved-query folder's children, with their test parse.
#include "browser/saved_query_loader.h"

#include "browser/saved_query_probe.h"
#include "core/settings/profile_keys.h"
#include "db/oci_session.h"
#include "savedsql/saved_query_store.h"

namespace browser {

NodeInfo savedQueryNode(COciSession& session, const savedsql::SavedQueryStore& store, int slot) {
    using ruko::ProfileKey;
    const savedsql::SavedQuery query = store.Read(slot);
    NodeInfo n;
    n.level = kLevelObject;
    n.kind = kKindSql;
    n.slot = slot;
    n.comment = query.name;
    n.attr1 = ruko::profileKeyName(ProfileKey::SqlName, slot).toStdString();
    n.attr2 = ruko::profileKeyName(ProfileKey::SqlText, slot).toStdString();
    COciCursor cursor;
    if (session.OpenCursor(prepareForTestParse(query.sql), cursor) == 0) {
        session.CloseCursor(cursor);
        n.name = "VALID";
        n.invalid = 0;
    } else {
        n.name = "INVALID";
        n.invalid = 1;
    }
    return n;
}

void loadSavedQueries(COciSession& session, const savedsql::SavedQueryStore& store,
                      std::vector<NodeInfo>& children) {
    for (const int slot : store.List()) children.push_back(savedQueryNode(session, store, slot));
}

}  // namespace browser
