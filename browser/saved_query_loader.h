// Reading the saved-query folder's children from the saved-query store.
//
// The store's slots in use (free slots are skipped) make the children, in slot order; each becomes a level-3
// node of kind SQL whose text is its name; its SQL is test-parsed (in the form of
// saved_query_probe.h) by opening a cursor on the main session: a query that opens is "VALID",
// one that does not is "INVALID" with no message. A failed test never stops the loading.
#pragma once

#include <vector>

#include "browser/node_info.h"

class COciSession;

namespace savedsql {
class SavedQueryStore;
}

namespace browser {

void loadSavedQueries(COciSession& session, const savedsql::SavedQueryStore& store,
                      std::vector<NodeInfo>& children);
// The node of the saved query in `slot`, with its test parse on `session`.
NodeInfo savedQueryNode(COciSession& session, const savedsql::SavedQueryStore& store, int slot);

}  // namespace browser
