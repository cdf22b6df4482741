// The options of section "Settings" as the options dialog edits them: reading them with their
// defaults, writing them back, the folder texts' separator rule, the controls that "Remember"
// locks, and the date-format check on the main session.
//
// Invariants:
//  - A folder is shown without its last directory separator and stored with exactly one
//    appended (an empty folder is stored as the separator alone).
//  - Nothing is written unless the session has accepted the date format.
#pragma once

#include <QString>
#include <span>

class COciSession;

namespace ruko {
class SettingsStore;
}  // namespace ruko

namespace options {

struct OptionValues {
    bool rtrim = true;
    bool remember = true;
    bool itemOrder = true;
    int header = 0;
    int separate = 0;
    int enclosed = 0;
    int priority = 0;
    int commit = 0;
    QString dateFormat;
    bool comment = false;
    QString sqlFolder;  // as shown: without the last separator
    QString csvFolder;
};

OptionValues readOptions(const ruko::SettingsStore& store);
void writeOptions(ruko::SettingsStore& store, const OptionValues& values);

// "/tmp/sql/" -> "/tmp/sql"; "" stays "".
QString folderForDisplay(const QString& stored);
// "/tmp/sql" -> "/tmp/sql/"; "" -> "/".
QString folderForStore(const QString& shown);

// The controls that are disabled while "Remember" is ticked: the dialogs keep their values.
std::span<const int> rememberLockedControls();

// ALTER SESSION SET NLS_DATE_FORMAT with `format` on `session`; the empty text on success,
// else the server's message.
QString applyDateFormat(COciSession& session, const QString& format);

}  // namespace options
