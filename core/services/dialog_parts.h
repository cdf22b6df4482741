// Parts that the program's dialogs build the same way, with their control IDs.
//
// okCancelButtons: the OK button (the dialog's own text, control IDOK, the default button)
// and "ｷｬﾝｾﾙ" (IDCANCEL), which rejects the dialog; what OK does is for the dialog to connect.
// radioBox: a titled row of radio buttons, each with its control ID, numbered 0, 1, ... in
// their button group in the order given.
#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QPushButton;
class QWidget;

namespace ruko {

struct DialogButtons {
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

DialogButtons okCancelButtons(QDialog* dialog, const QString& okText);

QGroupBox* radioBox(QWidget* parent, const char* title, std::initializer_list<std::pair<int, const char*>> radios,
                    QButtonGroup*& group);

}  // namespace ruko
