// The login tests' world: the shared local-database fixture (SYSTEM the DBA, SCOTT without
// DBA rights, whatever a test adds with admin()) and helpers that drive CLoginDlg by control ID.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/login_dlg.h"
#include "core/services/control_id.h"
#include "tests/app/local_database_fixture.h"

namespace ruko::test {

class LoginFixture : public LocalDatabaseFixture {
  protected:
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
};

}  // namespace ruko::test
