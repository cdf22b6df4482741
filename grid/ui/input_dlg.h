// CInputDlg: the modal dialog "INPUT" that asks for a saved query's runtime values and the
// options left to run time, substitutes the values into the query's text and hands the text
// and the row limit to its caller.
//
// The first showing reads the saved query and the settings; when the query has no runtime
// name, a fixed date format and usable options it completes by itself without being shown.
// A query with more runtime names than the dialog's five slots is refused with a message.
// After an OK the dialog remembers its names, values, options and which option controls were
// enabled, and every later showing shows them (never completing by itself); Cancel keeps the
// earlier state. The date format chosen is set on the main session by the OK.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "grid/runtime_input.h"
#include "grid/ui/option_controls.h"

class COciSession;
class QLabel;
class QLineEdit;

namespace ruko {
class MessageService;
class SettingsStore;
}  // namespace ruko

namespace grid {

class CInputDlg final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kDialogId = 164;

    // `result` and `rowLimit` belong to the caller and outlive the dialog.
    CInputDlg(std::string& result, int& rowLimit, int slot, bool csvOptionsDisabled, COciSession& mainSession,
              ruko::SettingsStore& settings, ruko::MessageService& messages, QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    // The choices of the last OK.
    const InputChoices& choices() const { return remembered_; }
    // The dialog ended the last showing by itself (it was never shown).
    bool completedAlone() const { return completedAlone_; }

  private:
    void showChoices(const InputChoices& c);
    InputChoices readChoices() const;
    // The OK sequence; false (after its message) when the date format is refused.
    bool confirm();

    std::string& result_;
    int& rowLimit_;
    int slot_;
    bool csvDisabled_;
    COciSession& session_;
    ruko::SettingsStore& settings_;
    ruko::MessageService& messages_;

    bool confirmed_ = false;
    bool completedAlone_ = false;
    InputChoices remembered_;
    InputChoices shown_;

    std::array<QLabel*, kMaxRuntimeNames> names_{};
    std::array<QLineEdit*, kMaxRuntimeNames> values_{};
    OptionControls options_;
};

}  // namespace grid
