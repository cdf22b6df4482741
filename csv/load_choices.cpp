// The LOAD dialog's key choices: see the header.
#include "csv/load_choices.h"

namespace csv {

// Prepares the key names for the LOAD dialog: one function lists the choices in order, the other
// tidies the chosen keys.
std::vector<std::string> keyChoices(const std::vector<grid::ConditionColumn>& marked, bool alphabetical) {
    std::vector<std::string> names;
    for (const grid::ConditionColumn& c : grid::orderColumnChoices(marked, alphabetical))
        names.push_back(c.name);
    return names;
}

std::array<std::string, kKeySlots> closeKeyGaps(std::array<std::string, kKeySlots> keys) {
    for (std::string& k : keys) {
        const std::size_t from = k.find_first_not_of(" \t\r\n");
        const std::size_t to = k.find_last_not_of(" \t\r\n");
        k = from == std::string::npos ? std::string() : k.substr(from, to - from + 1);
    }
    // A pass may lift a key by only one slot, so a key in the last of five slots needs four passes
    // to reach the first.
    for (int pass = 0; pass < kKeySlots - 1; ++pass)
        for (std::size_t i = 0; i + 1 < keys.size(); ++i)
            if (keys[i].empty()) std::swap(keys[i], keys[i + 1]);
    return keys;
}

}  // namespace csv
