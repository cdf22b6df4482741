// The shared dialog parts: see the header.
#include "core/services/dialog_parts.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

#include "core/services/control_id.h"

namespace ruko {

// Builds button rows and radio groups for dialogs and tags each button with its control ID. Qt
// parents own everything created here, so callers must not delete the parts returned. Cancel is
// connected to reject, while OK is left for the dialog to connect.
DialogButtons okCancelButtons(QDialog* dialog, const QString& okText) {
    DialogButtons b;
    b.box = new QDialogButtonBox(dialog);
    b.ok = b.box->addButton(okText, QDialogButtonBox::AcceptRole);
    b.cancel = b.box->addButton(QString::fromUtf8("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    b.ok->setDefault(true);
    setControlId(b.ok, kIdOk);
    setControlId(b.cancel, kIdCancel);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

QGroupBox* radioBox(QWidget* parent, const char* title, std::initializer_list<std::pair<int, const char*>> radios,
                    QButtonGroup*& group) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    auto* layout = new QHBoxLayout(box);
    // Owned by the box, so the caller's pointer is valid only while the box lives.
    group = new QButtonGroup(box);
    int index = 0;
    for (const auto& [id, text] : radios) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), box);
        setControlId(radio, id);
        // The group numbers buttons by position, apart from their control IDs, so checkedId()
        // gives 1 for the second radio.
        group->addButton(radio, index++);
        layout->addWidget(radio);
    }
    return box;
}

}  // namespace ruko
