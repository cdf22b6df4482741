// The options' values: defaults, the folders' separator rule, and the date format's check.
#include "options/option_values.h"

#include <gtest/gtest.h>

#include "core/settings/settings_store.h"

namespace options {
namespace {

using ruko::ProfileKey;

// Checks how options pass to and from the settings store: folders lose their closing separator for
// display and get one for storage, missing keys read as defaults, and written values read back
// unchanged.
TEST(OptionValuesTest, FoldersAreShownWithoutAndStoredWithOneSeparator) {
    struct Case {
        const char* stored;
        const char* shown;
        const char* storedAgain;
    };
    // "/" and the empty text both stand for no folder: they are shown as empty and stored as "/".
    for (const Case& c : {Case{"/tmp/sql/", "/tmp/sql", "/tmp/sql/"}, Case{"/", "", "/"}, Case{"", "", "/"},
                          Case{"/tmp/csv", "/tmp/csv", "/tmp/csv/"}}) {
        EXPECT_EQ(folderForDisplay(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
        // Storing what is shown must neither double nor lose the separator, so "/tmp/sql/"
        // survives the round trip.
        EXPECT_EQ(folderForStore(folderForDisplay(QString::fromLatin1(c.stored))),
                  QString::fromLatin1(c.storedAgain))
            << c.stored;
    }
}

TEST(OptionValuesTest, AnEmptyStoreReadsTheDefaultsAndAWriteReadsBack) {
    // Built without a path and still empty, so the values read next are the defaults.
    ruko::SettingsStore store;
    OptionValues v = readOptions(store);
    EXPECT_TRUE(v.rtrim && v.remember && v.itemOrder);
    EXPECT_EQ(v.header + v.separate + v.enclosed + v.priority + v.commit, 0);
    EXPECT_EQ(v.dateFormat, QStringLiteral("YYYY/MM/DD HH24:MI:SS"));
    EXPECT_FALSE(v.comment);
    EXPECT_TRUE(v.sqlFolder.isEmpty() && v.csvFolder.isEmpty());

    v.remember = false;
    v.enclosed = 2;
    v.commit = 1;
    v.dateFormat = QStringLiteral("YYYY-MM-DD");
    v.csvFolder = QStringLiteral("/data/csv");
    writeOptions(store, v);
    EXPECT_EQ(store.readInt(ProfileKey::Remember), 0);
    EXPECT_EQ(store.readInt(ProfileKey::Enclosed), 2);
    EXPECT_EQ(store.readText(ProfileKey::CsvPath), QStringLiteral("/data/csv/"));
    // sqlFolder was left empty, yet its key is written, as a lone separator; reading it gives an
    // empty folder again.
    EXPECT_EQ(store.readText(ProfileKey::SqlPath), QStringLiteral("/"));
    const OptionValues again = readOptions(store);
    EXPECT_EQ(again.csvFolder, QStringLiteral("/data/csv"));
    EXPECT_EQ(again.sqlFolder, QString());
    EXPECT_EQ(again.dateFormat, QStringLiteral("YYYY-MM-DD"));
}

}  // namespace
}  // namespace options
