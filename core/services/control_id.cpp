// Control and command IDs as dynamic properties: see the header.
#include "core/services/control_id.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace ruko {

// Stores numeric IDs on widgets and actions as dynamic properties and searches a widget tree for
// them. An unset property converts to 0, so 0 cannot serve as a real ID: a search for it matches
// the first object without one.
void setControlId(QWidget* widget, int id) { widget->setProperty(kControlIdProperty, id); }

int controlId(const QWidget* widget) { return widget->property(kControlIdProperty).toInt(); }

QWidget* findControl(QWidget* root, int id) {
    if (!root) return nullptr;
    if (controlId(root) == id) return root;
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (controlId(child) == id) return child;
    }
    return nullptr;
}

void setCommandId(QAction* action, int id) { action->setProperty(kCommandIdProperty, id); }

int commandId(const QAction* action) { return action->property(kCommandIdProperty).toInt(); }

QAction* findAction(QWidget* root, int id) {
    if (!root) return nullptr;
    const auto matches = [id](const QList<QAction*>& actions) -> QAction* {
        for (QAction* action : actions) {
            if (commandId(action) == id) return action;
        }
        return nullptr;
    };
    // Attached actions are searched first, on the root and then on its descendants.
    if (QAction* found = matches(root->actions())) return found;
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (QAction* found = matches(widget->actions())) return found;
    }
    // Catches actions that are owned somewhere below the root but were never added to a widget.
    return matches(root->findChildren<QAction*>());
}

}  // namespace ruko
