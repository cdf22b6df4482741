// CLoadDlg: the modal dialog "LOAD" (161) with the options of one CSV load: what the first
// line holds, the separator, the delimiter, how fields meet columns, when to commit, the date
// format, up to five key columns and the file's encoding.
//
// It opens with the stored options (section "Settings") and the table's marked columns as key
// choices; its OK sets the chosen date format on the main session (a refused format keeps the
// dialog open with the session's message), closes the gaps between the keys and, when
// "Remember" is on, stores the options. Cancel changes nothing.
#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "csv/csv_load.h"
#include "grid/condition_clause.h"
#include "grid/ui/option_controls.h"

class COciSession;
class QButtonGroup;
class QComboBox;

namespace ruko {
class MessageService;
class SettingsStore;
}  // namespace ruko

namespace csv {

class CLoadDlg final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kDialogId = 161;
    // The encoding combo box, beside the resource's controls, as in the export's dialogs.
    static constexpr int kEncodingId = grid::OptionControls::kEncodingControlId;

    // `marked`: the marked items of the table's column list, in list order.
    CLoadDlg(std::vector<grid::ConditionColumn> marked, COciSession& mainSession,
             ruko::SettingsStore& settings, ruko::MessageService& messages, QWidget* parent = nullptr);

    void accept() override;

    // The choices of the OK (rtrim is the caller's).
    const LoadOptions& options() const { return options_; }

  private:
    COciSession& session_;
    ruko::SettingsStore& settings_;
    ruko::MessageService& messages_;
    LoadOptions options_;

    QButtonGroup* header_ = nullptr;
    QButtonGroup* separator_ = nullptr;
    QButtonGroup* delimiter_ = nullptr;
    QButtonGroup* priority_ = nullptr;
    QButtonGroup* commit_ = nullptr;
    QComboBox* date_ = nullptr;
    QComboBox* encoding_ = nullptr;
    std::array<QComboBox*, kKeySlots> keys_{};
};

}  // namespace csv
