// SavedQueryStore: the saved-query slots of section "SQL" of the settings store, and the slot
// rules that every reader and writer of that section follows.
//
// Invariants:
//  - "Count" is the highest slot number ever allocated; slots are 1..Count and "Count" never
//    decreases. A slot whose name is empty is free; its other values stay as they were until
//    the slot is written again.
//  - AllocateSlot reuses the first free slot; only when none is free does it write
//    "Count" + 1 to "Count", at once, before the caller writes the record.
//  - Delete frees a slot by emptying its name and touches nothing else.
//  - Nothing is cached: every call reads or writes the settings store, so a record written by
//    one caller is seen by the next.
// The store reports no errors (the settings store reports none). UI thread only.
#pragma once

#include <vector>

#include "savedsql/saved_query.h"

namespace ruko {
class SettingsStore;
}

namespace savedsql {

class SavedQueryStore {
  public:
    // `settings` outlives the store.
    explicit SavedQueryStore(ruko::SettingsStore& settings) : settings_(settings) {}

    // "Count": the highest slot number ever allocated (0 when none was).
    int Count() const;
    // The slot a new record receives: the first free slot of 1..Count, else Count + 1.
    // Writes nothing.
    int NextSlot() const;
    // The slot for a new record, as NextSlot; when it is Count + 1, "Count" is written first.
    int AllocateSlot();
    // Writes the eight values of `slot`.
    void Write(int slot, const SavedQuery& query);
    // The eight values of `slot`, each missing one read as the run-time choice of a new record.
    SavedQuery Read(int slot) const;
    // As Read, but a missing header, separator, delimiter or limit reads 0: the values the SQL
    // file export writes out.
    SavedQuery ReadForExport(int slot) const;
    // The name of `slot` alone; empty for a free slot.
    std::string Name(int slot) const;
    // Frees `slot`: its name becomes empty, nothing else changes.
    void Delete(int slot);
    // The slots 1..Count in use (name not empty), in slot order.
    std::vector<int> List() const;

  private:
    ruko::SettingsStore& settings_;
};

}  // namespace savedsql
