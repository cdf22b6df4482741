// CSqlGenDlg, dialog 165 "SQL GEN": defines a new saved query on a table or view from its
// column list. Five WHERE rows (conjunction 1020-1023 for rows 2-5, column 1005-1009,
// operator 1010-1014, value 1015-1019), five ORDER BY rows (column 1026-1030, direction
// 1031-1035), the shared name and option controls, "登録" (1) and "ｷｬﾝｾﾙ" (2).
//
// Invariants:
//  - The proposed name "SQL%d" carries the slot that "登録" then fills, and "登録" allocates
//    that slot (growing "Count" when no slot is free) and writes all eight values; Cancel
//    writes nothing.
//  - The column lists offer the columns alphabetically ("ItemOrder" 1) or by column number,
//    each after an empty entry that stands for no column; the SELECT takes every listed column
//    in list order. The text is built by sql_gen_text.h; nothing is validated.
#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "savedsql/sql_gen_text.h"
#include "savedsql/ui/definition_controls.h"

class QComboBox;
class QLineEdit;

namespace ruko {
class SettingsStore;
}

namespace savedsql {

class CSqlGenDlg final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kDialogId = 165;

    // `columns` are the rows of the object list, in list order, for `owner`.`table`;
    // `settings` outlives the dialog.
    CSqlGenDlg(ruko::SettingsStore& settings, std::string owner, std::string table,
               std::vector<ListColumn> columns, QWidget* parent = nullptr);

    // The slot written by "登録"; 0 before.
    int slot() const { return slot_; }

    void accept() override;

  private:
    SqlGenChoices choices() const;

    ruko::SettingsStore& settings_;
    std::string owner_;
    std::string table_;
    std::vector<ListColumn> columns_;
    bool trim_;
    int slot_ = 0;
    DefinitionControls controls_;
    std::array<QComboBox*, 5> conjunctions_{};  // [0] unused: row 1 has none
    std::array<QComboBox*, 5> whereColumns_{};
    std::array<QComboBox*, 5> operators_{};
    std::array<QLineEdit*, 5> values_{};
    std::array<QComboBox*, 5> orderColumns_{};
    std::array<QComboBox*, 5> directions_{};
};

}  // namespace savedsql
