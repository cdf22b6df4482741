// The grid window list's slots.
#include "browser/ui/grid_window_list.h"

namespace browser {

int GridWindowList::add(QWidget* window) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].isNull()) {
            slots_[i] = window;
            return static_cast<int>(i);
        }
    }
    slots_.emplace_back(window);
    return static_cast<int>(slots_.size()) - 1;
}

void GridWindowList::destroyAll() {
    for (QPointer<QWidget>& window : slots_) delete window.data();
    slots_.clear();
}

}  // namespace browser
