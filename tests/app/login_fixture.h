// A temporary world for login tests: a settings store and a local database in a fresh
// temporary folder, a recording message service, and helpers that drive CLoginDlg by control ID.
//
// The database is created by its first logon (SYSTEM, the DBA) and given the application user
// SCOTT (no DBA rights) and whatever a test adds with admin().
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "app/login_dlg.h"
#include "app/ruko_app.h"
#include "app/services/control_id.h"
#include "app/services/recording_message_service.h"
#include "app/settings/settings_store.h"
#include "db/oci_session.h"
#include "tests/app/qt_test_app.h"

namespace ruko::test {

class LoginFixture : public ::testing::Test {
  protected:
    static constexpr const char* kDbaUser = "SYSTEM";
    static constexpr const char* kDbaPassword = "manager";

    void SetUp() override {
        qtApp();
        ASSERT_TRUE(dir_.isValid());
        service_ = "local:" + dir_.filePath(QStringLiteral("ruko.db")).toStdString();
        store_ = std::make_unique<SettingsStore>(settingsPath());
        storeScope_ = std::make_unique<ScopedSettingsStore>(*store_);
        ASSERT_EQ(dba_.Logon(kDbaUser, kDbaPassword, service_.c_str()), 0) << dba_.GetErrorText();
        admin("CREATE USER SCOTT IDENTIFIED BY tiger");
        admin("GRANT CONNECT, RESOURCE TO SCOTT");
    }

    void TearDown() override { dba_.Logoff(); }

    // Runs a statement as the DBA.
    void admin(const std::string& sql) {
        ASSERT_EQ(dba_.Execute(sql), 0) << sql << ": " << dba_.GetErrorText();
    }

    QString settingsPath() const { return dir_.filePath(QStringLiteral("config/DERN/Ruko.ini")); }
    QString service() const { return QString::fromStdString(service_); }

    std::unique_ptr<CLoginDlg> openDialog() {
        auto dialog = std::make_unique<CLoginDlg>(app_, *store_);
        dialog->show();
        return dialog;
    }

    static QComboBox* userCombo(QDialog& d) { return findControlAs<QComboBox>(&d, CLoginDlg::IDC_USER); }
    static QLineEdit* edit(QDialog& d, int id) { return findControlAs<QLineEdit>(&d, id); }

    // Fills the visible fields as a user would and presses "接続".
    static void logOn(QDialog& d, const QString& user, const QString& password, const QString& service) {
        userCombo(d)->setEditText(user);
        edit(d, CLoginDlg::IDC_PASSWORD)->setText(password);
        edit(d, CLoginDlg::IDC_SERVICE)->setText(service);
        findControlAs<QPushButton>(&d, kIdOk)->click();
    }

    // One whole login through a fresh dialog; true when the dialog closed with OK.
    bool logOnThroughDialog(const QString& user, const QString& password, const QString& service) {
        std::unique_ptr<CLoginDlg> dialog = openDialog();
        logOn(*dialog, user, password, service);
        return dialog->result() == QDialog::Accepted && !dialog->isVisible();
    }

    QTemporaryDir dir_;
    std::string service_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<ScopedSettingsStore> storeScope_;
    RecordingMessageService messages_;
    ScopedMessageService messageScope_{messages_};
    CRukoApp app_;
    COciSession dba_;
};

}  // namespace ruko::test
