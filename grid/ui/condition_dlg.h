// CConditionDlg: the modal dialog "CONDITION" in which the user narrows down and orders the
// rows of one table or view: five condition rows, five sort rows, the CSV options and the
// row limit.
//
// The caller owns the statement text: on entry to each showing it holds the table's count
// statement, after an OK the condition clause (the count on the main session found at least
// one row). The column entries are copied when the dialog is made. After each OK the dialog
// remembers every choice and the order of its column choices and shows them at its next
// showing; Cancel changes nothing (the statement, the remembered state, the settings).
// The logic of the clause is grid/condition_clause.h; this class only moves values between
// the controls and it and runs the OK sequence.
#pragma once

#include <QDialog>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "grid/condition_clause.h"
#include "grid/ui/option_controls.h"

class COciSession;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ruko {
class MessageService;
class SettingsStore;
}  // namespace ruko

namespace grid {

class CConditionDlg final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kDialogId = 148;

    CConditionDlg(std::string& statement, bool csvOptionsDisabled, std::vector<ConditionColumn> columns,
                  COciSession& mainSession, ruko::SettingsStore& settings, ruko::MessageService& messages,
                  QWidget* parent = nullptr);

    // Fills the controls (from the settings at the first showing, from the remembered state
    // after an OK), then shows the dialog modally.
    int exec() override;
    void accept() override;

    // The choices of the last OK (what the caller reads after it).
    const ConditionChoices& choices() const { return remembered_; }
    const std::vector<ConditionColumn>& columnChoices() const { return choices_; }

  private:
    void fillColumnCombos();
    void showChoices(const ConditionChoices& c);
    ConditionChoices readChoices() const;

    std::string& statement_;
    bool csvDisabled_;
    std::vector<ConditionColumn> columns_;
    COciSession& session_;
    ruko::SettingsStore& settings_;
    ruko::MessageService& messages_;

    bool confirmed_ = false;
    ConditionChoices remembered_;
    std::vector<ConditionColumn> choices_;

    std::array<QComboBox*, kConditionRows> connective_{};
    std::array<QComboBox*, kConditionRows> column_{};
    std::array<QComboBox*, kConditionRows> op_{};
    std::array<QLineEdit*, kConditionRows> value_{};
    std::array<QComboBox*, kSortRows> sortColumn_{};
    std::array<QComboBox*, kSortRows> sortDirection_{};
    QCheckBox* comment_ = nullptr;
    OptionControls options_;
};

}  // namespace grid
