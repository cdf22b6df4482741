// The two definition dialogs through their widgets, found by control ID: the text built from
// the chosen rows, the proposed name and its slot, the 80-byte name, the options with their
// run-time choices, and what "登録" and "ｷｬﾝｾﾙ" write.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "core/services/control_id.h"
#include "core/settings/settings_store.h"
#include "savedsql/saved_query_store.h"
#include "savedsql/ui/sql_edit_dlg.h"
#include "savedsql/ui/sql_gen_dlg.h"
#include "tests/app/qt_test_app.h"

namespace savedsql {
namespace {

using ruko::findControlAs;
using ruko::ProfileKey;

class SqlDialogsTest : public ::testing::Test {
  protected:
    template <class T>
    T* control(QWidget* dialog, int id) {
        T* widget = findControlAs<T>(dialog, id);
        EXPECT_NE(widget, nullptr) << "control " << id;
        return widget;
    }
    void choose(QWidget* dialog, int id, const char* text) {
        QComboBox* combo = control<QComboBox>(dialog, id);
        const int index = combo->findText(QString::fromUtf8(text));
        ASSERT_GE(index, 0) << text << " in " << id;
        combo->setCurrentIndex(index);
    }
    // Clicks reach a shown window only.
    void click(QWidget* dialog, int id) {
        if (!dialog->isVisible()) {
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        QTest::mouseClick(control<QAbstractButton>(dialog, id), Qt::LeftButton);
    }
    QStringList items(QWidget* dialog, int id) {
        QStringList texts;
        QComboBox* combo = control<QComboBox>(dialog, id);
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        return texts;
    }

    QTemporaryDir dir_;
    ruko::SettingsStore settings_{dir_.filePath(QStringLiteral("Ruko.ini"))};
    SavedQueryStore store_{settings_};
    // Listed in this order (moved in the list): B before A.
    const std::vector<ListColumn> columns_ = {{"2", "B", "VARCHAR2"}, {"1", "A", "NUMBER"}};
};

TEST_F(SqlDialogsTest, GenBuildsTheTextAndFillsTheSlotItProposed) {
    SavedQuery other;
    other.name = "kept";
    for (int i = 0; i < 3; ++i) store_.Write(store_.AllocateSlot(), other);
    store_.Delete(2);

    CSqlGenDlg dialog(settings_, "O", "T", columns_);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("SQL GEN"));
    EXPECT_EQ(control<QLineEdit>(&dialog, 1064)->text(), QStringLiteral("SQL2"));
    EXPECT_EQ(store_.Count(), 3) << "opening writes nothing";
    // Alphabetical ("ItemOrder" 1) after the empty entry, in every column list.
    for (int id : {1005, 1009, 1026, 1030}) EXPECT_EQ(items(&dialog, id), (QStringList{"", "A", "B"})) << id;
    // Run-time choices preset; the count edit disabled.
    for (int id : {1052, 1055, 1059, 1060})
        EXPECT_TRUE(control<QAbstractButton>(&dialog, id)->isChecked()) << id;
    QLineEdit* count = control<QLineEdit>(&dialog, 1079);
    EXPECT_EQ(count->text(), QStringLiteral("999999999"));
    EXPECT_FALSE(count->isEnabled());
    EXPECT_EQ(control<QComboBox>(&dialog, 1062)->currentText(), QString::fromUtf8("実行時"));

    choose(&dialog, 1005, "B");
    choose(&dialog, 1010, "LIKE");
    control<QLineEdit>(&dialog, 1015)->setText(QStringLiteral("X% "));
    choose(&dialog, 1020, "AND");
    choose(&dialog, 1006, "A");
    choose(&dialog, 1011, ">");
    control<QLineEdit>(&dialog, 1016)->setText(QStringLiteral("5"));
    choose(&dialog, 1027, "A");
    choose(&dialog, 1032, "DESC");
    click(&dialog, 1051);
    click(&dialog, 1054);
    click(&dialog, 1058);
    click(&dialog, 1078);
    EXPECT_TRUE(count->isEnabled());
    count->clear();
    QTest::keyClicks(count, QStringLiteral("12a3"));
    EXPECT_EQ(count->text(), QStringLiteral("123")) << "digits only";
    control<QComboBox>(&dialog, 1062)->setCurrentText(QStringLiteral(" YY-MM-DD "));
    click(&dialog, ruko::kIdOk);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.slot(), 2);
    const SavedQuery q = store_.Read(2);
    EXPECT_EQ(q.name, "SQL2");
    EXPECT_EQ(q.sql,
              "SELECT \"B\"\r\n\t, \"A\"\r\n  FROM \"O\".\"T\"\r\n WHERE \"B\" LIKE 'X%' \r\n   AND \"A\" > 5"
              "\r\n ORDER BY \"A\" DESC ");
    EXPECT_EQ(q.header, 1);
    EXPECT_EQ(q.separate, 1);
    EXPECT_EQ(q.enclosed, 2);
    EXPECT_EQ(q.limit, 1);
    EXPECT_EQ(q.limitCount, 123);
    EXPECT_EQ(q.dateFormat, "YY-MM-DD");
    EXPECT_EQ(store_.Count(), 3);
}

TEST_F(SqlDialogsTest, GenOffersColumnsByNumberWithItemOrderOffAndCancelWritesNothing) {
    settings_.writeInt(ProfileKey::ItemOrder, 0);
    const std::vector<ListColumn> columns = {{"10", "Z", "NUMBER"}, {"2", "Y", "DATE"}};
    CSqlGenDlg dialog(settings_, "O", "T", columns);
    EXPECT_EQ(items(&dialog, 1007), (QStringList{"", "Y", "Z"}));
    // The type follows the name whatever the order: Z is a NUMBER, Y a DATE.
    choose(&dialog, 1005, "Z");
    choose(&dialog, 1010, "=");
    control<QLineEdit>(&dialog, 1015)->setText(QStringLiteral("1"));
    click(&dialog, ruko::kIdCancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(store_.Count(), 0);
    EXPECT_TRUE(store_.List().empty());
}

TEST_F(SqlDialogsTest, TheNameTakesAtMost80Bytes) {
    CSqlGenDlg dialog(settings_, "O", "T", columns_);
    QLineEdit* name = control<QLineEdit>(&dialog, 1064);
    name->clear();
    // Pasted: 30 characters of 3 bytes each, of which 26 fit into 80 bytes.
    name->insert(QString(30, QChar(0x3042)));
    EXPECT_EQ(name->text(), QString(26, QChar(0x3042)));
    name->clear();
    QTest::keyClicks(name, QString(85, u'n'));
    EXPECT_EQ(name->text(), QString(80, u'n'));
    click(&dialog, ruko::kIdOk);
    EXPECT_EQ(store_.Read(1).name, std::string(80, 'n'));
}

TEST_F(SqlDialogsTest, EditShowsTheRecordAndRewritesItUnchanged) {
    SavedQuery q;
    q.name = "orders";
    q.sql = "SELECT *\r\n  FROM T\nWHERE X = '&X'";  // a bare line feed from an imported file
    q.header = 0;
    q.separate = 1;
    q.enclosed = 1;
    q.limit = 1;
    q.limitCount = 77;
    q.dateFormat = "YYYY";
    store_.Write(store_.AllocateSlot(), q);
    {
        CSqlEditDlg dialog(settings_, 1, QStringLiteral("orders"));
        EXPECT_EQ(control<QLineEdit>(&dialog, 1064)->text(), QStringLiteral("orders"));
        for (int id : {1050, 1054, 1057, 1078})
            EXPECT_TRUE(control<QAbstractButton>(&dialog, id)->isChecked()) << id;
        EXPECT_TRUE(control<QLineEdit>(&dialog, 1079)->isEnabled());
        EXPECT_EQ(control<QLineEdit>(&dialog, 1079)->text(), QStringLiteral("77"));
        EXPECT_EQ(control<QComboBox>(&dialog, 1062)->currentText(), QStringLiteral("YYYY"));
        EXPECT_EQ(control<QPlainTextEdit>(&dialog, 1065)->toPlainText(),
                  QStringLiteral("SELECT *\n  FROM T\nWHERE X = '&X'"));
        click(&dialog, 1077);
        EXPECT_FALSE(control<QLineEdit>(&dialog, 1079)->isEnabled());
        click(&dialog, 1078);
        click(&dialog, ruko::kIdOk);
        EXPECT_EQ(dialog.name(), QStringLiteral("orders"));
    }
    EXPECT_EQ(store_.Read(1), q) << "登録 without changes rewrites the same values";

    // A record without stored options opens on the run-time choices; a changed text is
    // written with CR LF, a renamed query keeps its slot.
    settings_.writeText(ProfileKey::SqlName, 2, QStringLiteral("bare"));
    settings_.writeInt(ProfileKey::SqlCount, 2);
    CSqlEditDlg dialog(settings_, 2, QStringLiteral("bare"));
    for (int id : {1052, 1055, 1059, 1060})
        EXPECT_TRUE(control<QAbstractButton>(&dialog, id)->isChecked()) << id;
    EXPECT_FALSE(control<QLineEdit>(&dialog, 1079)->isEnabled());
    EXPECT_EQ(control<QComboBox>(&dialog, 1062)->currentText(), QString::fromUtf8("実行時"));
    QPlainTextEdit* text = control<QPlainTextEdit>(&dialog, 1065);
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("SELECT 1"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("FROM DUAL"));
    control<QLineEdit>(&dialog, 1064)->setText(QStringLiteral("renamed"));
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "Enter in the text does not close the dialog";
    click(&dialog, ruko::kIdOk);
    SavedQuery expected;
    expected.name = "renamed";
    expected.sql = "SELECT 1\r\nFROM DUAL";
    EXPECT_EQ(store_.Read(2), expected);
    EXPECT_EQ(dialog.name(), QStringLiteral("renamed"));
}

}  // namespace
}  // namespace savedsql
