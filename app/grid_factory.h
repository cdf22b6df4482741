// The grid windows' maker that the main window hands to its tree pane: it turns the tree's
// request into a grid window over the application's main session and login record.
#pragma once

#include "browser/ui/left_view.h"

class CRukoApp;

namespace ruko {
class MessageService;
class SettingsStore;
}  // namespace ruko

// `app`, `store` and `messages` outlive every grid window the maker makes.
browser::CLeftView::GridFactory MakeGridFactory(CRukoApp& app, ruko::SettingsStore& store,
                                                ruko::MessageService& messages);
