// What the tree and list panes are given of the program's services when they are made: the
// settings store (saved queries, column widths) and the message service. Both outlive the panes.
#pragma once

namespace ruko {
class MessageService;
class SettingsStore;
}  // namespace ruko

namespace browser {

struct PaneServices {
    ruko::SettingsStore& settings;
    ruko::MessageService& messages;
};

}  // namespace browser
