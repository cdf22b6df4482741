// A session's local time of an instant and back, for values WITH LOCAL TIME ZONE, in a zone
// whose offset changes over the year: the system's zone, which a session follows until it sets
// TIME_ZONE, is set to Europe/Paris for these tests (+01:00 in winter, +02:00 in summer).
#include "localdb/functions/session_local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "localdb/types/ora_timestamp_ltz.h"

namespace localdb {
namespace {

Timestamp at(int y, int mo, int d, int h, int mi, int nanos = 0) {
    return Timestamp{DateTime{y, mo, d, h, mi, 0}, nanos};
}

class SessionLocalTime : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", "Europe/Paris", 1);
        tzset();
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(SessionLocalTime, LocalTimesTakeTheOffsetOfTheirOwnInstant) {
    struct Case {
        Timestamp local, utc;
    };
    const Case cases[] = {
        {at(2024, 1, 15, 12, 0), at(2024, 1, 15, 11, 0)},            // winter, +01:00
        {at(2024, 7, 15, 12, 0, 250), at(2024, 7, 15, 10, 0, 250)},  // summer, +02:00
        {at(2024, 3, 31, 1, 30), at(2024, 3, 31, 0, 30)},            // the last winter hour
        {at(2024, 3, 31, 3, 30), at(2024, 3, 31, 1, 30)},            // the first summer hour
        {at(2024, 1, 1, 0, 30), at(2023, 12, 31, 23, 30)},           // across the year's end
    };
    for (const Case& c : cases) {
        Timestamp utc, back;
        OraError err;
        ASSERT_TRUE(fn::utcOfSessionLocal(nullptr, c.local, utc, err)) << err.text();
        EXPECT_EQ(timestampText(utc), timestampText(c.utc)) << timestampText(c.local);
        ASSERT_TRUE(fn::sessionLocalOf(nullptr, c.utc, back, err)) << err.text();
        EXPECT_EQ(timestampText(back), timestampText(c.local)) << timestampText(c.utc);
    }
}

TEST_F(SessionLocalTime, TheRepeatedAutumnHourShowsTwoInstantsAtOneLocalTime) {
    Timestamp first, second;
    OraError err;
    ASSERT_TRUE(fn::sessionLocalOf(nullptr, at(2024, 10, 27, 0, 30), first, err));
    ASSERT_TRUE(fn::sessionLocalOf(nullptr, at(2024, 10, 27, 1, 30), second, err));
    EXPECT_EQ(timestampText(first), "2024-10-27 02:30:00.000000000");
    EXPECT_EQ(timestampText(second), "2024-10-27 02:30:00.000000000");
    EXPECT_EQ(fn::sessionOffsetAt(nullptr, at(2024, 10, 27, 0, 30)), 120);
    EXPECT_EQ(fn::sessionOffsetAt(nullptr, at(2024, 10, 27, 1, 30)), 60);
}

TEST(TimestampLtz, UtcMicrosCountFrom1970) {
    EXPECT_EQ(utcMicros(at(1970, 1, 1, 0, 0)), 0);
    EXPECT_EQ(utcMicros(Timestamp{DateTime{1970, 1, 1, 0, 0, 1}, 500000999}), 1500000);
    EXPECT_EQ(utcMicros(Timestamp{DateTime{1969, 12, 31, 23, 59, 59}, 0}), -1000000);
    EXPECT_EQ(utcMicros(at(2024, 3, 1, 10, 0)), 1709287200LL * 1000000);
}

}  // namespace
}  // namespace localdb
