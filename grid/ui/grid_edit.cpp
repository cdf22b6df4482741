// The grid's cell editor: see the header.
#include "grid/ui/grid_edit.h"

#include <QKeyEvent>

#include "core/services/control_id.h"

namespace grid {

CGridEdit::CGridEdit(Owner& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
    ruko::setControlId(this, kControlId);
    setFrame(false);
    hide();
}

bool CGridEdit::event(QEvent* event) {
    // Tab and Shift+Tab move between cells, not between widgets.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            owner_.editorKey(key->key(), key->modifiers());
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CGridEdit::keyPressEvent(QKeyEvent* event) {
    // The window takes the movement keys (Home and End included); the rest edit the text.
    if (owner_.editorKey(event->key(), event->modifiers())) return;
    QLineEdit::keyPressEvent(event);
}

void CGridEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window taking the focus leaves the edit as it is until the user comes back.
    if (isVisible() && event->reason() != Qt::ActiveWindowFocusReason) owner_.editorLostFocus();
}

}  // namespace grid
