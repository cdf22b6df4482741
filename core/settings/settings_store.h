// The per-user settings store: sections of named integer and text values in an INI file
// (QSettings; by default ~/.config/DERN/Ruko.ini, organisation "DERN", application "Ruko").
//
// Invariants:
//  - Nothing is cached beyond QSettings' own view of the file: a value written is seen by the
//    next reader, and every write is synced to the file at once.
//  - A settings file that cannot be read or parsed is never written over. Opening the store
//    moves it aside (Ruko.ini.damaged-<UTC time>) and goes on with an empty store, so saved
//    queries and the login history in it are kept for the user to recover. The store only
//    reports this (takeDamageReport); telling the user is the UI's job. When the file cannot
//    even be moved, the store keeps its values in memory for this run and writes no file.
//  - The store is the only user of QSettings on its file in the process: Qt keeps one parsed
//    copy of each file per process and would not read a damaged file again for the store.
//  - A missing key, or a stored text that is no integer where one is read, yields the
//    reader's default. Counts and sizes read through the key table (and column widths) are
//    clamped to profileKeyRange; values are not otherwise validated. Writes report nothing.
// Used from the user-interface thread only.
#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <string_view>

#include "core/services/scoped_install.h"
#include "core/settings/profile_keys.h"

class QSettings;

namespace ruko {

class SettingsStore {
  public:
    struct DamageReport {
        QString filePath;      // the file that could not be read or parsed
        QString setAsidePath;  // where it now is; empty when it could not be moved
    };

    // A store in memory only: nothing is kept after it ends.
    SettingsStore();
    // The store in the INI file `filePath`, created at the first write.
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // ~/.config/DERN/Ruko.ini (following XDG_CONFIG_HOME).
    static QString defaultFilePath();

    // The file in use; empty when the store lives in memory.
    QString filePath() const;
    // The damaged file found when the store was opened, once: later calls return nothing.
    std::optional<DamageReport> takeDamageReport();

    int GetProfileInt(const QString& section, const QString& key, int defaultValue) const;
    QString GetProfileString(const QString& section, const QString& key,
                             const QString& defaultValue = QString()) const;
    void WriteProfileInt(const QString& section, const QString& key, int value);
    // The empty text is stored as an empty value; the key stays.
    void WriteProfileString(const QString& section, const QString& key, const QString& value);

    // The keys of the table, with the table's defaults; `slot` numbers the numbered keys.
    int readInt(ProfileKey key) const;
    int readInt(ProfileKey key, int slot) const;
    QString readText(ProfileKey key) const;
    QString readText(ProfileKey key, int slot) const;
    void writeInt(ProfileKey key, int value);
    void writeInt(ProfileKey key, int slot, int value);
    void writeText(ProfileKey key, const QString& value);
    void writeText(ProfileKey key, int slot, const QString& value);
    // A saved query's option read with the defaults of the saved-query file export.
    int readExportInt(ProfileKey key, int slot) const;

    // Column widths of the object list under "%s%02d" keys of section "Size".
    int readColumnWidth(std::string_view prefix, int column) const;
    void writeColumnWidth(std::string_view prefix, int column, int width);

    // The store in use: the installed one, else a store in memory (so code that runs without
    // the application, such as a test, never touches the user's file). For app/, which
    // assembles the program; the features are given their store when they are made.
    static SettingsStore& current();
    // Puts `store` in use (nullptr: the in-memory store again) and returns the one it
    // replaces. The caller keeps ownership.
    static SettingsStore* install(SettingsStore* store);

  private:
    std::optional<QVariant> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QVariant& value);
    void openFile(const QString& filePath);

    std::unique_ptr<QSettings> settings_;
    QMap<QString, QVariant> memory_;  // used when settings_ is null
    std::optional<DamageReport> damage_;
};

// Installs a store for the life of this object and puts the previous one back after.
using ScopedSettingsStore = ScopedInstall<SettingsStore>;

}  // namespace ruko
