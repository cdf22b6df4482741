// The saved-query SQL file: the lines written for each option, the reading rules (prefixes in
// any case, "/" and "--" lines, CR LF ends, long lines, a missing name), the encodings, and
// the export and import commands through a temporary settings file and recorded dialogs.
#include "savedsql/sql_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/services/recording_file_dialog_service.h"
#include "core/services/recording_message_service.h"
#include "core/settings/settings_store.h"
#include "savedsql/saved_query_store.h"
#include "savedsql/sql_file_commands.h"
#include "savedsql/text_encoding.h"
// The commands show a wait cursor, which needs the application object.
#include "tests/app/qt_test_app.h"

namespace savedsql {
namespace {

using ruko::ProfileKey;

SavedQuery runTimeQuery() {
    SavedQuery q;
    q.name = "Sales";
    q.sql = "SELECT *\r\n  FROM T";
    return q;
}

TEST(SqlFileText, WritesALineForEachOptionThatIsNotItsRunTimeChoice) {
    struct Case {
        const char* what;
        SavedQuery query;
        std::string file;
    };
    SavedQuery headerOnly = runTimeQuery();
    headerOnly.header = 1;
    SavedQuery allRows = runTimeQuery();
    allRows.limit = 0;
    SavedQuery fixed = runTimeQuery();
    fixed.dateFormat = "YYYY-MM-DD";
    fixed.header = 0;
    fixed.separate = 1;
    fixed.enclosed = 2;
    fixed.limit = 1;
    fixed.limitCount = 25;
    const std::string body = "SELECT *\r\r\n  FROM T\r\n/\r\n";
    const Case cases[] = {
        {"all run-time choices", runTimeQuery(), "--Name : Sales\r\n" + body},
        {"header without", headerOnly, "--Name : Sales\r\n--Head : 1\r\n" + body},
        {"all rows", allRows, "--Name : Sales\r\n--Lim : 0\r\n" + body},
        {"every option fixed", fixed,
         "--Name : Sales\r\n--DtFm : YYYY-MM-DD\r\n--Head : 0\r\n--Sepa : 1\r\n--Enc : 2\r\n--Lim : 1\r\n"
         "--LimCnt : 25\r\n" +
             body},
    };
    for (const Case& c : cases) EXPECT_EQ(sqlFileText(c.query), c.file) << c.what;
}

TEST(SqlFileParse, ReadingRules) {
    struct Case {
        const char* what;
        std::string file;
        SavedQuery expected;  // name "SQL5" unless the file names one
    };
    const auto query = [](std::string name, std::string sql) {
        SavedQuery q;
        q.name = std::move(name);
        q.sql = std::move(sql);
        return q;
    };
    SavedQuery options = query("X", "SELECT 1 FROM DUAL");
    options.dateFormat = "YY/MM/DD";
    options.header = 1;
    options.separate = -1;
    options.enclosed = 0;
    options.limit = 0;
    options.limitCount = 12;
    SavedQuery lastWins = query("SECOND", "SELECT 1 FROM DUAL\nSELECT 2 FROM DUAL");
    lastWins.header = 0;
    const std::string longLine = std::string(8191, 'x') + "--not a comment/" + std::string(9000, 'y');
    const Case cases[] = {
        {"prefixes in capitals", "--NAME : Big\n--dtfm : YY\nSELECT 1\n/\n",
         [&] {
             SavedQuery q = query("Big", "SELECT 1");
             q.dateFormat = "YY";
             return q;
         }()},
        {"option values with blanks, signs and junk",
         "--Name : X\r\n--DtFm : YY/MM/DD\r\n--Head :    1\r\n--Sepa : -1abc\r\n--Enc : \r\n--Lim : 0\r\n"
         "--LimCnt : +12 rows\r\nSELECT 1 FROM DUAL\r\n/\r\n",
         options},
        {"'/' lines with text after them and '--' lines dropped",
         "--Name : N\nSELECT A\n-- a comment\n/ trailing text\n  FROM T\n/\n",
         query("N", "SELECT A\n  FROM T")},
        {"CR LF line ends from another editor", "--Name : N\r\nSELECT A\r\n  FROM T\r\n/\r\n",
         query("N", "SELECT A\n  FROM T")},
        {"the export's CR CR LF keeps CR LF in the text", "--Name : N\r\nSELECT A\r\r\n  FROM T\r\n/\r\n",
         query("N", "SELECT A\r\n  FROM T")},
        {"no name line", "SELECT 1\n", query("SQL5", "SELECT 1")},
        {"no SQL lines", "--Name : Empty\n/\n", query("Empty", "")},
        {"an empty file", "", query("SQL5", "")},
        {"no line end at the end of the file", "--Name : N\nSELECT 1", query("N", "SELECT 1")},
        {"a name line ending in CR CR LF loses both", "--Name : N\r\r\nSELECT 1\n", query("N", "SELECT 1")},
        {"several queries run together, the last options win",
         "--Name : FIRST\n--Head : 1\nSELECT 1 FROM DUAL\n/\n--Name : SECOND\n--Head : 0\nSELECT 2 FROM "
         "DUAL\n/\n",
         lastWins},
        {"a line longer than 8192 bytes is read whole", "--Name : L\n" + longLine + "\n/\n",
         query("L", longLine)},
        {"a name longer than 80 bytes is kept whole", "--Name : " + std::string(100, 'n') + "\nS\n",
         query(std::string(100, 'n'), "S")},
    };
    for (const Case& c : cases) EXPECT_EQ(parseSqlFile(c.file, 5), c.expected) << c.what;
}

TEST(SqlFileEncoding, Utf8IsKeptAndEverythingElseIsReadAsCp932) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"ASCII", "SELECT 1", "SELECT 1"},
        {"UTF-8", "売上表", "売上表"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF--Name : 表", "--Name : 表"},
        // 0x5C is the second byte of 表 and of ソ in CP932.
        {"CP932", "\x94\x84\x8F\xE3\x95\x5C \x83\x5C\x81\x5B\x83\x67", "売上表 ソート"},
        {"CP932 half-width katakana", "\xB1\xB2\xB3", "ｱｲｳ"},
        // Windows' own mappings: the full-width tilde (not the wave dash) and the NEC circled one.
        {"CP932, not plain Shift_JIS", "\x81\x60\x87\x40", "\xEF\xBD\x9E\xE2\x91\xA0"},
        {"a byte valid in neither",
         "A\x80"
         "B",
         "A\xEF\xBF\xBD"
         "B"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeSqlFileBytes(c.bytes), c.text) << c.what;
}

// The export and import commands on a settings file in a temporary folder.
class SqlFileCommandsTest : public ::testing::Test {
  protected:
    QString folder() const { return dir_.path() + u'/'; }
    QString filePath(const char* name) const { return folder() + QString::fromUtf8(name); }
    void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int importFrom(const QString& path) {
        files_.answerNext(path);
        return importSavedQuery(services_, nullptr);
    }
    bool exportTo(int slot, const QString& path) {
        files_.answerNext(path);
        return exportSavedQuery(services_, slot, nullptr);
    }

    QTemporaryDir dir_;
    ruko::SettingsStore settings_{dir_.filePath(QStringLiteral("Ruko.ini"))};
    ruko::RecordingMessageService messages_;
    ruko::RecordingFileDialogService files_;
    SqlFileServices services_{settings_, messages_, files_};
    SavedQueryStore store_{settings_};
};

TEST_F(SqlFileCommandsTest, ExportThenImportGivesASecondEqualRecord) {
    const char* const names[] = {"fixed.sql", "runtime.sql"};
    SavedQuery fixed;
    fixed.name = "売上 一覧";
    fixed.sql = "SELECT \"A\"\r\n\t, \"B\"\r\n  FROM \"O\".\"T\"\r\n WHERE \"B\" LIKE '&CODE' \r\n";
    fixed.header = 1;
    fixed.separate = 0;
    fixed.enclosed = 1;
    fixed.limit = 1;
    fixed.limitCount = 0;
    fixed.dateFormat = "YYYY/MM/DD HH24";
    SavedQuery runTime = runTimeQuery();
    int i = 0;
    for (const SavedQuery& original : {fixed, runTime}) {
        const int slot = store_.AllocateSlot();
        store_.Write(slot, original);
        ASSERT_TRUE(exportTo(slot, filePath(names[i])));
        const int copy = importFrom(filePath(names[i]));
        EXPECT_EQ(copy, slot + 1);
        EXPECT_EQ(store_.Read(copy), original) << names[i];
        ++i;
    }
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(readFile(filePath("runtime.sql")),
              QByteArray("--Name : Sales\r\nSELECT *\r\r\n  FROM T\r\n/\r\n"));
    // The proposals: "SQLPath" with the name and ".SQL", then "SQLPath" with "*.SQL".
    ASSERT_EQ(files_.entries().size(), 4U);
    EXPECT_EQ(files_.entries()[0].request.initialPath, QString::fromUtf8("売上 一覧.SQL"));
    EXPECT_EQ(files_.entries()[1].request.initialPath, folder() + QStringLiteral("*.SQL"));
    EXPECT_EQ(files_.entries()[2].request.initialPath, folder() + QStringLiteral("Sales.SQL"));
    EXPECT_EQ(files_.entries()[0].request.defaultSuffix, QStringLiteral("SQL"));
    EXPECT_EQ(files_.entries()[0].kind, ruko::FileDialogService::Kind::SaveFile);
    EXPECT_EQ(files_.entries()[1].kind, ruko::FileDialogService::Kind::OpenFile);
}

TEST_F(SqlFileCommandsTest, ACp932FileKeepsItsJapaneseNameAndText) {
    // "--Name : 売上表\r\nSELECT 'ソート' FROM DUAL\r\n/\r\n" in CP932.
    writeFile(
        filePath("old.sql"),
        QByteArray(
            "--Name : \x94\x84\x8F\xE3\x95\x5C\r\nSELECT '\x83\x5C\x81\x5B\x83\x67' FROM DUAL\r\n/\r\n"));
    const int slot = importFrom(filePath("old.sql"));
    ASSERT_EQ(slot, 1);
    EXPECT_EQ(store_.Read(slot).name, "売上表");
    EXPECT_EQ(store_.Read(slot).sql, "SELECT 'ソート' FROM DUAL");
}

TEST_F(SqlFileCommandsTest, AFileThatCannotBeOpenedChangesNothing) {
    settings_.writeText(ProfileKey::SqlPath, QStringLiteral("/before/"));
    store_.Write(store_.AllocateSlot(), runTimeQuery());
    struct Case {
        const char* what;
        bool import;
        QString path;
        const char* message;
    };
    const Case cases[] = {
        {"import of a missing file", true, filePath("missing.sql"), "ＳＱＬの読み込みに失敗しました"},
        {"import of a folder", true, dir_.path(), "ＳＱＬの読み込みに失敗しました"},
        {"export into a missing folder", false, filePath("no/such/folder/q.sql"),
         "ＳＱＬの書き出しに失敗しました"},
        {"export onto a folder", false, dir_.path(), "ＳＱＬの書き出しに失敗しました"},
    };
    for (const Case& c : cases) {
        messages_.clear();
        if (c.import)
            EXPECT_EQ(importFrom(c.path), 0) << c.what;
        else
            EXPECT_FALSE(exportTo(1, c.path)) << c.what;
        EXPECT_EQ(messages_.lastText(), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(store_.Count(), 1) << c.what;
        EXPECT_EQ(settings_.readText(ProfileKey::SqlPath), QStringLiteral("/before/")) << c.what;
    }
    // A cancelled dialog does nothing and says nothing.
    messages_.clear();
    EXPECT_EQ(importSavedQuery(services_, nullptr), 0);
    EXPECT_FALSE(exportSavedQuery(services_, 1, nullptr));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(store_.Count(), 1);
}

TEST_F(SqlFileCommandsTest, ANameWithASeparatorIsProposedAsOneFileName) {
    SavedQuery q = runTimeQuery();
    q.name = "in/out";
    store_.Write(store_.AllocateSlot(), q);
    settings_.writeText(ProfileKey::SqlPath, folder());
    EXPECT_FALSE(exportSavedQuery(services_, 1, nullptr));
    ASSERT_EQ(files_.entries().size(), 1U);
    EXPECT_EQ(files_.entries()[0].request.initialPath, folder() + QStringLiteral("in_out.SQL"));
}

TEST_F(SqlFileCommandsTest, TheFolderIsRememberedOnlyWhileRememberIsOn) {
    store_.Write(store_.AllocateSlot(), runTimeQuery());
    QDir(dir_.path()).mkdir(QStringLiteral("sub"));
    settings_.writeInt(ProfileKey::Remember, 0);
    ASSERT_TRUE(exportTo(1, filePath("sub/a.sql")));
    EXPECT_EQ(settings_.readText(ProfileKey::SqlPath), QString());
    ASSERT_GT(importFrom(filePath("sub/a.sql")), 0);
    EXPECT_EQ(settings_.readText(ProfileKey::SqlPath), QString());
    settings_.writeInt(ProfileKey::Remember, 1);
    ASSERT_TRUE(exportTo(1, filePath("sub/a.sql")));
    EXPECT_EQ(settings_.readText(ProfileKey::SqlPath), filePath("sub/"));
    settings_.writeText(ProfileKey::SqlPath, QString());
    ASSERT_GT(importFrom(filePath("sub/a.sql")), 0);
    EXPECT_EQ(settings_.readText(ProfileKey::SqlPath), filePath("sub/"));
}

}  // namespace
}  // namespace savedsql
