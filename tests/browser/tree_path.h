// Finding and selecting tree items by their texts, as a user would click through the tree.
#pragma once

#include <QTreeWidget>
#include <initializer_list>

#include "browser/ui/left_view.h"

namespace ruko::test {

// The child of `parent` with text `text` ("*": the first child), or null.
inline QTreeWidgetItem* childByText(QTreeWidgetItem* parent, const QString& text) {
    if (parent == nullptr) return nullptr;
    if (text == QLatin1String("*")) return parent->child(0);
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text) return parent->child(i);
    }
    return nullptr;
}

// Selects each node of the path below the root in turn (so each loads its children on the
// way, as clicks would) and returns the last one, or null when a text is not found.
inline QTreeWidgetItem* selectPath(browser::CLeftView& tree, std::initializer_list<const char*> path) {
    QTreeWidgetItem* item = tree.topLevelItem(0);
    tree.setCurrentItem(item);
    for (const char* text : path) {
        item = childByText(item, QString::fromUtf8(text));
        if (item == nullptr) return nullptr;
        tree.setCurrentItem(item);
    }
    return item;
}

}  // namespace ruko::test
