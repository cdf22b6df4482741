// The status texts that CheckStatus records, and the state of a session that never logged on.
#include <gtest/gtest.h>

#include "db/oci_session.h"

namespace {

TEST(CheckStatus, NamesEveryStatusAndClearsTheErrorCode) {
    const std::pair<int, const char*> cases[] = {
        {0, "OCI_SUCCESS"},
        {1, "OCI_SUCCESS_WITH_INFO"},
        {99, "OCI_NEED_DATA"},
        {100, "OCI_NODATA"},
        {-24200, "OCI_CONTINUE"},
        {-3123, "OCI_STILL_EXECUTE"},
        {-2, "OCI_INVALID_HANDLE"},
        // Without an error handle to ask there is no server message.
        {-1, "OCI_ERROR"},
    };
    COciSession s;
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(s.CheckStatus(code), code);
        EXPECT_EQ(s.GetStatus(), code);
        EXPECT_EQ(s.GetErrorCode(), 0) << code;
        EXPECT_STREQ(s.GetErrorText(), text) << code;
    }
}

TEST(CheckStatus, FreshSessionIsEmptyAndRefusesWork) {
    COciSession s;
    EXPECT_FALSE(s.IsConnected());
    EXPECT_STREQ(s.GetUser(), "");
    EXPECT_STREQ(s.GetService(), "");
    EXPECT_EQ(s.GetStatus(), 0);
    std::int32_t n = 5;
    EXPECT_EQ(s.SelectInt("SELECT 1 FROM DUAL", n), 1);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(s.Commit(), 1);
    EXPECT_EQ(s.Rollback(), 1);
    EXPECT_STREQ(s.GetErrorText(), "OCI_INVALID_HANDLE");
    COciCursor c;
    EXPECT_EQ(s.Fetch(c), 1);
    EXPECT_EQ(s.CloseCursor(c), 0);
    EXPECT_STREQ(s.GetText(c, 0), "");
    EXPECT_FALSE(s.IsNull(c, 0));
    EXPECT_EQ(s.FindColumn(c, "X"), 0);
}

}  // namespace
