// The options dialog through its controls: the "Remember" rule, the folder choosers, OK with
// a date format the database rejects and accepts, Cancel; and Qt's Japanese buttons.
#include "options/ui/option_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/startup.h"
#include "core/services/control_id.h"
#include "core/services/recording_file_dialog_service.h"
#include "tests/app/local_database_fixture.h"

namespace ruko::test {
namespace {

// Works the options dialog through its control ids and checks where a choice ends up: in the
// controls, the settings store and the database session. SetUp logs a session on, and openDialog
// gives it to the dialog with the store, the message recorder and a file dialog service that
// returns queued answers. A test writes its settings before openDialog and queues a folder before
// pressing a chooser button. The last test needs no database and checks Qt's own button labels.
class OptionDlgTest : public LocalDatabaseFixture {
  protected:
    // A fatal failure in the base SetUp ends only that function, so it is checked before the logon
    // uses what the base prepared.
    void SetUp() override {
        LocalDatabaseFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(session_.Logon("SCOTT", "tiger", service_.c_str()), 0) << session_.GetErrorText();
    }
    std::unique_ptr<COptionDlg> openDialog() {
        auto dialog = std::make_unique<COptionDlg>(*store_, session_, messages_, files_);
        // show() returns at once, unlike exec(), so the test can click and inspect the dialog
        // without a nested event loop.
        dialog->show();
        return dialog;
    }
    template <class T>
    static T* control(QDialog& d, int id) {
        return findControlAs<T>(&d, id);
    }
    // click() does nothing on a disabled button, so the chooser tests need the Remember setting
    // off.
    static void press(QDialog& d, int id) { control<QPushButton>(d, id)->click(); }

    COciSession session_;
    RecordingFileDialogService files_;
};

TEST_F(OptionDlgTest, RememberDisablesTheKeptControlsAtOnceAndUntickingEnablesThem) {
    std::unique_ptr<COptionDlg> dialog = openDialog();
    // Nothing was written to the store, so this is the default: Remember is on.
    ASSERT_TRUE(control<QCheckBox>(*dialog, 1068)->isChecked());
    for (const int id : {1050, 1058, 1046, 1049, 1062, 1061, 1070, 1074, 1072, 1076})
        EXPECT_FALSE(findControl(dialog.get(), id)->isEnabled()) << id;
    // The check box 1068 has to stay enabled, or the state could not be undone.
    for (const int id : {1069, 1068, 1071, 1, 2})
        EXPECT_TRUE(findControl(dialog.get(), id)->isEnabled()) << id;
    control<QCheckBox>(*dialog, 1068)->click();
    for (const int id : {1050, 1058, 1046, 1049, 1062, 1061, 1070, 1074, 1072, 1076})
        EXPECT_TRUE(findControl(dialog.get(), id)->isEnabled()) << id;
    EXPECT_TRUE(control<QRadioButton>(*dialog, 1050)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*dialog, 1056)->isChecked());
    EXPECT_EQ(control<QComboBox>(*dialog, 1062)->count(), 16);
}

TEST_F(OptionDlgTest, AnInvalidDateFormatKeepsTheDialogOpenAndWritesNothing) {
    // With Remember off, the radio buttons and the format box can be edited from the start.
    store_->writeInt(ProfileKey::Remember, 0);
    std::unique_ptr<COptionDlg> dialog = openDialog();
    control<QRadioButton>(*dialog, 1054)->click();
    control<QComboBox>(*dialog, 1062)->setEditText(QStringLiteral("YYYY/QQ/XX"));
    press(*dialog, kIdOk);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(messages_.entries().size(), 1U);
    EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("ORA-")))
        << messages_.lastText().toStdString();
    // The radio button was changed before the failed OK, so a 0 here shows that the format is
    // checked before anything is stored.
    EXPECT_EQ(store_->readInt(ProfileKey::Separate), 0);
    EXPECT_EQ(store_->readText(ProfileKey::DateFormat), QStringLiteral("YYYY/MM/DD HH24:MI:SS"));

    // Corrected, OK stores every value and the session takes the format at once.
    control<QComboBox>(*dialog, 1062)->setEditText(QStringLiteral("YYYY-MM-DD"));
    press(*dialog, kIdOk);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(store_->readInt(ProfileKey::Separate), 1);
    EXPECT_EQ(store_->readText(ProfileKey::DateFormat), QStringLiteral("YYYY-MM-DD"));
    COciCursor cursor;
    // The value is a DATE fetched as text, so the session's format decides how it looks; under the
    // old one it would read 2024/05/06 00:00:00.
    ASSERT_EQ(session_.OpenCursor("SELECT TO_DATE('2024-05-06', 'YYYY-MM-DD') FROM DUAL", cursor), 0);
    ASSERT_EQ(session_.Fetch(cursor), 0);
    EXPECT_STREQ(session_.GetText(cursor, 0), "2024-05-06");
    session_.CloseCursor(cursor);
}

TEST_F(OptionDlgTest, FolderChoosersFillTheEditsAndCancelLeavesTheFolderKeysUnchanged) {
    store_->writeInt(ProfileKey::Remember, 0);
    store_->writeText(ProfileKey::SqlPath, QStringLiteral("/old/sql/"));
    std::unique_ptr<COptionDlg> dialog = openDialog();
    // The stored folder ends in a separator, the edit shows it without one.
    EXPECT_EQ(control<QLineEdit>(*dialog, 1070)->text(), QStringLiteral("/old/sql"));
    files_.answerNext(QStringLiteral("/new/sql"));
    press(*dialog, 1074);
    EXPECT_EQ(control<QLineEdit>(*dialog, 1070)->text(), QStringLiteral("/new/sql"));
    // A cancelled chooser changes nothing.
    files_.answerNext(QString());
    press(*dialog, 1076);
    EXPECT_EQ(control<QLineEdit>(*dialog, 1072)->text(), QString());
    press(*dialog, kIdCancel);
    EXPECT_EQ(store_->readText(ProfileKey::SqlPath), QStringLiteral("/old/sql/"));
    // The default "none" comes back only if the key is absent, which tells a key never written
    // from one holding an empty text.
    EXPECT_EQ(
        store_->GetProfileString(QStringLiteral("Settings"), QStringLiteral("Path"), QStringLiteral("none")),
        QStringLiteral("none"));

    // The same choice confirmed with OK: the separator is put back, and the folder left empty is
    // stored as "/".
    std::unique_ptr<COptionDlg> again = openDialog();
    files_.answerNext(QStringLiteral("/new/sql"));
    press(*again, 1074);
    press(*again, kIdOk);
    EXPECT_EQ(store_->readText(ProfileKey::SqlPath), QStringLiteral("/new/sql/"));
    EXPECT_EQ(store_->readText(ProfileKey::CsvPath), QStringLiteral("/"));
}

TEST(QtTranslationsTest, TheStandardButtonsSpeakJapanese) {
    // The application object must exist before translators are installed or widgets made.
    qtApp();
    // The translations go in before the box is built, so its buttons get their labels from them.
    ASSERT_TRUE(InstallQtTranslations());
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    // A label may also hold a shortcut letter, so the word is searched for and not compared whole.
    EXPECT_TRUE(box.button(QDialogButtonBox::Yes)->text().contains(QString::fromUtf8("はい")))
        << box.button(QDialogButtonBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QDialogButtonBox::Cancel)->text().contains(QString::fromUtf8("キャンセル")))
        << box.button(QDialogButtonBox::Cancel)->text().toStdString();
}

}  // namespace
}  // namespace ruko::test
