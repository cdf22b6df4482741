// The LOAD dialog's logic without a window: the order of its key choices and the keys it
// hands over.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "csv/csv_load.h"
#include "grid/condition_clause.h"

namespace csv {

// The names offered in each key combo box (before its empty first entry): the marked columns
// by name when `alphabetical`, else by column number, ties by name (the condition dialog's
// order).
std::vector<std::string> keyChoices(const std::vector<grid::ConditionColumn>& marked, bool alphabetical);

// The chosen keys, each without blanks around it, moved up over empty slots so that they
// stand first in their order.
std::array<std::string, kKeySlots> closeKeyGaps(std::array<std::string, kKeySlots> keys);

}  // namespace csv
