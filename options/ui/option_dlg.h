// COptionDlg: dialog 175 "OPTION", the defaults of section "Settings": trimming, "Remember",
// column order, the CSV defaults, the date format and the SQL and CSV folders.
//
// Invariants:
//  - While "最後の処理内容を覚える" is ticked the CSV, date-format, comment and folder controls
//    are disabled (the other dialogs keep those values); the check boxes and buttons never are.
//  - OK writes nothing unless the main session accepts the date format; a rejected format
//    shows the server's message and keeps the dialog open. Cancel writes nothing.
#pragma once

#include <QDialog>

#include "options/option_values.h"

class COciSession;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ruko {
class FileDialogService;
class MessageService;
class SettingsStore;
}  // namespace ruko

class COptionDlg final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kDialogId = 175;

    COptionDlg(ruko::SettingsStore& store, COciSession& session, ruko::MessageService& messages,
               ruko::FileDialogService& files, QWidget* parent = nullptr);

    // What the controls show now.
    options::OptionValues values() const;

  private:
    void showValues(const options::OptionValues& values);
    void applyRemember();
    void browse(QLineEdit* edit, const char* title);
    void onOk();

    ruko::SettingsStore& store_;
    COciSession& session_;
    ruko::MessageService& messages_;
    ruko::FileDialogService& files_;
    // The values read when the dialog opened; a radio group left with none selected keeps its
    // stored value.
    options::OptionValues loaded_;
    QCheckBox* rtrim_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QCheckBox* itemOrder_ = nullptr;
    QButtonGroup* header_ = nullptr;
    QButtonGroup* separate_ = nullptr;
    QButtonGroup* enclosed_ = nullptr;
    QButtonGroup* priority_ = nullptr;
    QButtonGroup* commit_ = nullptr;
    QComboBox* dateFormat_ = nullptr;
    QCheckBox* comment_ = nullptr;
    QLineEdit* sqlFolder_ = nullptr;
    QLineEdit* csvFolder_ = nullptr;
};
