// The definitions the dictionary views are made of: for each view its Oracle columns, each
// with the SQLite expression that yields it over the metadata tables, and its FROM clause.
//
// One list describes a view both to the binder (ColumnDesc) and to SQLite (the CREATE TEMP
// VIEW text), so the two can never disagree on names or order. An ALL_ view names the column
// that holds its owner; its USER_ counterpart is derived from it: filtered on ora_user() and,
// where Oracle's USER_ view has no owner column, without that column.
#pragma once

#include <string>
#include <vector>

#include "localdb/common/ora_types.h"

namespace localdb {

struct ViewColumn {
    ColumnDesc desc;
    std::string expr;  // SQLite expression over the aliases of the FROM clause
};

struct ViewDefinition {
    std::string name;
    bool dbaOnly = false;
    std::vector<ViewColumn> columns;
    std::string from;             // "FROM ... [WHERE ...]"
    std::string ownerColumn;      // ALL_ views: the owner column; empty: no USER_ counterpart
    bool userKeepsOwner = false;  // the USER_ view keeps the owner column (USER_CONSTRAINTS)
};

// Every view in its base form (ALL_, DBA_, V$ and the others), USER_ views not included.
const std::vector<ViewDefinition>& baseViewDefinitions();

}  // namespace localdb
