// The runtime input dialog's logic without a window: what its first showing offers for a
// saved query, and whether it may complete by itself.
//
// An option stored as fixed is offered with its control disabled; one left to run time is
// offered at the settings' default with its control enabled (the limit at all rows). The
// dialog has kMaxRuntimeNames name slots: a text with more names is refused (tooManyNames),
// never cut, so no value is ever placed for a name the user was not asked for.
#pragma once

#include <array>
#include <string>

#include "grid/runtime_names.h"
#include "savedsql/saved_query.h"

namespace grid {

struct InputChoices {
    std::array<std::string, kMaxRuntimeNames> names;
    std::array<std::string, kMaxRuntimeNames> values;
    int header = 0;
    int separate = 0;
    int enclosed = 0;
    std::string dateFormat;
    int limit = 0;  // 0 all rows, 1 the count
    std::string countText;
    int encoding = 0;  // the CSV file's encoding (csv::Encoding order)
    bool headerEnabled = true;
    bool separateEnabled = true;
    bool enclosedEnabled = true;
    bool dateEnabled = true;
    bool limitEnabled = true;
};

// The settings' defaults of the options left to run time.
struct InputDefaults {
    int header = 0;
    int separate = 0;
    int enclosed = 0;
    std::string dateFormat;
};

struct InputStart {
    InputChoices choices;
    int nameCount = 0;
    bool tooManyNames = false;
    // No runtime name, a fixed date format and header, separator and delimiter in range:
    // the dialog performs OK without being shown.
    bool completesAlone = false;
};

InputStart firstInputChoices(const savedsql::SavedQuery& query, const InputDefaults& defaults);

}  // namespace grid
