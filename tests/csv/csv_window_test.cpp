// The window's CSV commands through their dialogs on a local database: the export of a table
// through the condition dialog, the load through the LOAD dialog with a key, the commit
// question and the options the dialogs store.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <fstream>
#include <iterator>

#include "core/commands/selection.h"
#include "core/services/control_id.h"
#include "core/services/recording_file_dialog_service.h"
#include "csv/ui/csv_commands.h"
#include "csv/ui/load_dlg.h"
#include "db/row_loop.h"
#include "tests/grid/grid_fixture.h"

namespace ruko::test {
namespace {

std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void press(QWidget* d, int id) { findControlAs<QAbstractButton>(d, id)->click(); }

class CsvWindowTest : public GridFixture {
  protected:
    csv::CsvTarget target() const {
        csv::CsvTarget t{ruko::kKindTable, "SCOTT", "T", "表", 0, {}};
        const char* rows[][3] = {
            {"1", "ID", "NUMBER"}, {"2", "NAME", "VARCHAR2"}, {"3", "HIRED", "DATE"}, {"4", "AMT", "NUMBER"}};
        for (int i = 0; i < 4; ++i) {
            std::vector<std::string> texts(rows[i], rows[i] + 3);
            texts.resize(8);
            t.items.push_back({texts, i != 2, i});
        }
        return t;
    }

    csv::CsvServices services() {
        return {app_.session, *store_, messages_, files_, [this](const QString& s) { status_.push_back(s); }};
    }

    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        ruko::db::forEachRow(dba_, sql, [&](COciCursor& c) {
            std::string row;
            for (int i = 0; i < dba_.GetColumnCount(c); ++i)
                row += (i ? "|" : "") + std::string(dba_.GetText(c, i));
            out.push_back(row);
        });
        return out;
    }

    RecordingFileDialogService files_;
    std::vector<QString> status_;
};

TEST_F(CsvWindowTest, ExportOfATableWritesTheMarkedColumnsAndRemembersTheFolder) {
    const QString path = dir_.filePath(QStringLiteral("out/t.csv"));
    QDir().mkpath(dir_.filePath(QStringLiteral("out")));
    files_.answerNext(path);
    store_->writeInt(ProfileKey::Comment, 1);
    onNextModal([](QWidget* d) {
        // Sort by ID, TAB, no delimiter: the condition dialog's own choices.
        findControlAs<QComboBox>(d, 1026)->setCurrentText(QStringLiteral("ID"));
        press(d, 1054);
        press(d, 1058);
        press(d, kIdOk);
    });
    csv::exportCsv(target(), services(), nullptr);
    EXPECT_EQ(readFile(path), "ID\tNAME\tAMT\r\n9\t\t\r\n10\t\t12.25\r\n100\thundred\t1.5\r\n");
    ASSERT_EQ(files_.entries().size(), 1u);
    EXPECT_EQ(files_.entries()[0].request.initialPath, QString::fromUtf8("表.CSV"));
    EXPECT_EQ(store_->readText(ProfileKey::CsvPath), dir_.filePath(QStringLiteral("out/")));
    EXPECT_EQ(messages_.lastText(), QString::fromUtf8("ＣＳＶファイルの出力が終了しました（ 3 件 ）"));
    EXPECT_EQ(store_->readInt(ProfileKey::Separate), 1);
}

TEST_F(CsvWindowTest, LoadWithAKeyEveryHundredAndTheStoredOptions) {
    const QString path = dir_.filePath(QStringLiteral("in.csv"));
    std::ofstream(path.toStdString(), std::ios::binary)
        << "\"ID\",\"NAME\"\r\n9,\"nine\"\r\n11,\"eleven\"\r\n";
    files_.answerNext(path);
    onNextModal([](QWidget* d) {
        EXPECT_EQ(controlId(d), csv::CLoadDlg::kDialogId);
        auto* key = findControlAs<QComboBox>(d, 1037);
        // The marked columns by name, after the empty entry; none chosen at first.
        ASSERT_EQ(key->count(), 4);
        EXPECT_EQ(key->itemText(1), QStringLiteral("AMT"));
        EXPECT_EQ(key->currentIndex(), -1);
        key->setCurrentText(QStringLiteral("ID"));  // the second slot: moved up on OK
        press(d, 1049);
        press(d, kIdOk);
    });
    csv::loadCsv(target(), services(), nullptr);
    EXPECT_EQ(messages_.lastText(), QString::fromUtf8("2 件読み込みました"));
    EXPECT_EQ(rows("SELECT ID, NAME FROM SCOTT.T ORDER BY ID"),
              (std::vector<std::string>{"9|nine", "10|   ", "11|eleven", "100|hundred"}));
    EXPECT_EQ(store_->readInt(ProfileKey::Commit), 1);
    EXPECT_EQ(store_->readText(ProfileKey::CsvEncoding), QStringLiteral("UTF-8"));
}

TEST_F(CsvWindowTest, LoadOnceAtTheEndAsksAndNoRollsBack) {
    const QString path = dir_.filePath(QStringLiteral("in.csv"));
    std::ofstream(path.toStdString(), std::ios::binary) << "ID\r\n1\r\n2\r\n";
    files_.answerNext(path);
    messages_.answerNext(false);
    onNextModal([](QWidget* d) { press(d, kIdOk); });
    csv::loadCsv(target(), services(), nullptr);
    EXPECT_EQ(messages_.lastText(), QString::fromUtf8("2 件読み込みました。コミットしますか？"));
    EXPECT_EQ(messages_.entries().back().kind, MessageService::Kind::YesNo);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SCOTT.T"), (std::vector<std::string>{"3"}));

    // A refused date format keeps the dialog open with the session's message.
    onNextModal([](QWidget* d) {
        findControlAs<QComboBox>(d, 1062)->setCurrentText(QStringLiteral("NOT A FORMAT"));
        press(d, kIdOk);
        EXPECT_TRUE(d->isVisible());
        press(d, kIdCancel);
    });
    messages_.clear();
    csv::loadCsv(target(), services(), nullptr);
    ASSERT_EQ(messages_.entries().size(), 1u);
    EXPECT_NE(messages_.lastText().indexOf(QStringLiteral("ORA-")), -1);
}

TEST_F(CsvWindowTest, SavedQueryExportKeepsTheSelectListOrderAndTheChosenEncoding) {
    // No runtime name and a fixed date format: the input dialog completes by itself.
    store_->writeInt(ProfileKey::SqlCount, 1);
    store_->writeText(ProfileKey::SqlName, 1, QString::fromUtf8("番号"));
    store_->writeText(ProfileKey::SqlText, 1,
                      QStringLiteral("SELECT ID, NAME FROM SCOTT.T WHERE ID > 9 ORDER BY ID"));
    store_->writeText(ProfileKey::SqlDateFormat, 1, QStringLiteral("YY/MM/DD"));
    store_->writeInt(ProfileKey::SqlLimit, 1, 0);
    store_->writeText(ProfileKey::CsvEncoding, QStringLiteral("UTF-8 BOM"));
    csv::CsvTarget t{kKindSql, "", "VALID", "番号", 1, {}};
    // The list reordered, only one item marked: every column, in select-list order.
    t.items = {{{"2", "NAME", "VARCHAR2"}, false, 1}, {{"1", "ID", "NUMBER"}, true, 0}};
    const QString path = dir_.filePath(QStringLiteral("q.csv"));
    files_.answerNext(path);
    csv::exportCsv(t, services(), nullptr);
    EXPECT_EQ(readFile(path), "\xEF\xBB\xBF\"ID\",\"NAME\"\r\n10,\"\"\r\n100,\"hundred\"\r\n");
    EXPECT_EQ(files_.entries().at(0).request.initialPath, QString::fromUtf8("番号.CSV"));
    EXPECT_EQ(messages_.lastText(), QString::fromUtf8("ＣＳＶファイルの出力が終了しました（ 2 件 ）"));
}

TEST_F(CsvWindowTest, TheConditionDialogsEncodingChoiceWritesCp932) {
    const QString path = dir_.filePath(QStringLiteral("sjis.csv"));
    files_.answerNext(path);
    admin("UPDATE SCOTT.T SET NAME = '百' WHERE ID = 100");
    admin("COMMIT");
    onNextModal([](QWidget* d) {
        findControlAs<QComboBox>(d, grid::OptionControls::kEncodingControlId)->setCurrentIndex(2);
        findControlAs<QComboBox>(d, 1005)->setCurrentText(QStringLiteral("ID"));
        findControlAs<QComboBox>(d, 1010)->setCurrentIndex(0);
        findControlAs<QLineEdit>(d, 1015)->setText(QStringLiteral("100"));
        press(d, kIdOk);
    });
    csv::exportCsv(target(), services(), nullptr);
    EXPECT_EQ(readFile(path), "\"ID\",\"NAME\",\"AMT\"\r\n100,\"\x95\x53\",1.5\r\n");
    EXPECT_EQ(store_->readText(ProfileKey::CsvEncoding), QStringLiteral("CP932"));
}

}  // namespace
}  // namespace ruko::test
