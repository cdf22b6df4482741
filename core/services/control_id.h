// Control IDs on widgets and command IDs on actions.
//
// Every control of a dialog carries the control ID of its resource (1000..1080, 1 for OK and
// 2 for Cancel) and every menu, toolbar or accelerator action its command ID (32777..32826
// and the framework's standard commands), as the dynamic properties "controlId" and
// "commandId". Tests and the code that enables commands find widgets and actions by number.
// A widget or action without an ID reads as 0.
#pragma once

#include <QWidget>

class QAction;

namespace ruko {

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

inline constexpr const char* kControlIdProperty = "controlId";
inline constexpr const char* kCommandIdProperty = "commandId";

void setControlId(QWidget* widget, int id);
int controlId(const QWidget* widget);
// `root` itself or the first of its descendant widgets with this control ID; nullptr if none.
QWidget* findControl(QWidget* root, int id);

// The control with this ID when it is a T (a QComboBox, a QLineEdit, ...); nullptr otherwise.
template <class T>
T* findControlAs(QWidget* root, int id) {
    return qobject_cast<T*>(findControl(root, id));
}

void setCommandId(QAction* action, int id);
int commandId(const QAction* action);
// The first action with this command ID among the actions added to `root` or to any of its
// descendant widgets (menus, toolbars) and the actions owned by `root`; nullptr if none.
QAction* findAction(QWidget* root, int id);

}  // namespace ruko
