// The settings store: values through the INI file, table defaults, key names, and a damaged
// file kept aside; the date-format list against the formats the session forms itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <set>

#include "core/settings/profile_keys.h"
#include "core/settings/profile_values.h"
#include "core/settings/settings_store.h"
#include "db/date_text.h"

namespace ruko {
namespace {

// Checks the settings store by planting raw INI bytes in a temporary folder, opening a store over
// them and comparing what its readers return with the table defaults and limits. A file must be
// written before the store is constructed, because the tests expect damage to be found and the
// file moved aside at that moment. Fixture tests get a new folder apiece, so leftovers of one
// can't reach another. The remaining tests check key names, date formats, the default path and the
// process-wide current store.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// WriteOnly truncates, so a second call replaces the whole file. The file closes when the local
// object goes, which puts the bytes on disk before a caller builds its store. A failed assertion
// leaves just this helper; the calling test runs on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    QString iniPath() const { return dir_.filePath(QStringLiteral("Ruko.ini")); }
    QStringList filesInDir() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir_;
};

TEST_F(SettingsStoreTest, CountsAndSizesOutOfRangeAreClampedOthersAreNot) {
    // The extremes still fit an int, so they reach the clamping; a number too long for an int
    // takes the other road and reads as the default, as WindowW=99999999999 does in a later test.
    writeAll(iniPath(),
             "[User]\nUserListCnt=2147483647\nPort_No=-5\n"
             "[SQL]\nCount=2147483647\n"
             "[Size]\nWindowW=2147483647\nWindowX=-2147483648\nLPaneH=-7\nUSER_TABLE_00=99999999\n"
             "ITEM_TABLE_01=-3\n"
             "[Settings]\nHeader=7\n");
    SettingsStore store(iniPath());
    EXPECT_EQ(store.readInt(ProfileKey::UserListCnt), kMaxStoredCount);
    EXPECT_EQ(store.readInt(ProfileKey::SqlCount), kMaxStoredCount);
    EXPECT_EQ(store.readInt(ProfileKey::LoginPortNo), 0);
    EXPECT_EQ(store.readInt(ProfileKey::WindowW), kMaxStoredPixels);
    // The lower limit depends on the key: a window position may be negative down to minus the
    // pixel limit, LPaneH stops at -1, so -7 becomes -1, and a column width stops at 0.
    EXPECT_EQ(store.readInt(ProfileKey::WindowX), -kMaxStoredPixels);
    EXPECT_EQ(store.readInt(ProfileKey::LPaneH), -1);
    EXPECT_EQ(store.readColumnWidth("USER_TABLE_", 0), kMaxStoredPixels);
    EXPECT_EQ(store.readColumnWidth("ITEM_TABLE_", 1), 0);
    // An option's value reaches the dialogs as stored.
    EXPECT_EQ(store.readInt(ProfileKey::Header), 7);
}

TEST_F(SettingsStoreTest, AnEmptyStoreGivesTheTableDefaults) {
    SettingsStore store(iniPath());
    EXPECT_EQ(store.readInt(ProfileKey::RTrim), 1);
    EXPECT_EQ(store.readInt(ProfileKey::Remember), 1);
    EXPECT_EQ(store.readInt(ProfileKey::ItemOrder), 1);
    EXPECT_EQ(store.readInt(ProfileKey::Header), 0);
    EXPECT_EQ(store.readText(ProfileKey::DateFormat), QStringLiteral("YYYY/MM/DD HH24:MI:SS"));
    EXPECT_EQ(store.readText(ProfileKey::SqlPath), QString());
    EXPECT_EQ(store.readInt(ProfileKey::LoginPortNo), 3001);
    EXPECT_EQ(store.readInt(ProfileKey::UserListCnt), 0);
    EXPECT_EQ(store.readInt(ProfileKey::WindowW), -1);
    // One key has two defaults: for slot 4 the plain read gives 3 and the export read 0, so a
    // caller must pick the reader that fits its use.
    EXPECT_EQ(store.readInt(ProfileKey::SqlEnclosed, 4), 3);
    EXPECT_EQ(store.readExportInt(ProfileKey::SqlEnclosed, 4), 0);
    EXPECT_EQ(store.readInt(ProfileKey::SqlLimitCount, 1), 999999999);
    EXPECT_EQ(store.readText(ProfileKey::OciLibrary), QString());
    EXPECT_EQ(store.readColumnWidth("ITEM_TABLE_", 0), 40);
    EXPECT_EQ(store.readColumnWidth("SQL_SQL_", 1), 70);
    // The same key read with another default gives that default.
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("SQL"), QStringLiteral("Header1"), 7), 7);
    EXPECT_FALSE(QFileInfo::exists(iniPath())) << "reading must not create the file";
    EXPECT_FALSE(store.takeDamageReport());
}

TEST_F(SettingsStoreTest, WrittenValuesReachTheFileAndTheNextReader) {
    // Picked to collide with INI syntax: line breaks, semicolon, hash, quotes, backslash, outer
    // blanks, non-ASCII text and nothing at all. QSettings writes @Invalid() for an invalid
    // variant, so as ordinary text it needs escaping to come back unchanged.
    const QString texts[] = {
        QStringLiteral("SELECT a, b FROM t\r\nWHERE x = 'y;z' # \"q\" \\ %d"),
        QString::fromUtf8("社員テーブル"),
        QStringLiteral("  blanks kept  "),
        QStringLiteral("@Invalid()"),
        QStringLiteral("scott@local:/tmp/x y.db"),
        QString(),
    };
    {
        SettingsStore store(iniPath());
        int slot = 1;
        for (const QString& text : texts) store.writeText(ProfileKey::SqlText, slot++, text);
        store.writeInt(ProfileKey::SqlCount, 6);
        store.writeInt(ProfileKey::WindowX, -20);
        store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Other"), QStringLiteral("v"));
        // Seen at once by a reader of the same store, before it is closed.
        EXPECT_EQ(store.readInt(ProfileKey::SqlCount), 6);
        // And already on disk: every write is synced.
        EXPECT_TRUE(readAll(iniPath()).contains("Count=6"));
    }
    SettingsStore reopened(iniPath());
    int slot = 1;
    for (const QString& text : texts) {
        EXPECT_EQ(reopened.readText(ProfileKey::SqlText, slot), text) << slot;
        ++slot;
    }
    EXPECT_EQ(reopened.readInt(ProfileKey::WindowX), -20);
    EXPECT_EQ(reopened.GetProfileString(QStringLiteral("Settings"), QStringLiteral("Other")),
              QStringLiteral("v"));
}

TEST_F(SettingsStoreTest, EmptyTextIsAValueAndNonNumbersReadAsTheDefault) {
    // A blank-padded number still counts as one, and a comma must not split a text into a list.
    // 99999999999 does not fit an int, so WindowW gives its default -1 instead of being clamped to
    // the pixel limit.
    writeAll(iniPath(),
             "[Settings]\nDateFormat=\nRTrim=yes\nHeader= 1 \nPath=a, b\n[Size]\nWindowW=99999999999\n");
    SettingsStore store(iniPath());
    EXPECT_EQ(store.readText(ProfileKey::DateFormat), QString());
    EXPECT_EQ(store.readInt(ProfileKey::RTrim), 1);
    EXPECT_EQ(store.readInt(ProfileKey::Header), 1);
    EXPECT_EQ(store.readText(ProfileKey::CsvPath), QStringLiteral("a, b"));
    EXPECT_EQ(store.readInt(ProfileKey::WindowW), -1);
    store.writeText(ProfileKey::SqlPath, QString());
    // The caller's default x would show up if the written empty text had been dropped or treated
    // as an absent key.
    EXPECT_EQ(
        store.GetProfileString(QStringLiteral("Settings"), QStringLiteral("SQLPath"), QStringLiteral("x")),
        QString());
}

TEST(ProfileKeysTest, NumberedAndColumnWidthKeys) {
    EXPECT_EQ(profileKeyName(ProfileKey::SqlLimitCount, 12), QStringLiteral("LimitCount12"));
    EXPECT_EQ(profileKeyName(ProfileKey::UserList, 3), QStringLiteral("UserList3"));
    EXPECT_EQ(profileKeyName(ProfileKey::LoginIpAddress), QStringLiteral("IP_Address"));
    struct Case {
        int level;
        int kind;
        const char* prefix;
    };
    const Case cases[] = {{0, 2, "ROOT_"},         {1, 8, "FOLDER_LOCK_"}, {2, 11, "USER_CONST_"},
                          {3, 12, "ITEM_OBJECT_"}, {3, 9, "ITEM_SQL_"},    {4, 9, "SQL_SQL_"}};
    for (const Case& c : cases) EXPECT_EQ(columnWidthPrefix(c.level, c.kind), c.prefix) << c.level << c.kind;
    EXPECT_EQ(columnWidthKey("USER_TABLE_", 0), QStringLiteral("USER_TABLE_00"));
    EXPECT_EQ(columnWidthKey("ITEM_INDEX_", 11), QStringLiteral("ITEM_INDEX_11"));
    EXPECT_EQ(defaultColumnWidth("USER_TABLE_", 5), 400);
    EXPECT_EQ(defaultColumnWidth("USER_TABLE_", 6), kFallbackColumnWidth);
    EXPECT_EQ(defaultColumnWidth("NO_SUCH_", 0), kFallbackColumnWidth);
    // Every level-and-kind prefix that has a list has defaults.
    std::set<std::string_view> prefixes;
    for (const ColumnWidthDefaults& list : columnWidthDefaults()) {
        EXPECT_TRUE(prefixes.insert(list.prefix).second) << list.prefix;
        EXPECT_FALSE(list.widths.empty());
    }
    EXPECT_EQ(prefixes.size(), 24u);
}

TEST(ProfileValuesTest, TheSixteenDateFormatsInOrder) {
    const std::vector<std::string> formats = dateFormatList();
    ASSERT_EQ(formats.size(), 16u);
    // The picked positions fit a grid of four date styles by four time precisions: 10 is 2 * 4 +
    // 2, the third style with hours and minutes.
    EXPECT_EQ(formats[0], "YYYY/MM/DD");
    EXPECT_EQ(formats[3], "YYYY/MM/DD HH24:MI:SS");
    EXPECT_EQ(formats[5], "YYYY-MM-DD HH24");
    EXPECT_EQ(formats[10], "YY/MM/DD HH24:MI");
    EXPECT_EQ(formats[15], "YY-MM-DD HH24:MI:SS");
    EXPECT_EQ(std::set<std::string>(formats.begin(), formats.end()).size(), 16u);
}

// The session forms DATE texts itself for the models it keeps in its own list; every format a
// combo box offers, and the stored default, must be among them.
TEST(ProfileValuesTest, EveryOfferedDateFormatIsFormedByTheSession) {
    for (const std::string& format : dateFormatList()) EXPECT_TRUE(db::isClientDateModel(format)) << format;
    EXPECT_TRUE(db::isClientDateModel(profileKeyDef(ProfileKey::DateFormat).textDefault)) << "default";
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideAndNeverWrittenOver) {
    // In the first case Count=1 stands before the broken spot, yet it must read as 0: nothing is
    // salvaged. The third case needs its length given because a zero byte would end a C string: 14
    // is six leading bytes, seven letters and the literal's closing zero.
    const QByteArray cases[] = {
        QByteArray("[SQL]\nCount=1\nName1=Q\nSql1=SELECT 1 FROM DUAL\n[User\nUser=SCOTT\n"),
        QByteArray("[User]\nUserListCnt=2\nUserList1=HR@local\nnot a key value line\n"),
        QByteArray("\x01\x02\xff\xfe\0\0garbage", 14),
    };
    for (const QByteArray& damaged : cases) {
        // Clears what the last round left, so the final count of two files belongs to this round.
        // The listing is made once, before the first removal.
        for (const QString& name : filesInDir()) QFile::remove(dir_.filePath(name));
        writeAll(iniPath(), damaged);
        SettingsStore store(iniPath());
        std::optional<SettingsStore::DamageReport> report = store.takeDamageReport();
        ASSERT_TRUE(report) << damaged.constData();
        EXPECT_FALSE(store.takeDamageReport()) << "reported once";
        EXPECT_EQ(report->filePath, iniPath());
        EXPECT_TRUE(
            QFileInfo(report->setAsidePath).fileName().startsWith(QStringLiteral("Ruko.ini.damaged-")));
        EXPECT_EQ(readAll(report->setAsidePath), damaged);

        // Defaults are used, and writes go to a new file beside the one kept aside.
        EXPECT_EQ(store.readInt(ProfileKey::SqlCount), 0);
        EXPECT_EQ(store.readText(ProfileKey::LoginUser), QString());
        store.writeText(ProfileKey::LoginUser, QStringLiteral("HR"));
        EXPECT_EQ(readAll(report->setAsidePath), damaged);
        EXPECT_EQ(SettingsStore(iniPath()).readText(ProfileKey::LoginUser), QStringLiteral("HR"));
        EXPECT_EQ(filesInDir().size(), 2);
    }
}

TEST_F(SettingsStoreTest, ASecondDamageInTheSameSecondGetsItsOwnName) {
    writeAll(iniPath(), "[A\n");
    SettingsStore first(iniPath());
    // The first store has already moved its file away, so this creates a new one. Both moves can
    // fall within one second, and a name built from the time alone would then clash.
    writeAll(iniPath(), "[B\n");
    SettingsStore second(iniPath());
    const auto a = first.takeDamageReport();
    const auto b = second.takeDamageReport();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->setAsidePath, b->setAsidePath);
    EXPECT_EQ(readAll(a->setAsidePath), "[A\n");
    EXPECT_EQ(readAll(b->setAsidePath), "[B\n");
}

TEST(SettingsStoreDefaultPathTest, FollowsXdgConfigHomeAndFindsADamagedFileThere) {
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // Set before asking for the default path, which is worked out from the environment at the
    // call. The variable belongs to the whole process, so the old value is saved for the end.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const QString path = SettingsStore::defaultFilePath();
    EXPECT_EQ(path, config.filePath(QStringLiteral("DERN/Ruko.ini")));
    ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("DERN"))));
    writeAll(path, "[User]\nUser=SCOTT\n[User\n");
    SettingsStore store(SettingsStore::defaultFilePath());
    EXPECT_TRUE(store.takeDamageReport());
    // A null array means the variable was not set, an empty one that it was set to nothing; the
    // two are put back differently.
    if (saved.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", saved);
    }
}

TEST(SettingsStoreCurrentTest, WithoutAnInstalledStoreNothingReachesAFile) {
    QTemporaryDir dir;
    SettingsStore installed(dir.filePath(QStringLiteral("Ruko.ini")));
    // Its address is kept to show that the same fallback store returns once the scope ends. An
    // empty path marks a store without a file.
    SettingsStore* const fallback = &SettingsStore::current();
    EXPECT_TRUE(fallback->filePath().isEmpty());
    {
        ScopedSettingsStore scope(installed);
        EXPECT_EQ(&SettingsStore::current(), &installed);
        // RTrim defaults to 1, so writing 0 tells the two stores apart: the installed one then
        // reads 0 and the fallback still 1.
        SettingsStore::current().writeInt(ProfileKey::RTrim, 0);
    }
    EXPECT_EQ(&SettingsStore::current(), fallback);
    EXPECT_EQ(SettingsStore::current().readInt(ProfileKey::RTrim), 1);
    EXPECT_EQ(installed.readInt(ProfileKey::RTrim), 0);
    // The in-memory store keeps what is written to it for the run.
    SettingsStore memory;
    memory.writeText(ProfileKey::LoginServer, QStringLiteral("local"));
    EXPECT_EQ(memory.readText(ProfileKey::LoginServer), QStringLiteral("local"));
}

}  // namespace
}  // namespace ruko
