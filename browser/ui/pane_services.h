// What the tree and list panes are given of the program's services when they are made: the
// settings store (saved queries, column widths), the message service and the file-dialog
// service (the CREATE dialog's file). All outlive the panes.
#pragma once

namespace ruko {
class FileDialogService;
class MessageService;
class SettingsStore;
}  // namespace ruko

namespace browser {

struct PaneServices {
    ruko::SettingsStore& settings;
    ruko::MessageService& messages;
    ruko::FileDialogService& files;
};

}  // namespace browser
