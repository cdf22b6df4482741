// Every catalog query Ruko sends, filled for the fixture schemas and run verbatim: the rows
// are those an Oracle server gives for the same objects (one test per family of queries).
#include <gtest/gtest.h>

#include <algorithm>

#include "base/sql_text.h"
#include "core/catalog_queries/all_queries.h"
#include "core/catalog_queries/detail_queries.h"
#include "core/catalog_queries/folder_queries.h"
#include "core/catalog_queries/probe_queries.h"
#include "core/catalog_queries/script_queries.h"
#include "localdb/session/process_info.h"
#include "tests/localdb/dictionary/dictionary_fixture.h"

namespace ruko_test {
namespace {

using ruko::fillLiterals;
using namespace catalog;

// The fixture schemas are built once and shared by the whole suite, while each test logs on as
// SYSTEM with a session of its own. Sharing works because the tests only read. run() and
// runLists() fill a query's placeholders and execute it, and each result row comes back as one
// string with tabs between the columns and NULL for a null, so an expected row shows values and
// column order together.
class CatalogQueriesTest : public ::testing::Test {
  protected:
    // GoogleTest calls this once before the suite's first test, and it must be static, which is
    // why db_ is static too.
    static void SetUpTestSuite() {
        db_ = new TempDatabase;
        buildFixture(*db_);
    }
    // By now each test's session is gone with its fixture object, so no connection is open when
    // the database is deleted.
    static void TearDownTestSuite() {
        delete db_;
        db_ = nullptr;
    }
    void SetUp() override {
        system_ = db_->logon("SYSTEM", "manager");
        ASSERT_TRUE(system_);
    }

    // Values go into the placeholders from left to right, one for each. A query that names the
    // owner three times needs the owner three times.
    Rows run(const CatalogQuery& q, std::initializer_list<std::string_view> values) {
        return query(*system_, fillLiterals(q.text, values));
    }
    // A script query whose name lists each hold `names` names, given after the owner.
    Rows runLists(const CatalogQuery& q, std::size_t names, std::initializer_list<std::string_view> values) {
        // The lists are widened before the filling, so values must match the widened text. A query
        // with two lists needs the names twice.
        return query(*system_, fillLiterals(withNameLists(q.text, names), values));
    }

    static TempDatabase* db_;
    std::unique_ptr<localdb::Session> system_;
};

// A static data member that is not inline needs this one definition outside the class.
TempDatabase* CatalogQueriesTest::db_ = nullptr;

// Takes its argument by value, so the caller's rows stay as they were. Meant for queries that
// leave the order of some rows open.
Rows sorted(Rows rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_F(CatalogQueriesTest, LoginProbes) {
    // An empty result is the right answer for these two probes.
    EXPECT_EQ(run(kProbeDbaExtents, {}), Rows{});
    EXPECT_EQ(run(kProbeInlineView, {}), Rows{});
    EXPECT_EQ(run(kProbeVersion, {}), Rows{"19.0.0.0.0"});
    EXPECT_EQ(query(*system_, "SELECT PRODUCT , VERSION , STATUS FROM PRODUCT_COMPONENT_VERSION"),
              (Rows{"Oracle Database 19c Enterprise Edition \t19.0.0.0.0\tProduction",
                    "PL/SQL \t19.0.0.0.0\tProduction", "TNS for Linux: \t19.0.0.0.0\tProduction",
                    "NLSRTL \t19.0.0.0.0\tProduction"}));
    EXPECT_EQ(query(*system_, "SELECT * FROM DUAL"), Rows{"X"});
}

TEST_F(CatalogQueriesTest, OwnerQueries) {
    EXPECT_EQ(run(kTableOwners, {}), (Rows{"APP", "OTHER"}));
    EXPECT_EQ(run(kViewOwners, {}), Rows{"APP"});
    EXPECT_EQ(run(kIndexOwners, {}), (Rows{"APP", "OTHER"}));
    EXPECT_EQ(run(kConstraintOwners, {}), (Rows{"APP", "OTHER"}));
    // PUBLIC appears as an owner because public synonyms are objects that belong to it.
    EXPECT_EQ(run(kObjectOwners, {}), (Rows{"APP", "OTHER", "PUBLIC"}));
    EXPECT_EQ(run(kSequenceOwners, {}), Rows{"APP"});
    // The expected name is the operating system user of the test process, so it is read at run
    // time and not written into the test.
    EXPECT_EQ(run(kLockOwners, {}), Rows{localdb::currentProcess().osUser});
}

TEST_F(CatalogQueriesTest, TableListVariants) {
    // The variants differ only in the second column, 1 from A and C and 0 from B and D. They also
    // name the owner a different number of times, hence the argument lists of three, two, one and
    // one values.
    const Rows withExtents = {"DEPT\t1\tDepartments\tNULL\tNULL\tNULL\t0\t0\tNULL\tNULL\tNULL\tNULL",
                              "EMP\t1\tO'Brien's staff\tNULL\tNULL\tNULL\t0\t0\tNULL\tNULL\tNULL\tNULL"};
    const Rows withoutExtents = {"DEPT\t0\tDepartments\tNULL\tNULL\tNULL\t0\t0\tNULL\tNULL\tNULL\tNULL",
                                 "EMP\t0\tO'Brien's staff\tNULL\tNULL\tNULL\t0\t0\tNULL\tNULL\tNULL\tNULL"};
    EXPECT_EQ(run(kTableListA, {"APP", "APP", "APP"}), withExtents);
    EXPECT_EQ(run(kTableListB, {"APP", "APP"}), withoutExtents);
    EXPECT_EQ(run(kTableListC, {"APP"}), withExtents);
    EXPECT_EQ(run(kTableListD, {"APP"}), withoutExtents);
}

TEST_F(CatalogQueriesTest, ViewListVariants) {
    const Rows rows = {"EMP_V\t0\tStaff names\t0\t0\t0\t0\t0\tNULL\tNULL\tNULL\tNULL"};
    // Both view variants give 0 in the second column, so one expected result serves for both.
    EXPECT_EQ(run(kViewListA, {"APP", "APP"}), rows);
    EXPECT_EQ(run(kViewListC, {"APP"}), rows);
}

TEST_F(CatalogQueriesTest, IndexListVariants) {
    // Builds the same five rows with only the second column varying. The next to last column is P
    // or U when the index belongs to a primary or unique key, and NULL otherwise: DEPT_DNAME_UX is
    // unique but was made as an index, so it has none.
    auto rows = [](const char* cnt) {
        const std::string c = cnt;
        return Rows{"DEPT_DNAME_UX\t" + c + "\tNULL\t0\t0\t0\t0\t0\tUNIQUE\tDEPT\tNULL\tNULL",
                    "DEPT_LOC_UK\t" + c + "\tNULL\t0\t0\t0\t0\t0\tUNIQUE\tDEPT\tU\tNULL",
                    "DEPT_PK\t" + c + "\tNULL\t0\t0\t0\t0\t0\tUNIQUE\tDEPT\tP\tNULL",
                    "EMP_NAME_IX\t" + c + "\tNULL\t0\t0\t0\t0\t0\tNONUNIQUE\tEMP\tNULL\tNULL",
                    "SYS_C0010002\t" + c + "\tNULL\t0\t0\t0\t0\t0\tUNIQUE\tEMP\tP\tNULL"};
    };
    EXPECT_EQ(run(kIndexListA, {"APP", "APP", "APP"}), rows("1"));
    EXPECT_EQ(run(kIndexListB, {"APP", "APP"}), rows("0"));
    EXPECT_EQ(run(kIndexListC, {"APP"}), rows("1"));
    EXPECT_EQ(run(kIndexListD, {"APP"}), rows("0"));
}

TEST_F(CatalogQueriesTest, ConstraintObjectAndSequenceLists) {
    // A NOT NULL column shows up as a check constraint of type C whose text is the quoted column
    // name followed by IS NOT NULL. Only the foreign key fills the last two columns, with the
    // owner and name of the key it refers to.
    EXPECT_EQ(run(kConstraintListA, {"APP"}),
              (Rows{"DEPT_LOC_UK\t0\tNULL\t0\t0\t0\t0\t0\tU\tDEPT\tNULL\tNULL",
                    "DEPT_PK\t0\tNULL\t0\t0\t0\t0\t0\tP\tDEPT\tNULL\tNULL",
                    "EMP_DEPT_FK\t0\tNULL\t0\t0\t0\t0\t0\tR\tEMP\tAPP\tDEPT_PK",
                    "EMP_SAL_CK\t0\tSAL > 0\t0\t0\t0\t0\t0\tC\tEMP\tNULL\tNULL",
                    "SYS_C0010001\t0\t\"DNAME\" IS NOT NULL\t0\t0\t0\t0\t0\tC\tDEPT\tNULL\tNULL",
                    "SYS_C0010002\t0\tNULL\t0\t0\t0\t0\t0\tP\tEMP\tNULL\tNULL",
                    "SYS_C0010003\t0\t\"HIRED\" IS NOT NULL\t0\t0\t0\t0\t0\tC\tEMP\tNULL\tNULL"}));
    // PKG is both a PACKAGE and a PACKAGE BODY: their order is not given by the query.
    EXPECT_EQ(sorted(run(kObjectListA, {"APP"})),
              (Rows{"DEPT\t0\tTABLE\t0\t0\t0\t0\t0\tVALID\tNULL\tNULL\tNULL",
                    "EMP\t0\tTABLE\t0\t0\t0\t0\t0\tVALID\tNULL\tNULL\tNULL",
                    "EMP_SEQ\t0\tSEQUENCE\t0\t0\t0\t0\t0\tVALID\tNULL\tNULL\tNULL",
                    "EMP_V\t0\tVIEW\t0\t0\t0\t0\t0\tVALID\tNULL\tNULL\tNULL",
                    "LOOP_SEQ\t0\tSEQUENCE\t0\t0\t0\t0\t0\tVALID\tNULL\tNULL\tNULL",
                    "PKG\t0\tPACKAGE\t0\t0\t0\t0\t0\tVALID\tNULL\tNULL\tNULL",
                    "PKG\t0\tPACKAGE BODY\t0\t0\t0\t0\t0\tVALID\tNULL\tNULL\tNULL",
                    "STAFF\t0\tSYNONYM\t0\t0\t0\t0\t0\tVALID\tNULL\tNULL\tNULL",
                    "TOUCH\t0\tPROCEDURE\t0\t0\t0\t0\t0\tVALID\tNULL\tNULL\tNULL"}));
    EXPECT_EQ(run(kObjectListA, {"PUBLIC"}),
              (Rows{"DEPTS\t0\tSYNONYM\t0\t0\t0\t0\t0\tVALID\tNULL\tNULL\tNULL",
                    "FAR_DEPTS\t0\tSYNONYM\t0\t0\t0\t0\t0\tVALID\tNULL\tNULL\tNULL"}));
    // The upper limit of EMP_SEQ is 28 nines, beyond any 64-bit integer, so it has to come through
    // as an exact decimal.
    EXPECT_EQ(run(kSequenceListA, {"APP"}),
              (Rows{"EMP_SEQ\t0\tNULL\t1\t9999999999999999999999999999\t1\t20\t100\tN\tN\tNULL\tNULL",
                    "LOOP_SEQ\t0\tNULL\t5\t50\t5\t0\t5\tY\tY\tNULL\tNULL"}));
    // The list is empty for the very user that the owner query returns, so an owner without rows
    // is a valid result here.
    EXPECT_EQ(run(kLockListA, {localdb::currentProcess().osUser}), Rows{});
}

TEST_F(CatalogQueriesTest, ColumnDetailQueries) {
    // The length of a NUMBER is 22 whatever its precision, and that of a DATE is 7. HIRED shows
    // that a default is kept exactly as written: "SYSDATE " with its trailing blank is 7 + 1 = 8
    // characters, which is the length in front of it. LONG reports length 0.
    EXPECT_EQ(run(kTableColumns, {"APP", "EMP"}),
              (Rows{"1\tEMPNO\tNUMBER\t22\t4\t0\tN\tNULL\tNULL\tEmployee number",
                    "2\tENAME\tVARCHAR2\t10\tNULL\tNULL\tY\tNULL\tNULL\tNULL",
                    "3\tSAL\tNUMBER\t22\t7\t2\tY\tNULL\tNULL\tNULL",
                    "4\tHIRED\tDATE\t7\tNULL\tNULL\tN\t8\tSYSDATE \tNULL",
                    "5\tDEPTNO\tNUMBER\t22\t2\t0\tY\tNULL\tNULL\tNULL",
                    "6\tRATE\tFLOAT\t22\t126\tNULL\tY\tNULL\tNULL\tNULL",
                    "7\tCODE\tCHAR\t3\tNULL\tNULL\tY\tNULL\tNULL\tNULL",
                    "8\tPIC\tRAW\t8\tNULL\tNULL\tY\tNULL\tNULL\tNULL",
                    "9\tAMOUNT\tNUMBER\t22\tNULL\tNULL\tY\tNULL\tNULL\tNULL",
                    "10\tNOTE\tLONG\t0\tNULL\tNULL\tY\tNULL\tNULL\tNULL"}));
    EXPECT_EQ(run(kIndexColumns, {"APP", "EMP_NAME_IX"}),
              (Rows{"1\tEMP\tENAME\tVARCHAR2\t10\tNULL\tNULL\tNULL\tNULL",
                    "2\tEMP\tDEPTNO\tNUMBER\t22\t2\t0\tNULL\tNULL"}));
    // A key column has a position, counted from 1. The NOT NULL check in the next line has none,
    // so its position is NULL.
    EXPECT_EQ(run(kConstraintColumns, {"APP", "EMP_DEPT_FK", "EMP"}), Rows{"1\tDEPTNO"});
    EXPECT_EQ(run(kConstraintColumns, {"APP", "SYS_C0010003", "EMP"}), Rows{"NULL\tHIRED"});
}

TEST_F(CatalogQueriesTest, TableAndCommentScripts) {
    // The default of LOC includes the line break that followed it: two quotes, five letters and
    // the newline make the 8 given as its length.
    EXPECT_EQ(run(kDdlTableColumns, {"APP", "DEPT"}),
              (Rows{"1\tDEPTNO\tNUMBER\t22\t2\t0\tNULL\tNULL\tN",
                    "2\tDNAME\tVARCHAR2\t14\tNULL\tNULL\tNULL\tNULL\tN",
                    "3\tLOC\tVARCHAR2\t13\tNULL\tNULL\t8\t'TOKYO'\n\tY"}));
    EXPECT_EQ(run(kDdlTableStorage, {"APP", "EMP"}),
              Rows{"USERS\t20\t50\t1\t255\t131072\t65536\t1\t2147483645\t50"});
    EXPECT_EQ(run(kDdlTableStorage, {"APP", "DEPT"}),
              Rows{"USERS\t10\t40\t1\t255\t65536\t1048576\t1\t2147483645\tNULL"});
    // Each half is filled before the two are joined, so the values of one cannot slip into the
    // placeholders of the other. ORDER BY comes last because it applies to the whole UNION ALL,
    // and it goes by position since the halves share no table.
    const std::string both =
        fillLiterals(withNameLists(kDdlTableComments.text, 2), {"APP", "DEPT", "EMP"}) + " UNION ALL " +
        fillLiterals(withNameLists(kDdlViewComments.text, 1), {"APP", "EMP_V"}) + " ORDER BY 1 , 2";
    EXPECT_EQ(query(*system_, both),
              (Rows{"TABLE\tDEPT\tDepartments", "TABLE\tEMP\tO'Brien's staff", "VIEW\tEMP_V\tStaff names"}));
    // Columns without a comment still give a row, with NULL. The comment on DNAME checks that text
    // outside ASCII comes back unchanged.
    EXPECT_EQ(run(kDdlColumnComments, {"APP", "DEPT"}), (Rows{"DEPTNO\tNULL", "DNAME\t部署名", "LOC\tNULL"}));
}

TEST_F(CatalogQueriesTest, ViewSequenceSynonymCodeAndTriggerScripts) {
    EXPECT_EQ(runLists(kDdlViews, 1, {"APP", "EMP_V"}), Rows{"EMP_V\tSELECT EMPNO, ENAME FROM EMP"});
    // The same figures as in the sequence list, but here the two Y/N flags stand before the last
    // two numbers and not after them.
    EXPECT_EQ(runLists(kDdlSequences, 2, {"APP", "EMP_SEQ", "LOOP_SEQ"}),
              (Rows{"EMP_SEQ\t1\t9999999999999999999999999999\t1\tN\tN\t20\t100",
                    "LOOP_SEQ\t5\t50\t5\tY\tY\t0\t5"}));
    EXPECT_EQ(runLists(kDdlSynonyms, 1, {"APP", "STAFF"}), Rows{"STAFF\tAPP\tEMP\tNULL"});
    // The last column is the database link, which is NULL for a local target.
    EXPECT_EQ(runLists(kDdlSynonyms, 2, {"PUBLIC", "DEPTS", "FAR_DEPTS"}),
              (Rows{"DEPTS\tAPP\tDEPT\tNULL", "FAR_DEPTS\tAPP\tDEPT\tFARAWAY"}));
    // One row per source line. Each line keeps its line break except the last, so joining the rows
    // gives back the text as it was.
    EXPECT_EQ(run(kDdlSource, {"APP", "TOUCH"}),
              (Rows{"PROCEDURE TOUCH (P IN NUMBER) IS\n", "BEGIN\n", "    NULL;\n", "END;"}));
    // Each row holds the WHEN condition or NULL, then the header from the trigger's name to the
    // line before the body, then the body. The line breaks inside them are part of the values, so
    // a script can put the pieces one after the other.
    EXPECT_EQ(runLists(kDdlTriggers, 2, {"APP", "DEPT", "EMP"}),
              (Rows{"NULL\tDEPT_AU\nAFTER UPDATE ON DEPT\n\tBEGIN\n    NULL;\nEND;",
                    "NEW.SAL > 100\tEMP_BI\nBEFORE INSERT ON EMP\nFOR EACH ROW\n\tBEGIN\n    :NEW.ENAME := "
                    "UPPER(:NEW.ENAME);\nEND;"}));
}

TEST_F(CatalogQueriesTest, IndexConstraintAndForeignKeyScripts) {
    // Finds the foreign keys that refer to DEPT, including the one in the schema OTHER, although
    // only APP is passed in.
    EXPECT_EQ(runLists(kDdlDropDependent, 1, {"APP", "DEPT"}),
              (Rows{"APP\tEMP_DEPT_FK\tEMP", "OTHER\tPROJ_DEPT_FK\tPROJ"}));
    // Holds four of the five indexes in the index list: SYS_C0010002, which serves EMP's primary
    // key, is not among these rows.
    EXPECT_EQ(runLists(kDdlIndexes, 2, {"APP", "DEPT", "EMP"}),
              (Rows{"APP\tDEPT_DNAME_UX\tDEPT\tNULL\t10\tUSERS\t2\t255\t65536\t1048576\t1\t2147483645\tNULL",
                    "APP\tDEPT_LOC_UK\tDEPT\tU\t10\tUSERS\t2\t255\t65536\t1048576\t1\t2147483645\tNULL",
                    "APP\tDEPT_PK\tDEPT\tP\t10\tUSERS\t2\t255\t65536\t1048576\t1\t2147483645\tNULL",
                    "APP\tEMP_NAME_IX\tEMP\tNULL\t5\tUSERS\t4\t255\t131072\t131072\t1\t2147483645\tNULL"}));
    // Takes two pairs, the index with its owner and then the table with its owner, so APP appears
    // twice.
    EXPECT_EQ(run(kDdlIndexColumns, {"APP", "EMP_NAME_IX", "APP", "EMP"}), (Rows{"1\tENAME", "2\tDEPTNO"}));
    // EMP_DEPT_FK is missing on purpose: foreign keys come from their own query below. The last
    // column tells a name given by the user from a generated one.
    EXPECT_EQ(runLists(kDdlConstraints, 2, {"APP", "DEPT", "EMP"}),
              (Rows{"DEPT\tDEPT_LOC_UK\tU\tNULL\tNULL\tNULL\tUSER NAME",
                    "DEPT\tDEPT_PK\tP\tNULL\tNULL\tNULL\tUSER NAME",
                    "DEPT\tSYS_C0010001\tC\t\"DNAME\" IS NOT NULL\tNULL\tNULL\tGENERATED NAME",
                    "EMP\tEMP_SAL_CK\tC\tSAL > 0\tNULL\tNULL\tUSER NAME",
                    "EMP\tSYS_C0010002\tP\tNULL\tNULL\tNULL\tGENERATED NAME",
                    "EMP\tSYS_C0010003\tC\t\"HIRED\" IS NOT NULL\tNULL\tNULL\tGENERATED NAME"}));
    EXPECT_EQ(run(kDdlConsColumns, {"APP", "DEPT_PK"}), Rows{"1\tDEPTNO"});
    EXPECT_EQ(run(kDdlConstraintIndex, {"APP", "DEPT_LOC_UK", "APP", "DEPT"}),
              Rows{"APP\tDEPT_LOC_UK\t10\tUSERS\t2\t255\t65536\t1048576\t1\t2147483645\tNULL"});
    // DEPT is passed twice because this query holds two name lists of one name each. A key that
    // two tables refer to gives one row for each foreign key.
    EXPECT_EQ(runLists(kDdlDependentConstraints, 1, {"APP", "DEPT", "DEPT"}),
              (Rows{"DEPT\tDEPT_PK\tAPP\tEMP_DEPT_FK\tEMP\tUSER NAME",
                    "DEPT\tDEPT_PK\tOTHER\tPROJ_DEPT_FK\tPROJ\tUSER NAME"}));
    EXPECT_EQ(run(kDdlConsColumnsOfTable, {"OTHER", "PROJ_DEPT_FK", "PROJ"}), Rows{"1\tDEPTNO"});
    // Besides the key it refers to, the row ends with that key's table, DEPT.
    EXPECT_EQ(runLists(kDdlForeignKeys, 2, {"APP", "DEPT", "EMP"}),
              Rows{"EMP\tEMP_DEPT_FK\tR\tNULL\tAPP\tDEPT_PK\tUSER NAME\tDEPT"});
    EXPECT_EQ(run(kDdlReferencedColumns, {"APP", "DEPT_PK"}), Rows{"1\tDEPTNO"});
}

// The module's column lists are what the queries return: the described names, in order, for
// the queries read by name; as many columns as roles for those read by position.
TEST_F(CatalogQueriesTest, EveryQueryReturnsTheColumnsItLists) {
    // Goes through the full list of queries, so a query added there is checked without a new test.
    for (const CatalogQuery* q : allQueries()) {
        localdb::OraError err;
        // Preparing is enough, since the columns are known before any row is fetched. That is why
        // one name per list and the single value APP serve for every query, whatever its
        // placeholders stand for.
        auto stmt = system_->prepare(fillLiterals(withNameLists(q->text, 1), {"APP"}), err);
        ASSERT_TRUE(stmt) << q->name << ": " << err.text();
        std::vector<std::string> described;
        for (const localdb::ColumnDesc& c : stmt->columns()) described.push_back(c.name);
        const std::vector<std::string> listed(q->columns.begin(), q->columns.end());
        // Described compares names and their order. Roles compares only the number, as the listed
        // entries are not the names the server reports. Unread requires an empty list, so no query
        // can list columns under that mode.
        switch (q->naming) {
            case ColumnNaming::Described:
                EXPECT_EQ(described, listed) << q->name;
                break;
            case ColumnNaming::Roles:
                EXPECT_EQ(described.size(), listed.size()) << q->name;
                break;
            case ColumnNaming::Unread:
                EXPECT_TRUE(listed.empty()) << q->name;
                break;
        }
    }
}

// Name lists become one literal per name before the filling, so each name is quoted on its
// own and nothing in a name is taken for a placeholder.
TEST(CatalogNameLists, OneLiteralPerName) {
    struct Case {
        std::string_view text;
        std::size_t names;
        std::initializer_list<std::string_view> values;
        std::string_view filled;
    };
    // Only a bare ( %s ) is a list: '%s' in quotes stays a single placeholder, as the last case
    // shows, where the count of 2 changes nothing. With 2 names and 2 lists the text needs 4
    // values, X and Y for each list. The name "IN ( %s )" comes out unchanged because the lists
    // are widened before any name is put in, and the quote in O'BRIEN is doubled.
    const Case cases[] = {
        {"WHERE OWNER = '%s' AND NAME IN ( %s ) ORDER BY 1",
         1,
         {"APP", "EMP"},
         "WHERE OWNER = 'APP' AND NAME IN ( 'EMP' ) ORDER BY 1"},
        {"WHERE OWNER = '%s' AND NAME IN ( %s )",
         3,
         {"APP", "A", "B", "C"},
         "WHERE OWNER = 'APP' AND NAME IN ( 'A' , 'B' , 'C' )"},
        {"A IN ( %s ) AND B NOT IN ( %s )",
         2,
         {"X", "Y", "X", "Y"},
         "A IN ( 'X' , 'Y' ) AND B NOT IN ( 'X' , 'Y' )"},
        {"NAME IN ( %s )", 2, {"O'BRIEN", "IN ( %s )"}, "NAME IN ( 'O''BRIEN' , 'IN ( %s )' )"},
        {"OWNER = '%s'", 2, {"APP"}, "OWNER = 'APP'"},
    };
    // Widening first and filling second is the order that runLists() uses too.
    for (const Case& c : cases)
        EXPECT_EQ(fillLiterals(withNameLists(c.text, c.names), c.values), c.filled) << c.text;
}

}  // namespace
}  // namespace ruko_test
