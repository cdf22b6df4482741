// CAboutDlg: the version dialog (resource 100, "Rukoのﾊﾞｰｼﾞｮﾝ情報"): the program icon, the
// version text and an OK button. Shown modally by the help menu's command 57664.
#pragma once

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kDialogId = 100;
    static constexpr int kCommandId = 57664;
    static constexpr const char* kVersionText = "Ruko Version 0.24 Build22";

    explicit CAboutDlg(QWidget* parent = nullptr);
};
