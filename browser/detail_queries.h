// The column lists of the list pane: what the catalog says of one table, view, index,
// saved query or constraint, as list rows.
//
// Names enter the queries as string-literal contents with single quotes doubled, or as
// double-quoted identifiers with double quotes doubled, so no name can change what a query
// does. Each function returns false when its query could not be opened or a fetch failed
// (the session keeps the error text) and then appends no row; only the table's caller shows
// the error, the others leave the list empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "browser/list_rows.h"
#include "browser/node_info.h"

class COciSession;

namespace browser {

// Columns of a table: ID, FIELD NAME, TYPE, LENGTH, SCALE, DEFAULT, NULL, COMMENT; marked.
bool tableColumnRows(COciSession& session, std::string_view owner, std::string_view table,
                     std::vector<ListRow>& rows);

// Result columns of a view, from describing a query of all its columns; marked.
bool viewColumnRows(COciSession& session, std::string_view owner, std::string_view view, std::vector<ListRow>& rows);

// Result columns of a saved query's text (already in its test-parse form); marked.
bool queryColumnRows(COciSession& session, const std::string& sql, std::vector<ListRow>& rows);

// Columns of an index: ID, FIELD NAME, TABLE NAME, TYPE, LENGTH, SCALE, COMMENT; no mark.
bool indexColumnRows(COciSession& session, std::string_view owner, std::string_view index,
                     std::vector<ListRow>& rows);

// Columns of a constraint (node: name, attr1 type letter, attr2 table): ID, NAME, TABLE, TYPE,
// COLUMN; no mark.
bool constraintColumnRows(COciSession& session, const NodeInfo& constraint, std::vector<ListRow>& rows);

}  // namespace browser
