// The saved-query slots: allocation with reuse and "Count" growth, the defaults of a record,
// deletion of the name alone, and the listing, through a settings file in a temporary folder.
#include "savedsql/saved_query_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/settings/settings_store.h"

namespace savedsql {
namespace {

using ruko::ProfileKey;

class SavedQueryStoreTest : public ::testing::Test {
  protected:
    QString iniPath() const { return dir_.filePath(QStringLiteral("Ruko.ini")); }
    // A record named after its slot, with values that differ from every default.
    static SavedQuery sample(int slot) {
        SavedQuery q;
        q.name = "Q" + std::to_string(slot);
        q.sql = "SELECT\r\n  1 FROM DUAL";
        q.header = 1;
        q.separate = 0;
        q.enclosed = 2;
        q.limit = 1;
        q.limitCount = 50;
        q.dateFormat = "YY-MM-DD";
        return q;
    }
    void fill(int used) {
        for (int i = 1; i <= used; ++i) store_.Write(store_.AllocateSlot(), sample(i));
    }

    QTemporaryDir dir_;
    ruko::SettingsStore settings_{iniPath()};
    SavedQueryStore store_{settings_};
};

TEST_F(SavedQueryStoreTest, AllocationReusesTheFirstFreeSlotElseGrowsCount) {
    struct Case {
        const char* what;
        int used;                  // slots 1..used written first
        std::vector<int> deleted;  // then freed
        int slot;                  // AllocateSlot's answer
        int count;                 // "Count" after it
    };
    const Case cases[] = {
        {"empty store", 0, {}, 1, 1},
        {"none free", 3, {}, 4, 4},
        {"slot 2 of 3 deleted", 3, {2}, 2, 3},
        {"slots 3 and 1 deleted", 3, {3, 1}, 1, 3},
        {"the last slot deleted", 3, {3}, 3, 3},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ruko::SettingsStore settings(dir.filePath(QStringLiteral("Ruko.ini")));
        SavedQueryStore store(settings);
        for (int i = 1; i <= c.used; ++i) store.Write(store.AllocateSlot(), sample(i));
        for (int slot : c.deleted) store.Delete(slot);
        EXPECT_EQ(store.NextSlot(), c.slot) << c.what;
        EXPECT_EQ(store.Count(), c.used) << c.what << ": NextSlot must write nothing";
        EXPECT_EQ(store.AllocateSlot(), c.slot) << c.what;
        // "Count" is written before any record is.
        EXPECT_EQ(settings.readInt(ProfileKey::SqlCount), c.count) << c.what;
    }
}

TEST_F(SavedQueryStoreTest, AReadOfAnUnwrittenSlotGivesTheRunTimeChoices) {
    const SavedQuery q = store_.Read(7);
    EXPECT_EQ(q, SavedQuery{});
    EXPECT_EQ(q.header, 2);
    EXPECT_EQ(q.separate, 2);
    EXPECT_EQ(q.enclosed, 3);
    EXPECT_EQ(q.limit, 2);
    EXPECT_EQ(q.limitCount, 999999999);
    EXPECT_EQ(q.dateFormat, "");
    EXPECT_EQ(q.name, "");
    // The export reads the four choices with 0 instead.
    const SavedQuery e = store_.ReadForExport(7);
    EXPECT_EQ(e.header, 0);
    EXPECT_EQ(e.separate, 0);
    EXPECT_EQ(e.enclosed, 0);
    EXPECT_EQ(e.limit, 0);
    EXPECT_EQ(e.limitCount, 999999999);
}

TEST_F(SavedQueryStoreTest, WriteThenReadKeepsEveryValueUnderItsKey) {
    const int slot = store_.AllocateSlot();
    store_.Write(slot, sample(1));
    ruko::SettingsStore reopened(iniPath());
    EXPECT_EQ(SavedQueryStore(reopened).Read(slot), sample(1));
    EXPECT_EQ(reopened.GetProfileString(QStringLiteral("SQL"), QStringLiteral("Name1")),
              QStringLiteral("Q1"));
    EXPECT_EQ(reopened.GetProfileString(QStringLiteral("SQL"), QStringLiteral("Sql1")),
              QStringLiteral("SELECT\r\n  1 FROM DUAL"));
    EXPECT_EQ(reopened.GetProfileInt(QStringLiteral("SQL"), QStringLiteral("Enclosed1"), -1), 2);
    EXPECT_EQ(reopened.GetProfileInt(QStringLiteral("SQL"), QStringLiteral("LimitCount1"), -1), 50);
    EXPECT_EQ(reopened.GetProfileString(QStringLiteral("SQL"), QStringLiteral("DateFormat1")),
              QStringLiteral("YY-MM-DD"));
    // A choice out of its range is kept as it is; a row limit below 0 reads as 0, as every
    // count read from the settings is held to what the program can take.
    SavedQuery odd = sample(1);
    odd.header = 9;
    odd.limitCount = -3;
    store_.Write(slot, odd);
    SavedQuery read = odd;
    read.limitCount = 0;
    EXPECT_EQ(store_.Read(slot), read);
}

TEST_F(SavedQueryStoreTest, DeleteEmptiesTheNameOnlyAndListSkipsFreeSlots) {
    fill(3);
    store_.Delete(2);
    EXPECT_EQ(store_.Count(), 3);
    EXPECT_EQ(store_.List(), (std::vector<int>{1, 3}));
    SavedQuery left = sample(2);
    left.name.clear();
    EXPECT_EQ(store_.Read(2), left) << "the other values of a freed slot stay";
    store_.Delete(3);
    store_.Delete(1);
    EXPECT_TRUE(store_.List().empty());
    EXPECT_EQ(store_.Count(), 3) << "Count never decreases";
    store_.Write(store_.AllocateSlot(), sample(9));
    EXPECT_EQ(store_.List(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace savedsql
