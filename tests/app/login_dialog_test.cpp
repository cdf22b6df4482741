// The login dialog on a local database: opening, the "@" split, the logon with its probes,
// the history and the login record, failures, and what is (not) written.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "app/login_logic.h"
#include "app/startup.h"
#include "tests/app/login_fixture.h"

namespace ruko::test {
namespace {

// Drives the login dialog through its widgets against a local database in a temporary folder, then
// checks the login record in app_, the stored settings and the messages shown. Tests that need
// earlier settings put them into store_ before the dialog opens. Full logons mostly go through
// logOnThroughDialog(), while tests of refusals hold the dialog themselves to look at it
// afterwards. The byte reader below gives an empty array for a file it cannot open, so a
// comparison of two results needs a check that the first is not empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LoginDialogTest : public LoginFixture {};

TEST_F(LoginDialogTest, FirstRunWithAnEmptyStore) {
    std::unique_ptr<CLoginDlg> dialog = openDialog();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ログイン"));
    QComboBox* user = userCombo(*dialog);
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->count(), 1);
    // The first entry is the stored user and service joined by "@"; with both empty, only the sign
    // is left.
    EXPECT_EQ(user->itemText(0), QStringLiteral("@"));
    EXPECT_EQ(user->currentText(), QString());
    EXPECT_EQ(edit(*dialog, CLoginDlg::IDC_PASSWORD)->text(), QString());
    EXPECT_EQ(edit(*dialog, CLoginDlg::IDC_PASSWORD)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit(*dialog, CLoginDlg::IDC_SERVICE)->text(), QString());
    QLineEdit* port = edit(*dialog, CLoginDlg::IDC_PORT);
    // The port edit is hidden but still carries its default value.
    EXPECT_EQ(port->text(), QStringLiteral("3001"));
    EXPECT_FALSE(port->isVisible());
    EXPECT_FALSE(edit(*dialog, CLoginDlg::IDC_SERVER)->isVisible());
    EXPECT_FALSE(findControl(dialog.get(), CLoginDlg::IDC_SERVER_LABEL)->isVisible());
    EXPECT_TRUE(findControlAs<QPushButton>(dialog.get(), kIdOk)->isDefault());
    EXPECT_EQ(findControlAs<QPushButton>(dialog.get(), kIdOk)->text(), QString::fromUtf8("接続"));
    EXPECT_EQ(findControlAs<QPushButton>(dialog.get(), kIdCancel)->text(), QString::fromUtf8("ｷｬﾝｾﾙ"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(LoginDialogTest, LeavingTheUserComboSplitsAtTheFirstAtSign) {
    store_->writeText(ProfileKey::LoginUser, QStringLiteral("HR"));
    store_->writeText(ProfileKey::LoginServer, QStringLiteral("XE"));
    // The count includes the pair in LoginUser and LoginServer, which forms entry 0; so 2 means
    // that pair and one stored entry, numbered 1.
    store_->writeInt(ProfileKey::UserListCnt, 2);
    store_->writeText(ProfileKey::UserList, 1, QStringLiteral("SCOTT@ORCL"));
    std::unique_ptr<CLoginDlg> dialog = openDialog();
    // The split happens when the focus leaves the combo, and Qt delivers focus changes only in an
    // active window, so the test has to wait for activation before it sends Tab.
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QComboBox* user = userCombo(*dialog);
    QLineEdit* service = edit(*dialog, CLoginDlg::IDC_SERVICE);
    ASSERT_EQ(user->count(), 2);
    EXPECT_EQ(user->itemText(0), QStringLiteral("HR@XE"));
    EXPECT_EQ(user->itemData(1).toInt(), 1);
    EXPECT_EQ(user->currentText(), QStringLiteral("HR"));
    EXPECT_EQ(service->text(), QStringLiteral("XE"));

    // Typed, then Tab.
    user->setFocus();
    // The selection makes the typed text replace "HR" instead of joining it.
    user->lineEdit()->selectAll();
    // The text has two "@" signs. The cut at the first gives the user "SYSTEM"; the second stays
    // in the service, where it is part of the path.
    QTest::keyClicks(user->lineEdit(), QStringLiteral("SYSTEM@local:/tmp/a@b"));
    QTest::keyClick(user->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(user->currentText(), QStringLiteral("SYSTEM"));
    EXPECT_EQ(service->text(), QStringLiteral("local:/tmp/a@b"));
    EXPECT_TRUE(edit(*dialog, CLoginDlg::IDC_PASSWORD)->hasFocus());

    // Chosen from the list, then moving on.
    user->setFocus();
    user->setCurrentIndex(1);
    // Choosing an entry puts the whole pair into the edit; it stays unsplit until Tab moves the
    // focus away.
    EXPECT_EQ(user->currentText(), QStringLiteral("SCOTT@ORCL"));
    QTest::keyClick(user->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(user->currentText(), QStringLiteral("SCOTT"));
    EXPECT_EQ(service->text(), QStringLiteral("ORCL"));

    // Without "@" the service stays.
    user->setFocus();
    user->setEditText(QStringLiteral("HR"));
    QTest::keyClick(user->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(user->currentText(), QStringLiteral("HR"));
    // "ORCL" is left from the step before: a text without "@" says nothing about the service, so
    // the edit is not cleared.
    EXPECT_EQ(service->text(), QStringLiteral("ORCL"));
}

TEST_F(LoginDialogTest, ASuccessfulLogonFillsTheRecordProbesAndWritesTheProfile) {
    // The blanks are there to be removed: the record and the rewritten profile must both hold the
    // trimmed value.
    store_->writeText(ProfileKey::LoginIpAddress, QStringLiteral(" 10.0.0.1 "));
    store_->writeInt(ProfileKey::LoginPortNo, 1521);
    ASSERT_TRUE(logOnThroughDialog(QStringLiteral("SYSTEM"), QStringLiteral("manager"), service()));
    EXPECT_TRUE(messages_.empty());
    EXPECT_STREQ(app_.loginUser, "SYSTEM");
    EXPECT_STREQ(app_.loginPassword, "manager");
    EXPECT_EQ(QString::fromUtf8(app_.loginService), service());
    EXPECT_STREQ(app_.loginServer, "10.0.0.1");
    EXPECT_EQ(app_.loginPort, 1521);
    EXPECT_TRUE(app_.dbaExtentsReadable);
    EXPECT_FALSE(app_.inlineViewsUnsupported);
    EXPECT_EQ(app_.serverVersion, 190);

    // A second store on the same path shows what reached the file, not merely what store_ holds.
    SettingsStore reread(settingsPath());
    EXPECT_EQ(reread.readText(ProfileKey::LoginUser), QStringLiteral("SYSTEM"));
    EXPECT_EQ(reread.readText(ProfileKey::LoginServer), service());
    EXPECT_EQ(reread.readText(ProfileKey::LoginIpAddress), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(reread.readInt(ProfileKey::LoginPortNo), 1521);
    // The first run's "@" entry moves down as entry 1.
    EXPECT_EQ(reread.readInt(ProfileKey::UserListCnt), 2);
    EXPECT_EQ(reread.readText(ProfileKey::UserList, 1), QStringLiteral("@"));

    // The record lets the main session log on.
    EXPECT_EQ(app_.LogonMainSession(), 0) << app_.session.GetErrorText();
}

// The two flags are told apart by changing one condition at a time: a user without DBA rights
// turns off only dbaExtentsReadable, and the server switch turns on only inlineViewsUnsupported.
TEST_F(LoginDialogTest, ProbesAnswerForAUserWithoutDbaRightsAndAnOldServer) {
    ASSERT_TRUE(logOnThroughDialog(QStringLiteral("SCOTT"), QStringLiteral("tiger"), service()));
    EXPECT_FALSE(app_.dbaExtentsReadable);
    EXPECT_FALSE(app_.inlineViewsUnsupported);

    // The switch is set before the next logon because the probes run as part of it; the flags
    // already in app_ do not follow the server by themselves.
    admin("ALTER SYSTEM SET INLINE_VIEWS = FALSE");
    ASSERT_TRUE(logOnThroughDialog(QStringLiteral("SYSTEM"), QStringLiteral("manager"), service()));
    EXPECT_TRUE(app_.dbaExtentsReadable);
    EXPECT_TRUE(app_.inlineViewsUnsupported);
}

TEST_F(LoginDialogTest, ServerVersionFromProductComponentVersion) {
    struct Case {
        const char* version;
        int expected;
    };
    // The first two numbers are joined and the rest ignored: "9.2.0.1.0" gives 92 and "8.1.7.0.0"
    // gives 81. The case "10.2.0.1.0", giving 102, shows that the first number may have two
    // digits.
    const Case cases[] = {{"9.2.0.1.0", 92}, {"10.2.0.1.0", 102}, {"8.1.7.0.0", 81}, {"7.3.4.0.0", 73}};
    for (const Case& c : cases) {
        admin(std::string("ALTER SYSTEM SET COMPATIBLE_VERSION = '") + c.version + "'");
        ASSERT_TRUE(logOnThroughDialog(QStringLiteral("SCOTT"), QStringLiteral("tiger"), service()));
        EXPECT_EQ(app_.serverVersion, c.expected) << c.version;
    }
}

TEST_F(LoginDialogTest, AVersionQueryThatFailsGivesZero) {
    // SCOTT's own table hides the public view, and has no VERSION column.
    COciSession scott;
    ASSERT_EQ(scott.Logon("SCOTT", "tiger", service_.c_str()), 0) << scott.GetErrorText();
    ASSERT_EQ(scott.Execute("CREATE TABLE PRODUCT_COMPONENT_VERSION (PRODUCT VARCHAR2(80))"), 0)
        << scott.GetErrorText();
    scott.Logoff();
    // Starting from a value other than zero proves that the logon sets the field itself; a zero
    // left from before would pass unnoticed.
    app_.serverVersion = 123;
    ASSERT_TRUE(logOnThroughDialog(QStringLiteral("SCOTT"), QStringLiteral("tiger"), service()));
    EXPECT_EQ(app_.serverVersion, 0);
    EXPECT_TRUE(messages_.empty()) << "a failing probe shows nothing";
}

TEST_F(LoginDialogTest, BlanksAreTrimmedAroundUserAndPasswordButKeptAroundTheService) {
    // The tab after the user name shows that trimming covers white space in general, not only the
    // space character.
    ASSERT_TRUE(logOnThroughDialog(QStringLiteral("  SCOTT \t"), QStringLiteral(" tiger  "), service()));
    EXPECT_STREQ(app_.loginUser, "SCOTT");
    EXPECT_STREQ(app_.loginPassword, "tiger");
    EXPECT_EQ(store_->readText(ProfileKey::LoginUser), QStringLiteral("SCOTT"));

    // The blanks reach the session: a local database of that very file name is created.
    const QString spaced = service() + QStringLiteral("  ");
    // This SCOTT is not the one that SetUp() made: the file with the two trailing blanks is new,
    // and its first logon creates the user.
    ASSERT_TRUE(logOnThroughDialog(QStringLiteral("SCOTT"), QStringLiteral("tiger"), spaced));
    EXPECT_EQ(QString::fromUtf8(app_.loginService), spaced);
    EXPECT_EQ(store_->readText(ProfileKey::LoginServer), spaced);
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("ruko.db  "))));
}

// The part before "@" is 33 characters long, thirty times "U" and then "XYZ". Only the first 30
// may reach the logon, since no user with the longer name exists. The service argument is empty,
// so the service has to come from the split as well.
TEST_F(LoginDialogTest, TheUserIdKeepsItsThirtyCharacters) {
    const std::string name(30, 'U');
    admin("CREATE USER " + name + " IDENTIFIED BY pw");
    admin("GRANT CONNECT TO " + name);
    // The combo takes whole history entries; the user ID typed there still holds 30 characters.
    const QString typed = QString::fromStdString(name) + QStringLiteral("XYZ@") + service();
    ASSERT_TRUE(logOnThroughDialog(typed, QStringLiteral("pw"), QString()));
    EXPECT_EQ(std::string(app_.loginUser), name);
    EXPECT_EQ(QString::fromUtf8(app_.loginService), service());
}

TEST_F(LoginDialogTest, AServiceNameLongerThanTheLoginRecordIsRefusedNeverCut) {
    // A local database path of 200 bytes: cut, it would name another file.
    const QString folder = QStringLiteral("local:") + dir_.path() + u'/';
    // U+30C7 takes three bytes in UTF-8. With a folder of 30 bytes, (200 - 30) / 3 gives 56
    // characters or 168 bytes, and the cut at 200 leaves two of the "x" at the end. The cut thus
    // falls among one-byte characters and never splits one.
    const int characters = (200 - static_cast<int>(folder.toUtf8().size())) / 3;
    const QString typed = folder + QString(characters, QChar(0x30C7)) + QString(200, u'x');
    const QString service200 = QString::fromUtf8(typed.toUtf8().left(200));
    ASSERT_EQ(service200.toUtf8().size(), 200);
    // Counted in characters the name is within the limit, so only its length in bytes can cause
    // the refusal.
    ASSERT_LE(service200.size(), LoginLogic::kServiceChars);

    std::unique_ptr<CLoginDlg> dialog = openDialog();
    logOn(*dialog, QStringLiteral("SCOTT"), QStringLiteral("tiger"), service200);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages_.lastText().contains(QString::fromUtf8("長すぎます")))
        << messages_.lastText().toStdString();
    // The refusal comes before anything is remembered: neither the record nor the store has taken
    // the service.
    EXPECT_EQ(app_.loginService[0], '\0');
    EXPECT_TRUE(store_->readText(ProfileKey::LoginServer).isEmpty());
    // No database was made at any shortened path.
    EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("*\u30C7*")}, QDir::Files).size(), 0);

    // The session itself refuses what does not fit, with nothing remembered.
    COciSession session;
    const std::string bytes = service200.toStdString();
    EXPECT_EQ(session.Logon("SCOTT", "tiger", bytes.c_str()), 1);
    EXPECT_STREQ(session.GetErrorText(), COciSession::kCredentialTooLong);
    EXPECT_STREQ(session.GetService(), "");
}

TEST_F(LoginDialogTest, ANewLocalDatabaseIsCreatedOnlyAfterYesAndNeverInAMissingFolder) {
    const QString path = dir_.filePath(QStringLiteral("new.db"));
    const QString service = QStringLiteral("local:") + path;

    // The answer is queued before the logon because the question comes up while the click is being
    // handled.
    messages_.answerNext(false);
    std::unique_ptr<CLoginDlg> dialog = openDialog();
    logOn(*dialog, QStringLiteral("NEWADMIN"), QStringLiteral("pw"), service);
    EXPECT_TRUE(dialog->isVisible());
    // The question is the only message: after a "no" the dialog stays open without adding an
    // error.
    ASSERT_EQ(messages_.entries().size(), 1U);
    EXPECT_EQ(messages_.entries().back().kind, MessageService::Kind::YesNo);
    EXPECT_TRUE(messages_.lastText().contains(path));
    EXPECT_FALSE(QFile::exists(path));

    messages_.answerNext(true);
    // The fields still hold what was entered, so a second click repeats the same logon, this time
    // with the answer "yes".
    findControlAs<QPushButton>(dialog.get(), kIdOk)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(path));

    // An existing file asks nothing.
    messages_.clear();
    // The user and password given when the file was created are valid for it from then on.
    ASSERT_TRUE(logOnThroughDialog(QStringLiteral("NEWADMIN"), QStringLiteral("pw"), service));
    EXPECT_TRUE(messages_.empty());

    // A mistyped folder is refused; nothing is created.
    const QString missing = dir_.filePath(QStringLiteral("no/such/folder/x.db"));
    std::unique_ptr<CLoginDlg> again = openDialog();
    logOn(*again, QStringLiteral("SCOTT"), QStringLiteral("tiger"), QStringLiteral("local:") + missing);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(messages_.entries().back().kind, MessageService::Kind::Error);
    // "no" is the topmost missing folder, so its absence shows that no part of the path was
    // created.
    EXPECT_FALSE(QDir(dir_.filePath(QStringLiteral("no"))).exists());
}

TEST_F(LoginDialogTest, AWrongPasswordKeepsTheDialogOpenAndWritesNothing) {
    // A successful logon first gives the file and the record contents that the failed one must
    // leave alone.
    ASSERT_TRUE(logOnThroughDialog(QStringLiteral("SCOTT"), QStringLiteral("tiger"), service()));
    const QByteArray before = fileBytes(settingsPath());
    // Without this check a missing file would read as empty both times, and the later comparison
    // would pass without proving anything.
    ASSERT_FALSE(before.isEmpty());
    // Taken as a copy, because app_.loginUser is a buffer that a logon overwrites in place.
    const std::string userBefore = app_.loginUser;

    std::unique_ptr<CLoginDlg> dialog = openDialog();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // The focus starts away from the user combo, so finding it there afterwards shows that the
    // failure moved it.
    findControl(dialog.get(), CLoginDlg::IDC_SERVICE)->setFocus();
    logOn(*dialog, QStringLiteral("SYSTEM"), QStringLiteral("wrong"), service());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(messages_.entries().size(), 1u);
    EXPECT_EQ(messages_.entries()[0].kind, MessageService::Kind::Error);
    EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("ORA-01017")))
        << messages_.lastText().toStdString();
    QWidget* focus = QApplication::focusWidget();
    // With an editable combo, either the combo or its inner line edit may be the focus widget, so
    // both are accepted.
    EXPECT_TRUE(focus == userCombo(*dialog) || focus == userCombo(*dialog)->lineEdit());

    EXPECT_EQ(fileBytes(settingsPath()), before);
    EXPECT_EQ(app_.loginUser, userBefore);
    EXPECT_STREQ(app_.loginPassword, "tiger");

    // The user corrects the password in the same dialog.
    logOn(*dialog, QStringLiteral("SYSTEM"), QStringLiteral("manager"), service());
    // The failed attempt leaves the dialog usable: the same object can still end as accepted.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_STREQ(app_.loginUser, "SYSTEM");
}

TEST_F(LoginDialogTest, CancelWritesNothing) {
    std::unique_ptr<CLoginDlg> dialog = openDialog();
    userCombo(*dialog)->setEditText(QStringLiteral("SCOTT"));
    findControlAs<QPushButton>(dialog.get(), kIdCancel)->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    // The test stores nothing beforehand, so the settings file would exist only if opening or
    // cancelling the dialog had written it.
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_STREQ(app_.loginUser, "");
}

TEST_F(LoginDialogTest, TheSamePairInAnotherLetterCaseLeavesOneEntry) {
    // The same pair in lower case, path included, so that it matches the new logon only when
    // letter case is ignored.
    const QString lower = QStringLiteral("scott@") + service().toLower();
    store_->writeText(ProfileKey::LoginUser, QStringLiteral("HR"));
    store_->writeText(ProfileKey::LoginServer, QStringLiteral("XE"));
    store_->writeInt(ProfileKey::UserListCnt, 3);
    store_->writeText(ProfileKey::UserList, 1, lower);
    store_->writeText(ProfileKey::UserList, 2, QStringLiteral("hr@other"));
    // Before the logon the list is HR@XE, the lower-case SCOTT pair and hr@other. The new pair
    // goes to the front, HR@XE moves down to entry 1, and the old spelling drops out, so the count
    // stays at 3 and hr@other keeps place 2.
    ASSERT_TRUE(logOnThroughDialog(QStringLiteral("SCOTT"), QStringLiteral("tiger"), service()));

    std::unique_ptr<CLoginDlg> reopened = openDialog();
    QComboBox* user = userCombo(*reopened);
    ASSERT_EQ(user->count(), 3);
    EXPECT_EQ(user->itemText(0), QStringLiteral("SCOTT@") + service());
    EXPECT_EQ(user->itemText(1), QStringLiteral("HR@XE"));
    EXPECT_EQ(user->itemText(2), QStringLiteral("hr@other"));
    EXPECT_EQ(store_->readInt(ProfileKey::UserListCnt), 3);
    EXPECT_EQ(user->currentText(), QStringLiteral("SCOTT"));
    EXPECT_EQ(edit(*reopened, CLoginDlg::IDC_SERVICE)->text(), service());
}

// The list is cut at ten with the newest first. Eleven logons push out U1 and the "@" entry of the
// first run, so index 0 shows U11 (11 - 0) and index 9 shows U2 (11 - 9).
TEST_F(LoginDialogTest, ElevenLogonsLeaveTenEntries) {
    for (int n = 1; n <= 11; ++n) {
        admin("CREATE USER U" + std::to_string(n) + " IDENTIFIED BY pw");
        admin("GRANT CONNECT TO U" + std::to_string(n));
    }
    for (int n = 1; n <= 11; ++n) {
        ASSERT_TRUE(logOnThroughDialog(QStringLiteral("U%1").arg(n), QStringLiteral("pw"), service())) << n;
    }
    EXPECT_EQ(store_->readInt(ProfileKey::UserListCnt), 10);
    std::unique_ptr<CLoginDlg> dialog = openDialog();
    QComboBox* user = userCombo(*dialog);
    ASSERT_EQ(user->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(user->itemText(i), QStringLiteral("U%1@").arg(11 - i) + service()) << i;
        // Each item's data is its entry number, which here equals its place in the combo.
        EXPECT_EQ(user->itemData(i).toInt(), i);
    }
}

TEST_F(LoginDialogTest, ThePasswordIsInNoFileRukoWrote) {
    const QByteArray password = "Pw_Unique_4711";
    admin("CREATE USER ALICE IDENTIFIED BY " + password.toStdString());
    admin("GRANT CONNECT TO ALICE");
    ASSERT_TRUE(logOnThroughDialog(QStringLiteral("ALICE"), QString::fromLatin1(password), service()));
    EXPECT_STREQ(app_.loginPassword, password.constData()) << "kept in memory for re-logons";
    // The main session logs on from the record, so the search below also covers what a second
    // logon may leave on disk.
    ASSERT_EQ(app_.LogonMainSession(), 0) << app_.session.GetErrorText();
    app_.session.Logoff();

    // The same password as UTF-16, two bytes for each character, since a plain byte search would
    // miss text stored in that form. QByteArray copies the bytes, so the temporary string may go
    // afterwards.
    const QByteArray utf16(reinterpret_cast<const char*>(QString::fromLatin1(password).utf16()),
                           password.size() * 2);
    int files = 0;
    // The settings file lies two folders down, so the search has to enter subfolders; hidden files
    // are included because the iterator skips them by default.
    QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = fileBytes(path);
        ++files;
        EXPECT_FALSE(bytes.contains(password)) << path.toStdString();
        EXPECT_FALSE(bytes.contains(utf16)) << path.toStdString();
        // The comparison in lower case catches a copy whose letter case was changed on the way.
        EXPECT_FALSE(bytes.toLower().contains(password.toLower())) << path.toStdString();
    }
    // A loop that found no files would pass every check above, so the number searched is tested
    // too.
    EXPECT_GE(files, 2) << "the settings file and the database were searched";
    // The user name is meant to be in the file; finding it shows that the search reads real
    // contents and that stored text can be found this way.
    EXPECT_TRUE(fileBytes(settingsPath()).contains("ALICE"));
}

TEST_F(LoginDialogTest, ADamagedSettingsFileIsKeptAsideToldOnceAndNothingIsLost) {
    // The scope refers to the store, so it goes first. Both are replaced because the damaged file
    // has to be there before a store opens it.
    storeScope_.reset();
    store_.reset();
    // The damage is the last line, a section header without its closing bracket; the lines before
    // it are well formed and hold a saved query and a history entry that must not be lost.
    const QByteArray damaged =
        "[SQL]\nCount=1\nName1=Orders\nSql1=SELECT * FROM ORDERS\n[User]\nUser=HR\nUserList1=HR@XE\n[User\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath()).path()));
    {
        // The file object ends with this block, which closes it and puts the bytes on disk before
        // the store reads them.
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    store_ = OpenSettingsStore(settingsPath());
    storeScope_ = std::make_unique<ScopedSettingsStore>(*store_);
    ASSERT_EQ(messages_.entries().size(), 1u);
    EXPECT_EQ(messages_.entries()[0].kind, MessageService::Kind::Warning);
    EXPECT_TRUE(messages_.lastText().contains(settingsPath()));

    // The end of the kept file's name varies, so it is found by pattern; exactly one match means
    // that one copy was made.
    const QStringList aside =
        QDir(QFileInfo(settingsPath()).path()).entryList({QStringLiteral("Ruko.ini.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    const QString asidePath = QFileInfo(settingsPath()).path() + u'/' + aside.front();
    // The warning names both paths, so the user can find the kept file.
    EXPECT_TRUE(messages_.lastText().contains(asidePath));

    // Defaults, as on a first run; the login writes a fresh file and leaves the kept one alone.
    std::unique_ptr<CLoginDlg> dialog = openDialog();
    // The damaged file names HR and HR@XE, yet only "@" is offered: none of its values are taken
    // over.
    ASSERT_EQ(userCombo(*dialog)->count(), 1);
    EXPECT_EQ(userCombo(*dialog)->itemText(0), QStringLiteral("@"));
    logOn(*dialog, QStringLiteral("SCOTT"), QStringLiteral("tiger"), service());
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // The kept copy must match byte for byte, even after the login has written a new file at the
    // original path.
    EXPECT_EQ(fileBytes(asidePath), damaged);
    EXPECT_EQ(SettingsStore(settingsPath()).readText(ProfileKey::LoginUser), QStringLiteral("SCOTT"));
    EXPECT_EQ(messages_.entries().size(), 1u) << "told once";
}

}  // namespace
}  // namespace ruko::test
