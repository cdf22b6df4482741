// SavedQuery: the eight values of one saved-query slot of section "SQL" ("Name%d", "Sql%d",
// "Header%d", "Separate%d", "Enclosed%d", "Limit%d", "LimitCount%d", "DateFormat%d").
//
// A plain value. Its slot number, kept beside it by whoever holds it, is the query's identity.
// A default-made record carries the run-time choices (header 2, separator 2, delimiter 3,
// limit 2, limit count 999999999, empty date format): what every writer stores for a value
// it has none of its own for. Texts are UTF-8; the SQL text keeps its line breaks as written
// (CR LF from the definition dialogs). Values are not validated: a stored value outside its
// range reaches the reader unchanged.
#pragma once

#include <string>

#include "core/settings/profile_values.h"

namespace savedsql {

// The row limit stored with a new record, and read when none is stored.
inline constexpr int kDefaultLimitCount = 999999999;

struct SavedQuery {
    std::string name;  // empty: the slot is free
    std::string sql;
    int header = ruko::header_option::kRunTime;
    int separate = ruko::separate_option::kRunTime;
    int enclosed = ruko::enclosed_option::kRunTime;
    int limit = ruko::limit_option::kRunTime;
    int limitCount = kDefaultLimitCount;
    std::string dateFormat;  // empty: chosen when the query runs

    bool operator==(const SavedQuery&) const = default;
};

}  // namespace savedsql
