// The grid window through its widgets on a local database: what it shows, its sort, its
// sessions, refresh with the conditions kept, saved queries with and without the input
// dialog, and closing while rows still load.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/commands/command_ids.h"
#include "core/services/control_id.h"
#include "grid/ui/condition_dlg.h"
#include "grid/ui/grid_list.h"
#include "grid/ui/input_dlg.h"
#include "tests/grid/grid_fixture.h"

namespace ruko::test {
namespace {

using Texts = std::vector<std::string>;

// Opens grid windows through the fixture and compares what the model, the session in use, the
// status text and the message log show afterwards. Modal dialogs are answered by a handler queued
// with onNextModal, which has to be in place before the open or refresh that raises the dialog.
// Rows arrive asynchronously, so a test calls waitLoaded before it compares whole columns. Dialog
// controls are found by numeric id; when click finds no button, its ASSERT ends click alone and
// the calling handler goes on.
void click(QWidget* dialog, int id) {
    auto* button = findControlAs<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// In the condition dialog: a limit of `count` rows, then OK.
void limitTo(QWidget* dialog, const char* count) {
    // Choosing 1078 switches from all rows to a limited number; 1079, which takes the number, is
    // disabled until a limit is chosen.
    click(dialog, 1078);
    findControlAs<QLineEdit>(dialog, 1079)->setText(QString::fromLatin1(count));
    click(dialog, kIdOk);
}

using GridWindowTest = GridFixture;

TEST_F(GridWindowTest, ViewModeShowsColumnsRowsNullsAndBlanks) {
    grid::CGridDlg* g = open(table("T"));
    ASSERT_NE(g, nullptr) << messages_.lastText().toStdString();
    waitLoaded(*g);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("T(SCOTT)"));
    // In view mode no ROWID leads the list. Numbers and dates are wrapped in TO_CHAR so that they
    // arrive as text, while the character column is selected bare.
    EXPECT_EQ(g->dataQuery(),
              "SELECT TO_CHAR( \"ID\" ) , \"NAME\" , TO_CHAR( \"HIRED\" ) , TO_CHAR( \"AMT\" ) FROM "
              "\"SCOTT\".\"T\"");
    const auto& columns = g->model().columns();
    // The row number column comes first, then the four table columns, so ID is model column 1. The
    // ASSERT protects the indexing below.
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[0].heading, QStringLiteral("CNT"));
    EXPECT_EQ(columns[1].heading, QStringLiteral("ID"));
    EXPECT_EQ(columns[1].alignment, Qt::AlignRight);
    EXPECT_EQ(columns[2].alignment, Qt::AlignLeft);
    EXPECT_EQ(columns[3].alignment, Qt::AlignHCenter);
    EXPECT_EQ(columns[1].width, 70);
    EXPECT_EQ(g->list().columnWidth(0), 40);
    // Row numbers are padded on the left to five characters, so 1 has four blanks before it and 10
    // has three.
    EXPECT_EQ(column(*g, 0), (Texts{"    1", "    2", "    3"}));
    // The rows stand in the order they were fetched; nothing is sorted until a header is clicked.
    EXPECT_EQ(column(*g, 1), (Texts{"100", "9", "10"}));
    EXPECT_EQ(column(*g, 2), (Texts{"hundred", "", "   "})) << "NULL empty, blanks kept";
    EXPECT_EQ(column(*g, 3)[0], "2020/01/02 00:00:00") << "dates in the setting's format";
    EXPECT_EQ(column(*g, 4), (Texts{"1.5", "", "12.25"}));
    EXPECT_EQ(g->statusText(), QString::fromUtf8("3 件"));
    EXPECT_FALSE(g->privateSessionInUse());
    // The addresses are compared because a view grid must read through the application's own
    // session object.
    EXPECT_EQ(&g->session(), &app_.session);
}

// The grid is opened for editing, so a fourth row, the NEW line with empty cells, follows the
// three table rows and must stay last in both directions.
TEST_F(GridWindowTest, HeaderClicksSortNumbersAsNumbersWithNewLast) {
    grid::CGridDlg* g = open(table("T", true));
    ASSERT_NE(g, nullptr);
    waitLoaded(*g);
    g->show();
    // The header needs its real geometry before a position inside a section can be clicked, so the
    // test waits until the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    QHeaderView* header = g->list().horizontalHeader();
    const auto clickHeader = [&](int section) {
        // The click goes to the header's viewport, which is the widget that receives mouse events,
        // at 5 pixels inside the section and half the height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    clickHeader(1);
    // Compared as text the order would be 10, 100, 9. The empty last entry is the cell of the NEW
    // line.
    EXPECT_EQ(column(*g, 1), (Texts{"9", "10", "100", ""}));
    EXPECT_EQ(column(*g, 0).back(), "NEW");
    clickHeader(1);
    // A second click on the same header reverses the table rows only.
    EXPECT_EQ(column(*g, 1), (Texts{"100", "10", "9", ""}));
    EXPECT_EQ(column(*g, 0).back(), "NEW");
    // Decimals compare as numbers too; NULL reads as 0.
    clickHeader(4);
    // A newly clicked column starts ascending. The first empty text is the NULL of the row with ID
    // 9, the last one belongs to the NEW line.
    EXPECT_EQ(column(*g, 4), (Texts{"", "1.5", "12.25", ""}));
    // Texts by their bytes.
    clickHeader(2);
    // The empty text comes before the blanks, and a blank (0x20) comes before "h" (0x68).
    EXPECT_EQ(column(*g, 2), (Texts{"", "   ", "hundred", ""}));
    EXPECT_EQ(column(*g, 0).back(), "NEW");
    // The row keeps its ROWID wherever it goes.
    const int hundred = 2;
    // After the sort by NAME the IDs stand as 9, 10, 100, so the row with ID 100 is at index 2.
    ASSERT_EQ(g->model().text(hundred, 1), QStringLiteral("100"));
    EXPECT_FALSE(g->model().rowid(hundred).empty());
    // Index 3 is the NEW line, which has no database row behind it.
    EXPECT_TRUE(g->model().rowid(3).empty());
}

// Even a table without rows offers the NEW line, so a first row can be typed.
TEST_F(GridWindowTest, EditModeUsesAPrivateSessionAndEndsWithNew) {
    grid::CGridDlg* g = open(table("EMPTY", true));
    ASSERT_NE(g, nullptr);
    waitLoaded(*g);
    EXPECT_EQ(column(*g, 0), (Texts{"NEW"}));
    EXPECT_TRUE(g->privateSessionInUse());
    EXPECT_NE(&g->session(), &app_.session);
    // ROWID is fetched ahead of the shown columns so that a row can be found again when it is
    // edited.
    EXPECT_EQ(g->dataQuery(), "SELECT ROWID , TO_CHAR( \"ID\" ) FROM \"SCOTT\".\"EMPTY\"");
    // The %s takes the ROWID of the row to lock. With NOWAIT the server returns an error at once
    // if another session holds the row, where it would otherwise block the window.
    EXPECT_EQ(g->reselectStatement(),
              "SELECT TO_CHAR( \"ID\" ) FROM \"SCOTT\".\"EMPTY\" WHERE ROWID = '%s' FOR UPDATE NOWAIT");

    grid::CGridDlg* t = open(table("T", true));
    ASSERT_NE(t, nullptr);
    waitLoaded(*t);
    EXPECT_EQ(column(*t, 0), (Texts{"    1", "    2", "    3", "NEW"}));
    EXPECT_EQ(column(*t, 1), (Texts{"100", "9", "10", ""})) << "the ROWID is not shown";
}

// Zero counts as a real limit and must not be read as "no limit".
TEST_F(GridWindowTest, ALimitOfZeroLoadsNoRow) {
    onNextModal([](QWidget* d) { limitTo(d, "0"); });
    // The third argument of table makes the condition dialog appear before the load, so its answer
    // is queued first.
    grid::CGridDlg* edit = open(table("T", true, true));
    ASSERT_NE(edit, nullptr);
    waitLoaded(*edit);
    EXPECT_EQ(edit->rowLimit(), 0);
    EXPECT_EQ(column(*edit, 0), (Texts{"NEW"}));

    onNextModal([](QWidget* d) { limitTo(d, "2"); });
    grid::CGridDlg* view = open(table("T", false, true));
    ASSERT_NE(view, nullptr);
    waitLoaded(*view);
    // A view grid has no NEW line, so the row count equals the limit.
    EXPECT_EQ(view->model().rowCount(), 2);
}

TEST_F(GridWindowTest, AFailedPrivateLogonAsksWhetherToUseTheMainSession) {
    static char wrong[] = "wrong";
    grid::GridServices bad = services();
    bad.login.password = wrong;

    // The question is raised inside open, so the answer has to be waiting beforehand.
    messages_.answerNext(false);
    EXPECT_EQ(open(table("T", true), bad), nullptr) << "No: the window goes before it is shown";
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.entries().back().kind, MessageService::Kind::YesNo);
    EXPECT_TRUE(messages_.lastText().contains(
        QString::fromUtf8("\n共通のセッションで接続しますか？\nその場合、複数画面開いた時のトランザクション制"
                          "御がうまく機能しません")));
    // The server's error text comes first and the question is appended to it, so one message tells
    // both the cause and the choice.
    EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("ORA-")));

    messages_.answerNext(true);
    grid::CGridDlg* g = open(table("T", true), bad);
    ASSERT_NE(g, nullptr);
    waitLoaded(*g);
    // With Yes the edit grid works on the main session and reports no private one.
    EXPECT_EQ(&g->session(), &app_.session);
    EXPECT_FALSE(g->privateSessionInUse());
    // Three table rows and the NEW line.
    EXPECT_EQ(g->model().rowCount(), 4);

    // A refresh tries the private logon again: answered No, the window goes.
    QPointer<grid::CGridDlg> watch(g);
    messages_.answerNext(false);
    g->runCommand(ID_REFRESH);
    // The window is destroyed by a deferred delete. Sending those events here carries it out at
    // once, and the QPointer turns null only when the object is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST_F(GridWindowTest, RefreshShowsTheConditionsAgainAndKeepsThem) {
    onNextModal([](QWidget* d) {
        // Alphabetical choices: "", AMT, HIRED, ID, NAME.
        auto* columnCombo = findControlAs<QComboBox>(d, 1005);
        // The blank choice and the four columns make five. Because of the alphabetical order ID is
        // at index 3, although it is the table's first column.
        ASSERT_EQ(columnCombo->count(), 5);
        EXPECT_EQ(columnCombo->itemText(3), QStringLiteral("ID"));
        columnCombo->setCurrentIndex(3);
        findControlAs<QComboBox>(d, 1010)->setCurrentIndex(2);  // ">"
        findControlAs<QLineEdit>(d, 1015)->setText(QStringLiteral("9"));
        // The sort column list has the same order, so index 3 is ID here too.
        findControlAs<QComboBox>(d, 1026)->setCurrentIndex(3);
        findControlAs<QComboBox>(d, 1031)->setCurrentIndex(1);  // DESC
        click(d, kIdOk);
    });
    grid::CGridDlg* g = open(table("T", false, true));
    ASSERT_NE(g, nullptr);
    waitLoaded(*g);
    // Of 100, 9 and 10 the condition drops 9, and DESC puts 100 first.
    EXPECT_EQ(column(*g, 1), (Texts{"100", "10"}));
    // The 9 is written without quotes because ID is a number column.
    EXPECT_EQ(g->conditionText(), " WHERE \"ID\" > 9  ORDER BY \"ID\" DESC ");

    bool shown = false;
    onNextModal([&](QWidget* d) {
        shown = true;
        EXPECT_EQ(findControlAs<QComboBox>(d, 1005)->currentIndex(), 3);
        EXPECT_EQ(findControlAs<QLineEdit>(d, 1015)->text(), QStringLiteral("9"));
        click(d, kIdOk);
    });
    // F5 is sent to the list, which checks the keyboard way to a refresh; the command itself is
    // run further down.
    QTest::keyClick(&g->list(), Qt::Key_F5);
    waitLoaded(*g);
    EXPECT_TRUE(shown);
    EXPECT_EQ(column(*g, 1), (Texts{"100", "10"}));

    // Cancel at a refresh keeps the window and its rows.
    onNextModal([](QWidget* d) { click(d, kIdCancel); });
    // No waitLoaded follows, since a cancelled dialog starts no new load.
    g->runCommand(ID_REFRESH);
    EXPECT_EQ(column(*g, 1), (Texts{"100", "10"}));
    EXPECT_TRUE(g->isEnabled());
}

TEST_F(GridWindowTest, ShowThenRefreshAsksForConditionsFromTheSettings) {
    // The format has to be stored before the window opens, because the first load already uses it.
    store_->writeText(ProfileKey::DateFormat, QStringLiteral("YYYY-MM-DD"));
    grid::CGridDlg* g = open(table("T"));
    ASSERT_NE(g, nullptr);
    waitLoaded(*g);
    EXPECT_EQ(column(*g, 3)[0], "2020-01-02");
    bool shown = false;
    onNextModal([&](QWidget* d) {
        shown = true;
        EXPECT_EQ(findControlAs<QComboBox>(d, 1062)->currentText(), QStringLiteral("YYYY-MM-DD"));
        // The window was opened without the dialog, so no column has been chosen yet: -1, not the
        // blank choice at index 0.
        EXPECT_EQ(findControlAs<QComboBox>(d, 1005)->currentIndex(), -1);
        // With all rows chosen, the field for the limit stays disabled.
        EXPECT_FALSE(findControlAs<QLineEdit>(d, 1079)->isEnabled());
        EXPECT_FALSE(findControl(d, 1050)->isEnabled()) << "the grid has no use for the CSV options";
        EXPECT_TRUE(findControl(d, 1077)->isEnabled());
        click(d, kIdOk);
    });
    g->runCommand(ID_REFRESH);
    waitLoaded(*g);
    EXPECT_TRUE(shown);
    EXPECT_EQ(g->model().rowCount(), 3);
}

TEST_F(GridWindowTest, SavedQueryWithRuntimeNames) {
    store_->writeInt(ProfileKey::SqlCount, 1);
    store_->writeText(ProfileKey::SqlName, 1, QString::fromUtf8("大きい番号"));
    // &MIN stands bare and &NOT inside quotes, which covers both ways a typed value is put into
    // the statement.
    store_->writeText(ProfileKey::SqlText, 1,
                      QStringLiteral("SELECT ID, NAME FROM SCOTT.T WHERE ID > &MIN AND NAME <> '&NOT'"));
    onNextModal([](QWidget* d) {
        // The labels take the names in the order they appear in the statement.
        EXPECT_EQ(findControlAs<QLabel>(d, 1041)->text(), QStringLiteral("MIN"));
        EXPECT_EQ(findControlAs<QLabel>(d, 1042)->text(), QStringLiteral("NOT"));
        // Two names use the fields 1015 and 1016, so the third, 1017, is disabled.
        EXPECT_FALSE(findControl(d, 1017)->isEnabled());
        EXPECT_FALSE(findControl(d, 1050)->isEnabled());
        // No date format is saved with this query, so it can still be chosen here.
        EXPECT_TRUE(findControl(d, 1062)->isEnabled());
        findControlAs<QLineEdit>(d, 1015)->setText(QStringLiteral("9  "));
        findControlAs<QLineEdit>(d, 1016)->setText(QStringLiteral("O'Neil"));
        click(d, kIdOk);
    });
    grid::CGridDlg* g = open(savedQuery(1));
    ASSERT_NE(g, nullptr);
    waitLoaded(*g);
    // The trailing blanks of "9  " are gone, and the quote in O'Neil is doubled so that it stays
    // inside its literal.
    EXPECT_EQ(g->savedQueryText(), "SELECT ID, NAME FROM SCOTT.T WHERE ID > 9 AND NAME <> 'O''Neil'");
    EXPECT_EQ(g->windowTitle(), QString::fromUtf8("大きい番号"));
    EXPECT_EQ(column(*g, 1), (Texts{"100", "10"})) << "the first column is a normal column";
    EXPECT_EQ(g->model().columns()[1].alignment, Qt::AlignRight);

    // A refresh shows the dialog with the values of the last OK.
    bool shown = false;
    onNextModal([&](QWidget* d) {
        shown = true;
        // The dialog gives back the text as typed, without the doubled quote.
        EXPECT_EQ(findControlAs<QLineEdit>(d, 1016)->text(), QStringLiteral("O'Neil"));
        click(d, kIdOk);
    });
    g->runCommand(ID_REFRESH);
    waitLoaded(*g);
    EXPECT_TRUE(shown);
    EXPECT_EQ(g->model().rowCount(), 2);
}

// With no names to fill in and a date format saved with the query, nothing is left to ask and the
// input dialog completes by itself.
TEST_F(GridWindowTest, SavedQueryWithFixedChoicesRunsWithoutTheDialog) {
    store_->writeInt(ProfileKey::SqlCount, 2);
    store_->writeText(ProfileKey::SqlName, 2, QStringLiteral("fixed"));
    store_->writeText(ProfileKey::SqlText, 2, QStringLiteral("SELECT HIRED FROM SCOTT.T ORDER BY ID"));
    store_->writeText(ProfileKey::SqlDateFormat, 2, QStringLiteral("YY/MM/DD"));
    // SqlLimit turns the limit on and SqlLimitCount holds its size.
    store_->writeInt(ProfileKey::SqlLimit, 2, 1);
    store_->writeInt(ProfileKey::SqlLimitCount, 2, 2);
    bool shown = false;
    // This handler only detects a dialog that should not appear; its Cancel keeps the test from
    // hanging if one does.
    onNextModal([&](QWidget* d) {
        shown = true;
        click(d, kIdCancel);
    });
    grid::CGridDlg* g = open(savedQuery(2));
    ASSERT_NE(g, nullptr);
    waitLoaded(*g);
    QApplication::processEvents();
    // The unused handler refers to the local variable shown, so it is withdrawn before the test
    // ends.
    cancelPendingModals();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(g->inputDialog()->completedAlone());
    EXPECT_EQ(g->rowLimit(), 2);
    // By ID the rows are 9, 10, 100. The limit of 2 keeps 9, whose date is NULL, and 10; the row
    // with ID 100 is cut off.
    EXPECT_EQ(column(*g, 1), (Texts{"", "21/03/04"})) << "the fixed date format, by the cursor";
}

TEST_F(GridWindowTest, SavedQueryWithTheDateFormatLeftToRunTimeAsksWithNoValueToType) {
    store_->writeInt(ProfileKey::SqlCount, 1);
    store_->writeText(ProfileKey::SqlName, 1, QStringLiteral("ids"));
    store_->writeText(ProfileKey::SqlText, 1, QStringLiteral("SELECT HIRED FROM SCOTT.T WHERE ID = 100"));
    std::vector<bool> valuesEnabled;
    onNextModal([&](QWidget* d) {
        // The states are collected here and compared after the load. An expected size of five also
        // proves that the handler ran.
        for (int id = 1015; id <= 1019; ++id) valuesEnabled.push_back(findControl(d, id)->isEnabled());
        EXPECT_TRUE(findControl(d, 1062)->isEnabled());
        // The format is typed in as free text, so it need not be one of the listed choices.
        findControlAs<QComboBox>(d, 1062)->setEditText(QStringLiteral("DD.MM.YYYY"));
        click(d, kIdOk);
    });
    grid::CGridDlg* g = open(savedQuery(1));
    ASSERT_NE(g, nullptr);
    waitLoaded(*g);
    EXPECT_EQ(valuesEnabled, std::vector<bool>(5, false));
    EXPECT_FALSE(g->inputDialog()->completedAlone());
    EXPECT_EQ(column(*g, 1), (Texts{"02.01.2020"}));
}

// The dialog has five value fields, 1015 to 1019, so a sixth name has no place and the query is
// refused before it runs.
TEST_F(GridWindowTest, SavedQueryWithSixNamesIsRefused) {
    store_->writeInt(ProfileKey::SqlCount, 3);
    store_->writeText(ProfileKey::SqlName, 3, QStringLiteral("six"));
    store_->writeText(ProfileKey::SqlText, 3,
                      QStringLiteral("SELECT * FROM SCOTT.T WHERE ID IN (&A, &B, &C, &D, &E, &F)"));
    EXPECT_EQ(open(savedQuery(3)), nullptr);
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.entries().back().kind, MessageService::Kind::Error);
    EXPECT_TRUE(messages_.lastText().contains(QStringLiteral("6")));
}

TEST_F(GridWindowTest, AFailedQueryIsReportedAndTheWindowGoes) {
    store_->writeInt(ProfileKey::SqlCount, 1);
    store_->writeText(ProfileKey::SqlName, 1, QStringLiteral("bad"));
    store_->writeText(ProfileKey::SqlText, 1, QStringLiteral("SELECT NOPE FROM SCOTT.T"));
    // The saved format keeps the input dialog away, so the failing statement runs directly inside
    // open.
    store_->writeText(ProfileKey::SqlDateFormat, 1, QStringLiteral("YY/MM/DD"));
    EXPECT_EQ(open(savedQuery(1)), nullptr);
    EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("ORA-")));
    // Clearing the log makes sure that the next check reads the message of the second failure.
    messages_.clear();
    EXPECT_EQ(open(table("MISSING")), nullptr);
    EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("ORA-00942")));
}

TEST_F(GridWindowTest, ClosingWhileRowsStillLoad) {
    admin("CREATE TABLE SCOTT.D (N NUMBER)");
    for (int i = 0; i < 10; ++i) admin("INSERT INTO SCOTT.D VALUES (" + std::to_string(i) + ")");
    // Four copies of the ten digits are joined without a condition, which gives 10 * 10 * 10 * 10
    // = 10000 rows; the digits 3, 2, 1, 0 make 3 + 20 + 100 + 0 = 123.
    admin(
        "CREATE TABLE SCOTT.BIG AS SELECT A.N + 10 * B.N + 100 * C.N + 1000 * E.N AS N FROM SCOTT.D A, "
        "SCOTT.D B, SCOTT.D C, SCOTT.D E");
    grid::GridTarget big = table("BIG");
    big.columns = {{"1", "N", "NUMBER"}};
    grid::CGridDlg* g = open(big);
    ASSERT_NE(g, nullptr);
    // This is checked before events are processed, while the remaining pages are still
    // outstanding.
    ASSERT_TRUE(g->loading()) << "only the first page is fetched at once";
    EXPECT_GT(g->model().rowCount(), 0);
    EXPECT_LT(g->model().rowCount(), 10000);
    EXPECT_TRUE(g->statusText().startsWith(QString::fromUtf8("読込中")));
    // A refresh while loading starts the load again from the first row.
    QApplication::processEvents();
    onNextModal([](QWidget* d) { limitTo(d, "10"); });
    g->runCommand(ID_REFRESH);
    // Rows fetched by the interrupted load must not be counted in the new one.
    EXPECT_LE(g->fetchedRows(), 10);
    waitLoaded(*g);
    EXPECT_EQ(g->model().rowCount(), 10);
    EXPECT_EQ(g->model().text(9, 0), QStringLiteral("   10"));

    onNextModal([](QWidget* d) {
        click(d, 1077);  // all rows again
        click(d, kIdOk);
    });
    g->runCommand(ID_REFRESH);
    // The load must still be running here, or the Escape below would close a finished grid and
    // test nothing new.
    ASSERT_TRUE(g->loading());
    QPointer<grid::CGridDlg> watch(g);
    g->show();
    QTest::keyClick(&g->list(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    // The main session is free for the next statement.
    std::int32_t count = 0;
    // A view grid reads through the main session, so closing it halfway must leave that session
    // able to run a statement.
    ASSERT_EQ(app_.session.SelectInt("SELECT COUNT(*) FROM SCOTT.BIG", count), 0)
        << app_.session.GetErrorText();
    EXPECT_EQ(count, 10000);
}

TEST_F(GridWindowTest, ContextMenuCommandsFollowTheMode) {
    grid::CGridDlg* view = open(table("T"));
    ASSERT_NE(view, nullptr);
    // The commands are checked before the load has ended: they depend on the mode, not on the
    // rows.
    EXPECT_TRUE(view->isCommandEnabled(ID_REFRESH));
    EXPECT_TRUE(view->isCommandEnabled(ID_EDIT_SELECT_ALL));
    EXPECT_FALSE(view->isCommandEnabled(ID_EDIT_PASTE));
    EXPECT_FALSE(view->isCommandEnabled(ID_GRID_DELETE));
    waitLoaded(*view);
    QTest::keyClick(&view->list(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->list().selectionModel()->selectedRows().size(), 3);
}

}  // namespace
}  // namespace ruko::test
