// The grid windows opened from the tree or the list, in reusable slots.
//
// A slot is free once its window is gone: each slot watches its window, so a grid that is
// destroyed clears its own slot without telling the list. New windows take the first free
// slot, or a new slot at the end when none is free.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace browser {

class GridWindowList {
  public:
    GridWindowList() = default;
    GridWindowList(const GridWindowList&) = delete;
    GridWindowList& operator=(const GridWindowList&) = delete;
    ~GridWindowList() { destroyAll(); }

    // Stores `window` in the first free slot; returns the slot's index.
    int add(QWidget* window);
    // Destroys every window of the list and empties it.
    void destroyAll();

    int slotCount() const { return static_cast<int>(slots_.size()); }
    QWidget* at(int slot) const { return slots_[static_cast<std::size_t>(slot)].data(); }

  private:
    std::vector<QPointer<QWidget>> slots_;
};

}  // namespace browser
