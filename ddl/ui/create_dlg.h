// CCreateDlg: the CREATE dialog (resource 174, "CREATE"). Seven options, OK and Cancel; OK
// asks for the script file, remembers its folder as "SQLPath" (whatever "Remember" says),
// writes the script of the chosen objects through ddlscript::ScriptWriter with a progress bar
// and the step's text, and closes. A cancelled file dialog or a file that cannot be created
// leaves the dialog open without a message; nothing else is reported either. The options are
// not stored.
#pragma once

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "ddl/script_options.h"

class COciSession;
class QCheckBox;
class QLabel;
class QProgressBar;

namespace ruko {
class FileDialogService;
class SettingsStore;
}  // namespace ruko

namespace ddlui {

class CCreateDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kDialogId = 174;
    enum ControlId {
        IDC_PROGRESS = 1066,
        IDC_STEP = 1067,
        IDC_DROP = 1071,
        IDC_INSERT = 1073,
        IDC_INSERT_ONLY = 1075,
        IDC_COMMIT_100 = 1077,
        IDC_STORAGE = 1078,
        IDC_DROP_DEPENDENT = 1079,
        IDC_OWNER = 1080,
    };

    // `objects`: the list's selected items, in list order, of the selected owner `owner`.
    CCreateDlg(COciSession& session, std::string owner, std::vector<ddlscript::ScriptObject> objects,
               ruko::SettingsStore& settings, ruko::FileDialogService& files, QWidget* parent = nullptr);

    ddlscript::ScriptOptions options() const;
    // OK: the whole generation.
    void OnOK();

  private:
    QCheckBox* addOption(int id, const char* text, bool on);
    bool isOn(int id) const;

    COciSession& session_;
    std::string owner_;
    std::vector<ddlscript::ScriptObject> objects_;
    ruko::SettingsStore& settings_;
    ruko::FileDialogService& files_;
    std::vector<std::pair<int, QCheckBox*>> boxes_;  // the options by control ID
    QProgressBar* progress_ = nullptr;
    QLabel* step_ = nullptr;
};

}  // namespace ddlui
