// The runtime input dialog's first showing: see the header.
#include "grid/runtime_input.h"

#include "core/settings/profile_values.h"

namespace grid {

// Works out what the runtime input dialog shows first: each option is either fixed by the query or
// left open with a default, and the names found in the text decide whether it may finish alone.
InputStart firstInputChoices(const savedsql::SavedQuery& query, const InputDefaults& defaults) {
    using namespace ruko;
    InputStart start;
    InputChoices& c = start.choices;
    c.headerEnabled = query.header == header_option::kRunTime;
    c.header = c.headerEnabled ? defaults.header : query.header;
    c.separateEnabled = query.separate == separate_option::kRunTime;
    c.separate = c.separateEnabled ? defaults.separate : query.separate;
    c.enclosedEnabled = query.enclosed == enclosed_option::kRunTime;
    c.enclosed = c.enclosedEnabled ? defaults.enclosed : query.enclosed;
    c.dateEnabled = query.dateFormat.empty();
    c.dateFormat = c.dateEnabled ? defaults.dateFormat : query.dateFormat;
    c.limitEnabled = query.limit == limit_option::kRunTime;
    c.limit = c.limitEnabled ? limit_option::kAllRows : query.limit;
    c.countText = std::to_string(query.limitCount);

    const std::vector<std::string> names = findRuntimeNames(query.sql);
    start.nameCount = static_cast<int>(names.size());
    start.tooManyNames = start.nameCount > kMaxRuntimeNames;
    // Both bounds are needed: with seven names the five slots are filled, nameCount stays 7 and
    // tooManyNames is set.
    for (std::size_t i = 0; i < names.size() && i < c.names.size(); ++i) c.names[i] = names[i];

    // The value on offer is tested, so an option left to run time passes when its default is in
    // range.
    const bool inRange = c.header >= 0 && c.header < header_option::kRunTime && c.separate >= 0 &&
                         c.separate < separate_option::kRunTime && c.enclosed >= 0 &&
                         c.enclosed < enclosed_option::kRunTime;
    start.completesAlone = !c.dateEnabled && names.empty() && inRange;
    return start;
}

}  // namespace grid
