// The controls that both saved-query definition dialogs share: the name (edit 1064, at most
// 80 bytes), the header (1050-1052), separator (1053-1055), delimiter (1056-1059) and limit
// (1077, 1078, 1060) radio groups, the limit count (edit 1079, digits only, enabled only while
// "指定" is chosen) and the date format (editable combo 1062: "実行時" and the sixteen formats).
//
// Invariants:
//  - The name never holds more than 80 bytes of UTF-8: a longer text, typed or pasted, is
//    cut at the last whole character.
//  - A radio group shows none chosen for a stored value that matches none of its buttons,
//    and then keeps that value when the record is read back.
#pragma once

#include <QString>

#include "savedsql/saved_query.h"

class QButtonGroup;
class QComboBox;
class QLayout;
class QLineEdit;
class QWidget;

namespace savedsql {

class DefinitionControls {
  public:
    // Makes the controls as children of `dialog`.
    explicit DefinitionControls(QWidget* dialog);

    // The name row ("名前" and the edit) and the option groups, to be placed by the dialog.
    QLayout* nameRow() const { return nameRow_; }
    QLayout* optionRow() const { return optionRow_; }

    void setName(const QString& name);
    // Shows the options of `query` (not its name or text).
    void showOptions(const SavedQuery& query);
    // `query` with the name and options as the controls hold them.
    SavedQuery read(SavedQuery query) const;

  private:
    void enableLimitCount();

    QLineEdit* name_;
    QButtonGroup* header_;
    QButtonGroup* separate_;
    QButtonGroup* enclosed_;
    QButtonGroup* limit_;
    QLineEdit* limitCount_;
    QComboBox* dateFormat_;
    QLayout* nameRow_;
    QLayout* optionRow_;
};

}  // namespace savedsql
