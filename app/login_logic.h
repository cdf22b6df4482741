// What the login dialog does, without the dialog: the fields and the history list read from
// section "User", the split of "user@service" typed into the user ID, and the logon with its
// probes, profile writes, history update and login record.
//
// Invariants:
//  - A failed logon writes nothing: neither the settings store nor the login record.
//  - The password is never written to the store; the copies made here are overwritten when
//    they are no longer needed. The login record keeps it (see CRukoApp).
//  - A user ID, password or service name longer than the login record's fields is refused
//    with a message, never cut (a cut service name would name another database).
//  - The history holds at most kMaxHistory entries; entry 0 is the pair "User"@"Server" of
//    the last login, entries 1.. are stored under "UserList%d".
#pragma once

#include <QString>
#include <string_view>
#include <vector>

class COciSession;
class CRukoApp;

namespace ruko {

class SettingsStore;

struct LoginFields {
    QString user;  // the user ID combo's text
    QString password;
    QString service;
    QString server;  // hidden field
    int port = 0;    // hidden field
};

struct LoginHistoryEntry {
    QString text;  // user ID "@" service name
    int number;    // item data: the entry's "UserList%d" number, 0 for the first entry
};

class LoginLogic {
  public:
    static constexpr int kMaxHistory = 10;
    // Characters the fields take. A user ID and a password are at most 30 characters; the
    // service name carries a file path for a local database, and the combo must take a whole
    // "user@service" history entry.
    static constexpr int kUserChars = 30;
    static constexpr int kPasswordChars = 30;
    static constexpr int kServiceChars = 127;
    static constexpr int kServerChars = 30;
    static constexpr int kComboChars = kUserChars + 1 + kServiceChars;

    explicit LoginLogic(SettingsStore& store) : store_(store) {}
    ~LoginLogic();
    LoginLogic(const LoginLogic&) = delete;
    LoginLogic& operator=(const LoginLogic&) = delete;

    // Reads the fields and builds the history list; the password starts empty.
    void Open();
    const LoginFields& fields() const { return fields_; }
    const std::vector<LoginHistoryEntry>& history() const { return history_; }

    // When the user ID holds "@", the text after the first "@" becomes the service name and
    // the user ID keeps the part before it. Returns whether it split.
    static bool SplitUserAtSign(LoginFields& fields);

    struct Outcome {
        bool ok = false;
        QString errorText;  // the server's message when the logon failed
    };

    // What a logon with `service` would do to the local database file it names.
    enum class LocalFile {
        NotLocal,       // a server's service name, or the default local database
        Exists,         // "local:PATH" of an existing file
        WouldCreate,    // "local:PATH" of a missing file in an existing folder
        MissingFolder,  // "local:PATH" in a folder that does not exist
    };
    static LocalFile checkLocalFile(const QString& service);
    // The database file of a "local:PATH" service name.
    static QString localFilePath(const QString& service);
    // Logs a test session on with `typed`, probes the server, writes the profile and the
    // history and fills the login record, flags and version of `app`. `typed.password` is
    // overwritten on return.
    Outcome Logon(LoginFields& typed, CRukoApp& app);

    // Server version x 10 from a version text: its leading decimal number, rounded
    // ("8.1.7.0.0" gives 81, "10.2.0.1.0" gives 102); 0 when it does not start with one.
    static int VersionTimesTen(std::string_view versionText);

  private:
    void probe(COciSession& test, CRukoApp& app) const;
    void writeProfile(const LoginFields& fields);

    SettingsStore& store_;
    LoginFields fields_;
    std::vector<LoginHistoryEntry> history_;
};

}  // namespace ruko
