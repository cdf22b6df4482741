// What the panes need of the connection: the main session and what the login learnt about
// the server. The fields point into the application object, which outlives the panes, so a
// reconnection's new flags are seen at once.
#pragma once

#include <cstdint>

class COciSession;

namespace browser {

struct BrowserConnection {
    COciSession* session = nullptr;
    const bool* dbaExtentsReadable = nullptr;
    const bool* inlineViewsUnsupported = nullptr;
    const std::int32_t* serverVersion = nullptr;  // version x 10
};

}  // namespace browser
