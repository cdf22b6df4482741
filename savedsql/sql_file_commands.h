// The two commands that exchange one saved query with an SQL file: export (32820) and
// import (32819), with their file dialogs and messages.
//
// Invariants:
//  - A file that cannot be opened, read or written gives the command's message
//    ("ＳＱＬの書き出しに失敗しました", "ＳＱＬの読み込みに失敗しました") and changes nothing in the
//    store: "SQLPath" is written (when "Remember" is 1) only once the file is open, and an
//    import allocates its slot only once the whole file has been read.
//  - An export replaces the chosen file only when all of it was written (QSaveFile): a failed
//    export leaves an existing file as it was.
//  - A successful command shows no message.
#pragma once

class QWidget;

namespace ruko {
class FileDialogService;
class MessageService;
class SettingsStore;
}  // namespace ruko

namespace savedsql {

struct SqlFileServices {
    ruko::SettingsStore& settings;
    ruko::MessageService& messages;
    ruko::FileDialogService& files;
};

// Writes the saved query of `slot` to a file the user chooses. True when it was written.
bool exportSavedQuery(const SqlFileServices& services, int slot, QWidget* parent);

// Reads a file the user chooses into a new saved query. Its slot, or 0 when nothing was
// stored (cancelled, or the file could not be read).
int importSavedQuery(const SqlFileServices& services, QWidget* parent);

}  // namespace savedsql
