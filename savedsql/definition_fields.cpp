// The definition dialogs' shared fields: see the header.
#include "savedsql/definition_fields.h"

#include "core/settings/profile_values.h"

namespace savedsql {

// Trimming comes first, so blanks around the run-time entry don't stop it from matching; blank
// text also becomes the empty text.
std::string storedDateFormat(std::string_view comboText) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t begin = comboText.find_first_not_of(kSpace);
    if (begin == std::string_view::npos) return {};
    // The length is last minus first plus one: "  YYYY " has begin 2 and last 5, giving 4.
    const std::string_view trimmed = comboText.substr(begin, comboText.find_last_not_of(kSpace) - begin + 1);
    if (trimmed == ruko::kDateFormatRunTimeChoice) return {};
    return std::string(trimmed);
}

std::string shownDateFormat(std::string_view stored) {
    return stored.empty() ? std::string(ruko::kDateFormatRunTimeChoice) : std::string(stored);
}

std::string proposedName(int slot) { return "SQL" + std::to_string(slot); }

}  // namespace savedsql
