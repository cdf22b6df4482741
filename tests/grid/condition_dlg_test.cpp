// The condition dialog through its widgets: the OK sequence (date format, count, refusal of
// an empty result, the "Remember" writes), Cancel, and the state kept across showings.
#include "grid/ui/condition_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/services/control_id.h"
#include "grid/grid_statements.h"
#include "tests/grid/grid_fixture.h"

namespace ruko::test {
namespace {

// Drives the condition dialog through its numbered controls and checks what each showing leaves
// behind: the result code, the statement text, the stored settings and the dialog's own state. A
// test builds the dialog over `statement_`, queues an action for the next modal window and then
// blocks in `exec()` until that action presses OK or Cancel. OK runs the count first and, on
// success, replaces `statement_` with the clause, so that member must outlive the dialog and hold
// a count statement before each showing.
class ConditionDlgTest : public GridFixture {
  protected:
    std::unique_ptr<grid::CConditionDlg> make(const char* table, bool csvDisabled = false) {
        statement_ = grid::countStatement("SCOTT", table);
        return std::make_unique<grid::CConditionDlg>(
            statement_, csvDisabled, GridFixture::table(table).columns, app_.session, *store_, messages_);
    }

    // Shows `dialog`, lets `act` work on it, and returns the result of the showing.
    int run(grid::CConditionDlg& dialog, std::function<void(QWidget*)> act) {
        // The action has to be queued before `exec()`, which does not return until the dialog
        // closes; the watch fires from the dialog's own event loop.
        onNextModal(std::move(act));
        return dialog.exec();
    }

    std::string statement_;
};

// `click()` runs the button's handler before it returns, so a test can check the dialog's
// visibility on the next line.
void press(QWidget* d, int id) { findControlAs<QAbstractButton>(d, id)->click(); }

TEST_F(ConditionDlgTest, AnEmptyResultIsRefusedAndTheDialogStays) {
    auto dialog = make("EMPTY");
    bool stayed = false;
    const int result = run(*dialog, [&](QWidget* d) {
        press(d, kIdOk);
        stayed = d->isVisible();
        // After a refused OK the dialog is still running, so without this Cancel `exec()` would
        // not return.
        press(d, kIdCancel);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages_.lastText(), QString::fromUtf8("検索結果が０件です"));
    EXPECT_EQ(statement_, "SELECT COUNT( * ) FROM \"SCOTT\".\"EMPTY\"") << "Cancel leaves the statement";
}

TEST_F(ConditionDlgTest, AServerErrorIsShownAndTheDialogStays) {
    auto dialog = make("T");
    const int result = run(*dialog, [&](QWidget* d) {
        findControlAs<QComboBox>(d, 1005)->setCurrentIndex(3);  // ID, a NUMBER: the value is written as typed
        findControlAs<QComboBox>(d, 1010)->setCurrentIndex(0);
        // Unquoted, NOPE reaches the server as an identifier that T does not have, so the count
        // itself fails, not the row check.
        findControlAs<QLineEdit>(d, 1015)->setText(QStringLiteral("NOPE"));
        press(d, kIdOk);
        EXPECT_TRUE(d->isVisible());
        press(d, kIdCancel);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("ORA-")));
}

TEST_F(ConditionDlgTest, OkWritesTheOptionsWhenRememberIsOnAndKeepsItsState) {
    auto dialog = make("T");
    int result = run(*dialog, [&](QWidget* d) {
        EXPECT_TRUE(findControlAs<QRadioButton>(d, 1050)->isChecked());
        EXPECT_TRUE(findControlAs<QRadioButton>(d, 1077)->isChecked());
        EXPECT_EQ(findControlAs<QLineEdit>(d, 1079)->text(), QStringLiteral("999999999"));
        press(d, 1051);
        press(d, 1054);
        press(d, 1058);
        findControlAs<QCheckBox>(d, 1061)->setChecked(true);
        findControlAs<QComboBox>(d, 1062)->setEditText(QStringLiteral("YYYY-MM-DD"));
        // Names are offered in alphabetical order after a blank entry: AMT is 1, HIRED 2, ID 3 and
        // NAME 4.
        findControlAs<QComboBox>(d, 1006)->setCurrentIndex(4);   // NAME
        findControlAs<QComboBox>(d, 1011)->setCurrentIndex(10);  // LIKE
        findControlAs<QLineEdit>(d, 1016)->setText(QStringLiteral("h%"));
        findControlAs<QComboBox>(d, 1020)->setCurrentIndex(1);  // row 2 AND, but row 1 is empty
        findControlAs<QComboBox>(d, 1005)->setCurrentIndex(3);
        findControlAs<QComboBox>(d, 1010)->setCurrentIndex(3);  // >=
        findControlAs<QLineEdit>(d, 1015)->setText(QStringLiteral("10"));
        press(d, kIdOk);
    });
    ASSERT_EQ(result, QDialog::Accepted);
    // Rows are joined in their order on the dialog, not in the order they were filled. The NUMBER
    // value stays bare and the text value is quoted. The row with ID 100 and NAME 'hundred' meets
    // both conditions, so the count is not zero and OK is accepted.
    EXPECT_EQ(statement_, " WHERE \"ID\" >= 10  AND \"NAME\" LIKE 'h%' ");
    EXPECT_EQ(store_->readInt(ProfileKey::Header), 1);
    EXPECT_EQ(store_->readInt(ProfileKey::Separate), 1);
    EXPECT_EQ(store_->readInt(ProfileKey::Enclosed), 2);
    EXPECT_EQ(store_->readInt(ProfileKey::Comment), 1);
    EXPECT_EQ(store_->readText(ProfileKey::DateFormat), QStringLiteral("YYYY-MM-DD"));
    // The date format stays in force on the main session.
    COciCursor cursor;
    // TO_CHAR without a format uses the session's date format, so the text shows which format is
    // in force.
    ASSERT_EQ(app_.session.OpenCursor("SELECT TO_CHAR(HIRED) FROM SCOTT.T WHERE ID = 100", cursor), 0);
    ASSERT_EQ(app_.session.Fetch(cursor), 0);
    EXPECT_STREQ(app_.session.GetText(cursor, 0), "2020-01-02");
    app_.session.CloseCursor(cursor);

    // A later showing shows the last OK's choices; Cancel keeps them.
    store_->writeInt(ProfileKey::Header, 0);
    // The accepted OK left only a WHERE clause here, and the next OK needs a count statement to
    // run.
    statement_ = grid::countStatement("SCOTT", "T");
    result = run(*dialog, [&](QWidget* d) {
        EXPECT_TRUE(findControlAs<QRadioButton>(d, 1051)->isChecked()) << "the settings are not read again";
        EXPECT_EQ(findControlAs<QLineEdit>(d, 1016)->text(), QStringLiteral("h%"));
        findControlAs<QLineEdit>(d, 1016)->setText(QStringLiteral("changed"));
        press(d, kIdCancel);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // `statement_` needs no reset this time, because the cancelled showing left the count
    // statement in place.
    result = run(*dialog, [&](QWidget* d) {
        EXPECT_EQ(findControlAs<QLineEdit>(d, 1016)->text(), QStringLiteral("h%"));
        EXPECT_EQ(findControlAs<QComboBox>(d, 1020)->currentIndex(), 1);
        press(d, kIdOk);
    });
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(ConditionDlgTest, RememberOffWritesNothingAndItemOrderOffOrdersByPosition) {
    // Both settings are stored before the dialog is made, since a later showing does not read them
    // again.
    store_->writeInt(ProfileKey::Remember, 0);
    store_->writeInt(ProfileKey::ItemOrder, 0);
    auto dialog = make("T");
    const int result = run(*dialog, [&](QWidget* d) {
        auto* combo = findControlAs<QComboBox>(d, 1026);
        ASSERT_EQ(combo->count(), 5);
        EXPECT_EQ(combo->itemText(1), QStringLiteral("ID"));
        EXPECT_EQ(combo->itemText(4), QStringLiteral("AMT"));
        press(d, 1051);
        press(d, 1078);
        EXPECT_TRUE(findControl(d, 1079)->isEnabled());
        findControlAs<QLineEdit>(d, 1079)->setText(QStringLiteral("7"));
        combo->setCurrentIndex(4);
        press(d, kIdOk);
    });
    ASSERT_EQ(result, QDialog::Accepted);
    // The row limit does not appear in the clause; it reaches the caller through `choices()`.
    EXPECT_EQ(statement_, " ORDER BY \"AMT\" ");
    // -5 is the default passed in, so getting it back means that no Header value was stored, even
    // though the dialog's own choice is 1.
    EXPECT_EQ(store_->GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Header"), -5), -5);
    EXPECT_EQ(dialog->choices().limit, 1);
    EXPECT_EQ(dialog->choices().countText, "7");
    EXPECT_EQ(dialog->choices().header, 1);
}

}  // namespace
}  // namespace ruko::test
