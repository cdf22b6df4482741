// CSqlEditDlg, dialog 166 "SQL GEN": changes a saved query as free SQL text (multi-line edit
// 1065, in which Enter starts a new line) with the shared name and option controls, "登録" (1)
// and "ｷｬﾝｾﾙ" (2).
//
// Invariants:
//  - It opens on the record of its slot as stored (the run-time choices where values are
//    missing) and on the name it is given (the tree item's text).
//  - "登録" writes all eight values into the same slot. A text left unchanged is written back
//    exactly as it was stored; a changed one is written with CR LF line breaks. Cancel
//    writes nothing.
#pragma once

#include <QDialog>

#include "savedsql/saved_query.h"
#include "savedsql/ui/definition_controls.h"

class QPlainTextEdit;

namespace ruko {
class SettingsStore;
}

namespace savedsql {

class CSqlEditDlg final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kDialogId = 166;

    // The saved query of `slot`, shown under `name`; `settings` outlives the dialog.
    CSqlEditDlg(ruko::SettingsStore& settings, int slot, const QString& name, QWidget* parent = nullptr);

    // The name as "登録" stored it.
    QString name() const { return QString::fromStdString(stored_.name); }

    void accept() override;

  private:
    ruko::SettingsStore& settings_;
    int slot_;
    SavedQuery stored_;
    DefinitionControls controls_;
    QPlainTextEdit* text_;
    QString shownText_;  // the stored text as the edit first showed it
};

}  // namespace savedsql
