// The window's CSV commands: export (32779) of the selected table, view or saved query and
// load (32778) into the selected table, each with its dialogs, file dialog, wait cursor,
// progress in the status bar and messages.
//
// The caller (the main window) hands over what the tree and the list show; the commands run
// on the main session and end before they return. While rows move, the progress callback is
// told the rows done now and then, and the window is repainted (user input waits).
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

class COciSession;
class QWidget;

namespace ruko {
class FileDialogService;
class MessageService;
class SettingsStore;
}  // namespace ruko

namespace csv {

// One item of the object list, as it stands.
struct ListItem {
    std::vector<std::string> texts;  // column 0 the number, 1 the name, 2 the type, 7 the comment
    bool marked = false;
    int itemData = 0;  // a saved query's column: its select-list index
};

// The tree's selected node and the list beside it.
struct CsvTarget {
    int kind = 0;
    std::string owner;
    std::string name;
    std::string comment;  // a saved query's name
    int slot = 0;
    std::vector<ListItem> items;
};

struct CsvServices {
    COciSession& session;
    ruko::SettingsStore& settings;
    ruko::MessageService& messages;
    ruko::FileDialogService& files;
    // Shows a progress text; an empty text ends the progress.
    std::function<void(const QString&)> status;
};

void exportCsv(const CsvTarget& target, const CsvServices& services, QWidget* parent);
void loadCsv(const CsvTarget& target, const CsvServices& services, QWidget* parent);

}  // namespace csv
