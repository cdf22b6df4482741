// The statements a grid window sends for a table or a view: the count statement the
// condition dialog completes, the probe that learns the columns, and, from the probe's
// columns, the data query and the per-row re-select used by editing.
//
// Owner, object and column names are written as quoted identifiers. NUMBER and DATE columns
// are converted to text by the server (TO_CHAR), dates in the session's date format. In edit
// mode the data query's first column is the ROWID.
#pragma once

#include <string>
#include <vector>

namespace grid {

// A column of the probe, as the cursor describes it.
struct ProbeColumn {
    std::string name;
    std::string typeName;  // GetTypeName: "NUMBER", "DATE", "VARCHAR2", ...
};

struct GridStatements {
    std::string dataQuery;
    // Holds one "%s" for the row's ROWID (a literal body: fill it with base/sql_text's
    // fillLiterals).
    std::string reselect;
};

// "SELECT COUNT( * ) FROM "owner"."object"".
std::string countStatement(const std::string& owner, const std::string& object);
// "SELECT * FROM "owner"."object"" followed by the condition clause.
std::string probeQuery(const std::string& owner, const std::string& object, const std::string& condition);
GridStatements buildGridStatements(const std::string& owner, const std::string& object,
                                   const std::vector<ProbeColumn>& columns, const std::string& condition,
                                   bool editMode);

}  // namespace grid
