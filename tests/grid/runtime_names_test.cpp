// Runtime names of saved queries, their substitution, and the input dialog's first choices.
#include "grid/runtime_names.h"

#include <gtest/gtest.h>

#include "grid/runtime_input.h"

namespace grid {
namespace {

using V = std::vector<std::string>;

TEST(RuntimeNames, WhereANameEnds) {
    EXPECT_EQ(findRuntimeNames("SELECT * FROM ITEMS WHERE CODE = '&CODE' AND QTY > &QTY"),
              (V{"CODE", "QTY"}));
    EXPECT_EQ(findRuntimeNames("WHERE (A = &QTY)"), (V{"QTY)"}));
    EXPECT_EQ(findRuntimeNames("IN (&A,&B)"), (V{"A,&B)"}));
    EXPECT_EQ(findRuntimeNames("&X\r\n&Y\t&Z"), (V{"X", "Y", "Z"}));
    EXPECT_EQ(findRuntimeNames("&A = &A"), (V{"A", "A"}));
    EXPECT_EQ(findRuntimeNames("no names"), V{});
    EXPECT_EQ(findRuntimeNames("ends with &"), (V{""}));
}

TEST(RuntimeNames, Substitution) {
    EXPECT_EQ(substituteRuntimeValues("SELECT * FROM ITEMS WHERE CODE = '&CODE' AND QTY > &QTY",
                                      {"CODE", "QTY"}, {"O'Neil", "5"}, true),
              "SELECT * FROM ITEMS WHERE CODE = 'O''Neil' AND QTY > 5");
    // A name used twice: the first value replaces both, the second is unused.
    EXPECT_EQ(substituteRuntimeValues("&A + &A", {"A", "A"}, {"1", "2"}, true), "1 + 1");
    // A before AB changes the start of &AB.
    EXPECT_EQ(substituteRuntimeValues("&A &AB", {"A", "AB"}, {"x", "y"}, true), "x xB");
    EXPECT_EQ(substituteRuntimeValues("'&N'", {"N"}, {"ab  "}, true), "'ab'");
    EXPECT_EQ(substituteRuntimeValues("'&N'", {"N"}, {"ab  "}, false), "'ab  '");
    // A value holding its own name is not substituted again.
    EXPECT_EQ(substituteRuntimeValues("&N", {"N"}, {"&N&N"}, true), "&N&N");
}

TEST(RuntimeInput, FirstChoicesAndCompletingAlone) {
    InputDefaults defaults{1, 1, 2, "YYYY-MM-DD"};
    savedsql::SavedQuery q;
    q.sql = "SELECT 1 FROM DUAL";
    // All at run time: settings' defaults, controls enabled, the dialog is shown.
    InputStart s = firstInputChoices(q, defaults);
    EXPECT_EQ(s.choices.header, 1);
    EXPECT_EQ(s.choices.enclosed, 2);
    EXPECT_EQ(s.choices.dateFormat, "YYYY-MM-DD");
    EXPECT_TRUE(s.choices.dateEnabled && s.choices.headerEnabled && s.choices.limitEnabled);
    EXPECT_EQ(s.choices.limit, 0);
    EXPECT_EQ(s.choices.countText, "999999999");
    EXPECT_FALSE(s.completesAlone);

    // A fixed date format and no names: completes alone even with the CSV options at run time.
    q.dateFormat = "YY/MM/DD";
    q.limit = 1;
    q.limitCount = 0;
    s = firstInputChoices(q, defaults);
    EXPECT_TRUE(s.completesAlone);
    EXPECT_FALSE(s.choices.dateEnabled);
    EXPECT_FALSE(s.choices.limitEnabled);
    EXPECT_EQ(s.choices.limit, 1);
    EXPECT_EQ(s.choices.countText, "0");

    // Settings out of range keep the dialog.
    s = firstInputChoices(q, InputDefaults{0, 0, 3, ""});
    EXPECT_FALSE(s.completesAlone);

    q.sql = "SELECT &A FROM DUAL";
    s = firstInputChoices(q, defaults);
    EXPECT_FALSE(s.completesAlone);
    EXPECT_EQ(s.choices.names[0], "A");
    EXPECT_EQ(s.choices.names[1], "");

    q.sql = "&A &B &C &D &E &F";
    s = firstInputChoices(q, defaults);
    EXPECT_TRUE(s.tooManyNames);
    EXPECT_EQ(s.nameCount, 6);
    q.sql = "&A &B &C &D &E";
    EXPECT_FALSE(firstInputChoices(q, defaults).tooManyNames);
}

}  // namespace
}  // namespace grid
