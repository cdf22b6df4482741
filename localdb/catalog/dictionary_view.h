// A data dictionary view as name resolution and binding see it: its Oracle name, the TEMP view
// that stands for it on the session's connection, and its columns. The views themselves are
// the dictionary stage's (localdb/dictionary/dictionary.h), which hands the catalog a
// DictionaryLookup over them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "localdb/common/ora_types.h"

namespace localdb {

struct DictionaryView {
    std::string name;                 // Oracle's name, upper case: "ALL_TABLES"
    std::string sqliteName;           // the TEMP view on the session's connection
    std::vector<ColumnDesc> columns;  // Oracle's description, in SELECT * order
    bool dbaOnly = false;

    // The column of that (upper-case) name; null when the view has none.
    const ColumnDesc* findColumn(std::string_view column) const {
        for (const ColumnDesc& c : columns) {
            if (c.name == column) return &c;
        }
        return nullptr;
    }
};

// The view of that name (upper case, no "SYS." prefix), or null.
using DictionaryLookup = const DictionaryView* (*)(std::string_view name);

}  // namespace localdb
