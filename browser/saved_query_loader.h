// Reading the saved-query folder's children from the settings store (section "SQL").
//
// Slots 1..Count with an empty name are free and skipped. Every other slot becomes a level-3
// node of kind SQL whose text is its name; its SQL is test-parsed (in the form of
// saved_query_probe.h) by opening a cursor on the main session: a query that opens is "VALID",
// one that does not is "INVALID" with no message. A failed test never stops the loading.
#pragma once

#include <vector>

#include "browser/node_info.h"

class COciSession;

namespace ruko {
class SettingsStore;
}

namespace browser {

void loadSavedQueries(COciSession& session, const ruko::SettingsStore& store,
                      std::vector<NodeInfo>& children);

}  // namespace browser
