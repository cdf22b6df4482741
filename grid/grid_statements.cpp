// The grid's statements: see the header.
#include "grid/grid_statements.h"

#include "base/sql_text.h"

namespace grid {

namespace {

// Builds SELECT texts for one table or view. The condition clause is appended straight after the
// quoted name, so its caller supplies the spacing. buildGridStatements walks the probe's columns
// once and gives both of its queries the same select list, so a re-selected row lines up with the
// loaded one.
std::string qualified(const std::string& owner, const std::string& object) {
    return ruko::sqlIdentifier(owner) + "." + ruko::sqlIdentifier(object);
}

}  // namespace

std::string countStatement(const std::string& owner, const std::string& object) {
    return "SELECT COUNT( * ) FROM " + qualified(owner, object);
}

std::string probeQuery(const std::string& owner, const std::string& object, const std::string& condition) {
    return "SELECT * FROM " + qualified(owner, object) + condition;
}

GridStatements buildGridStatements(const std::string& owner, const std::string& object,
                                   const std::vector<ProbeColumn>& columns, const std::string& condition,
                                   bool editMode) {
    GridStatements s;
    // With the ROWID in front, probe column i is column i + 1 of the data query but column i of
    // the re-select.
    s.dataQuery = editMode ? "SELECT ROWID , " : "SELECT ";
    s.reselect = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::string item;
        if (i > 0) item = " , ";
        const std::string& type = columns[i].typeName;
        if (type == "NUMBER" || type == "DATE")
            item += "TO_CHAR( " + ruko::sqlIdentifier(columns[i].name) + " )";
        else
            item += ruko::sqlIdentifier(columns[i].name);
        s.dataQuery += item;
        s.reselect += item;
    }
    s.dataQuery += " FROM " + qualified(owner, object) + condition;
    // The condition is left out so the row is found even when its values no longer match it;
    // NOWAIT makes a lock held elsewhere fail at once instead of waiting.
    s.reselect += " FROM " + qualified(owner, object) + " WHERE ROWID = '%s' FOR UPDATE NOWAIT";
    return s;
}

}  // namespace grid
