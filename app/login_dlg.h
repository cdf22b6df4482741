// CLoginDlg: the login dialog (resource 134, "ログイン"), shown at start-up and by the
// connect command. A thin window over LoginLogic: it shows the fields and the history list,
// splits "user@service" when the user ID combo loses focus, and on "接続" runs the logon,
// showing the server's message and staying open when it fails.
//
// Result: Accepted after a successful logon (login record, flags, version and profile
// updated), Rejected otherwise.
#pragma once

#include <QDialog>

#include "app/login_logic.h"

class QComboBox;
class QLineEdit;
class CRukoApp;

class CLoginDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kDialogId = 134;
    enum ControlId {
        IDC_USER = 1000,
        IDC_PASSWORD = 1001,
        IDC_SERVICE = 1002,
        IDC_SERVER = 1003,
        IDC_PORT = 1004,
        IDC_SERVER_LABEL = 1041,
        IDC_PORT_LABEL = 1042,
    };

    CLoginDlg(CRukoApp& app, ruko::SettingsStore& store, QWidget* parent = nullptr);
    ~CLoginDlg() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ruko::LoginFields readFields() const;
    void showFields(const ruko::LoginFields& fields);
    void onUserFocusOut();
    void onConnect();
    // For a "local:PATH" service: refuses a missing folder and asks before a new database
    // file is made. True when the logon may go on.
    bool confirmLocalFile(ruko::LoginFields fields);

    CRukoApp& app_;
    ruko::LoginLogic logic_;
    QComboBox* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* service_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLineEdit* port_ = nullptr;
};
