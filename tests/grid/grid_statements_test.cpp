// The grid's count, probe, data and re-select statements.
#include "grid/grid_statements.h"

#include <gtest/gtest.h>

#include "base/sql_text.h"

namespace grid {
namespace {

// Builds the grid's statements for a small table and compares the whole text, so every blank
// counts. Columns of type NUMBER and DATE are wrapped in TO_CHAR, while VARCHAR2 goes in bare.
const std::vector<ProbeColumn> kStaff = {{"ID", "NUMBER"}, {"NAME", "VARCHAR2"}, {"HIRED", "DATE"}};

TEST(GridStatements, EditModeAsWritten) {
    const GridStatements s = buildGridStatements("HR", "STAFF", kStaff, " WHERE \"ID\" > 100 ", true);
    // Edit mode puts ROWID first, ahead of the table's columns. The clause brings its own leading
    // blank.
    EXPECT_EQ(s.dataQuery,
              "SELECT ROWID , TO_CHAR( \"ID\" ) , \"NAME\" , TO_CHAR( \"HIRED\" ) FROM \"HR\".\"STAFF\" "
              "WHERE \"ID\" > 100 ");
    // The re-select leaves ROWID out of its list and takes it through the single %s instead.
    EXPECT_EQ(
        s.reselect,
        "SELECT TO_CHAR( \"ID\" ) , \"NAME\" , TO_CHAR( \"HIRED\" ) FROM \"HR\".\"STAFF\" WHERE ROWID = '%s' "
        "FOR UPDATE NOWAIT");
    // The ROWID goes in as a literal body.
    EXPECT_NE(ruko::fillLiterals(s.reselect, {"AA'B"}).find("ROWID = 'AA''B'"), std::string::npos);
}

TEST(GridStatements, ViewModeCountAndProbe) {
    const GridStatements s = buildGridStatements("HR", "STAFF", kStaff, "", false);
    EXPECT_EQ(s.dataQuery,
              "SELECT TO_CHAR( \"ID\" ) , \"NAME\" , TO_CHAR( \"HIRED\" ) FROM \"HR\".\"STAFF\"");
    EXPECT_EQ(countStatement("HR", "STAFF"), "SELECT COUNT( * ) FROM \"HR\".\"STAFF\"");
    EXPECT_EQ(probeQuery("HR", "STAFF", " ORDER BY \"ID\" "),
              "SELECT * FROM \"HR\".\"STAFF\" ORDER BY \"ID\" ");
    // A name cannot end its identifier.
    EXPECT_EQ(countStatement("A\"B", "T"), "SELECT COUNT( * ) FROM \"A\"\"B\".\"T\"");
}

}  // namespace
}  // namespace grid
