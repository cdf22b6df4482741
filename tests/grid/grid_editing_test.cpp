// Editing in the grid window on a local database: Tab through the "NEW" line, a change that
// follows its row through a sort, a failed write that keeps the row and its typed values,
// delete with its questions, paste into "NEW", copy, a second grid refused a locked row, and
// the window's end with a changed row.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include "core/commands/command_ids.h"
#include "core/services/control_id.h"
#include "grid/ui/grid_list.h"
#include "tests/grid/grid_fixture.h"

namespace ruko::test {
namespace {

using Texts = std::vector<std::string>;

// Edits rows in real grid windows and checks each step from two sides: what the grid shows, and
// what a separate DBA session can read, which is committed data only. Entering a row locks it,
// ending an edit only moves the text into the model, and going to another row writes and commits
// the changes or releases an unchanged row. Tests therefore type into one row, leave it, and then
// query. A window is loaded before it is used, and the fixture deletes those still open at the
// end.
class GridEditingTest : public GridFixture {
  protected:
    // The first column of the first row of `sql` as the DBA reads it ("<none>": no row).
    std::string dbaRead(const std::string& sql) {
        COciCursor c;
        if (dba_.OpenCursor(sql, c) != 0) return dba_.GetErrorText();
        std::string out = "<none>";
        if (dba_.Fetch(c) == 0) out = dba_.IsNull(c, 0) ? "<null>" : dba_.GetText(c, 0);
        dba_.CloseCursorKeepingStatus(c);
        return out;
    }
    std::string nameOf(int id) {
        return dbaRead("SELECT NAME FROM SCOTT.T WHERE ID = " + std::to_string(id));
    }
    // Counts sessions on the whole server, so it has meaning only when compared with an earlier
    // count.
    std::string sessions() { return dbaRead("SELECT COUNT(*) FROM V$SESSION"); }

    grid::CGridDlg* openEdit(const char* name = "T") {
        grid::CGridDlg* g = open(table(name, true));
        // Rows arrive while events are processed, so tests that address cells by row must wait
        // here first. The wait gives up after 20 seconds.
        if (g != nullptr) waitLoaded(*g);
        return g;
    }

    // Types `text` into the cell (row, column) and ends the edit there.
    static void typeInto(grid::CGridDlg& g, int row, int column, const char* text) {
        // Going to a cell in another row first writes the row being left, so this helper can
        // trigger a write. Typing into two cells of the same row does not.
        ASSERT_TRUE(g.goToCell(row, column));
        g.editor().setText(QString::fromUtf8(text));
        g.endEdit();
    }

    static void selectRows(grid::CGridDlg& g, std::initializer_list<int> rows) {
        // The old selection is cleared first, so exactly the given rows are selected, whatever an
        // earlier step or key left behind.
        g.list().clearSelection();
        for (const int r : rows)
            g.list().selectionModel()->select(g.model().index(r, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST_F(GridEditingTest, TabMovesThroughCellsAndTheNewLineInsertsItsRow) {
    grid::CGridDlg* g = openEdit();
    ASSERT_NE(g, nullptr);
    // Row numbers are padded to five characters, and the line for new rows is the last one, so its
    // index equals the number of data rows.
    ASSERT_EQ(column(*g, 0), (Texts{"    1", "    2", "    3", "NEW"}));
    // Tab on the last column of the changed new line inserts it and goes on in a fresh one.
    ASSERT_TRUE(g->goToCell(3, 1));
    g->editor().setText(QStringLiteral("77"));
    QTest::keyClick(&g->editor(), Qt::Key_Tab);
    EXPECT_EQ(g->editColumn(), 2);
    // Two Tabs pass over NAME and HIRED and leave them empty; nothing is written until the Tab on
    // column 4.
    QTest::keyClick(&g->editor(), Qt::Key_Tab);
    QTest::keyClick(&g->editor(), Qt::Key_Tab);
    g->editor().setText(QStringLiteral("2.5"));
    QTest::keyClick(&g->editor(), Qt::Key_Tab);
    EXPECT_TRUE(messages_.empty()) << messages_.lastText().toStdString();
    EXPECT_EQ(dbaRead("SELECT AMT FROM SCOTT.T WHERE ID = 77"), "2.5");
    EXPECT_EQ(column(*g, 0), (Texts{"    1", "    2", "    3", "    4", "NEW"}));
    // The inserted row took index 3, so the fresh new line is at index 4.
    EXPECT_EQ(g->editRow(), 4);
    EXPECT_EQ(g->editColumn(), 1);
    // The inserted row carries its ROWID: it can be entered again.
    ASSERT_TRUE(g->goToCell(3, 2));
    EXPECT_EQ(g->editRow(), 3);

    // Tab on the last column of an unchanged new line goes to row 0; Shift+Tab on column 1 of
    // row 0 to the last column of the last line.
    ASSERT_TRUE(g->goToCell(4, 4));
    QTest::keyClick(&g->editor(), Qt::Key_Tab);
    EXPECT_EQ(g->editRow(), 0);
    EXPECT_EQ(g->editColumn(), 1);
    QTest::keyClick(&g->editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(g->editRow(), 4);
    EXPECT_EQ(g->editColumn(), 4);
    // Up from the first line leaves the row and ends editing.
    QTest::keyClick(&g->editor(), Qt::Key_Home);
    EXPECT_EQ(g->editRow(), 0);
    QTest::keyClick(&g->editor(), Qt::Key_Up);
    EXPECT_EQ(g->editColumn(), 0);
    EXPECT_TRUE(g->editor().isHidden());
    // Three original rows and the one inserted: passing through the unchanged new line added none.
    EXPECT_EQ(dbaRead("SELECT COUNT(*) FROM SCOTT.T"), "4");
}

TEST_F(GridEditingTest, TheEditorStaysOverItsCellWhileTheListScrolls) {
    grid::CGridDlg* g = openEdit();
    ASSERT_NE(g, nullptr);
    // The window is made too small for all four columns, so reaching column 4 forces a horizontal
    // scroll.
    g->resize(220, 160);
    g->show();
    // Layout and scroll ranges are settled only once the show and resize events have been handled.
    QApplication::processEvents();
    ASSERT_TRUE(g->goToCell(2, 4));
    // Computed anew at each call, because the cell's rectangle moves with the scroll bars. The
    // editor sits one pixel inside the cell on every side.
    const auto cellRect = [g] { return g->list().visualRect(g->model().index(2, 4)).adjusted(1, 1, -1, -1); };
    EXPECT_TRUE(g->list().viewport()->rect().contains(cellRect())) << "scrolled into view";
    EXPECT_EQ(g->editor().geometry(), cellRect());
    ASSERT_GT(g->list().horizontalScrollBar()->value(), 0) << "the last column needed a scroll";
    for (QScrollBar* bar : {g->list().horizontalScrollBar(), g->list().verticalScrollBar()}) {
        // Scrolling back to the start can move the cell out of view; the editor must follow it
        // there, not hide or lose its text.
        bar->setValue(bar->minimum());
        EXPECT_EQ(g->editor().geometry(), cellRect());
    }
    EXPECT_FALSE(g->editor().isHidden());
    EXPECT_EQ(g->editor().text(), QStringLiteral("12.25"));
}

TEST_F(GridEditingTest, AChangeFollowsItsRowThroughASortAndAnUnchangedRowIsReleased) {
    grid::CGridDlg* g = openEdit();
    ASSERT_NE(g, nullptr);
    // Entering locks the row; leaving it unchanged releases it and writes nothing.
    ASSERT_TRUE(g->goToCell(1, 2));
    // A nonzero status shows that the grid holds the lock on row 1, which is ID 9.
    ASSERT_NE(dba_.Execute("UPDATE SCOTT.T SET NAME = 'x' WHERE ID = 9"), 0);
    dba_.Rollback();
    ASSERT_TRUE(g->goToCell(0, 2));
    // The same row can be updated once the grid has moved on. Its name is already NULL, so the
    // data stays as it was, and the commit gives up the DBA's own lock.
    ASSERT_EQ(dba_.Execute("UPDATE SCOTT.T SET NAME = NULL WHERE ID = 9"), 0) << dba_.GetErrorText();
    ASSERT_EQ(dba_.Commit(), 0);

    // Row 0 (ID 100) changed, then sorted to the end before the row is left.
    g->editor().setText(QStringLiteral("renamed  "));
    g->endEdit();
    // Sorting is by number: 9, 10, 100, where text order would give 10, 100, 9. The row being
    // edited moves from index 0 to 2 and the new line stays last.
    g->model().clickSort(1);
    ASSERT_EQ(column(*g, 1), (Texts{"9", "10", "100", ""}));
    EXPECT_EQ(g->editRow(), 2) << "the edit follows its row";
    // Row 0 is now ID 9, so this leaves the changed row and writes it.
    ASSERT_TRUE(g->goToCell(0, 1));
    EXPECT_EQ(nameOf(100), "renamed") << "RTrim drops the typed blanks";
    EXPECT_EQ(nameOf(9), "<null>");
    // Trimming applies to the value being written; the blanks already stored in another row are
    // untouched.
    EXPECT_EQ(nameOf(10), "   ");
    EXPECT_EQ(g->model().text(2, 2), QStringLiteral("renamed  ")) << "shown as typed until re-read";
}

TEST_F(GridEditingTest, ARefreshWritesTheChangedRowFirstOrStaysWhenTheWriteFails) {
    grid::CGridDlg* g = openEdit();
    ASSERT_NE(g, nullptr);
    typeInto(*g, 1, 2, "nine");
    // Same row as the cell before, so nothing is written yet. "x" cannot become a NUMBER, which
    // makes the whole row's write fail.
    typeInto(*g, 1, 1, "x");
    QTest::keyClick(&g->list(), Qt::Key_F5);
    EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("ORA-01722")));
    EXPECT_EQ(g->editRow(), 1) << "no refresh: the row stays with its values";
    EXPECT_EQ(g->model().text(1, 2), QStringLiteral("nine"));

    typeInto(*g, 1, 1, "9");
    // Once the write succeeds, the refresh goes on to a modal dialog. The watch is set only now,
    // because the failed refresh above ended before showing one.
    onNextModal([](QWidget* d) { findControlAs<QAbstractButton>(d, kIdOk)->click(); });
    QTest::keyClick(&g->list(), Qt::Key_F5);
    waitLoaded(*g);
    EXPECT_EQ(nameOf(9), "nine");
    EXPECT_EQ(g->editColumn(), 0);
    EXPECT_EQ(column(*g, 2), (Texts{"hundred", "nine", "   ", ""}));
}

TEST_F(GridEditingTest, AFailedWriteShowsTheErrorAndKeepsTheRowWithItsValues) {
    grid::CGridDlg* g = openEdit();
    ASSERT_NE(g, nullptr);
    typeInto(*g, 0, 1, "1,5");
    // The name is cleared in the same failing row, so the later check shows that the failure left
    // no part of the row in the table.
    typeInto(*g, 0, 2, "");
    EXPECT_FALSE(g->goToCell(1, 1));
    EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("ORA-01722")))
        << messages_.lastText().toStdString();
    EXPECT_EQ(g->editRow(), 0);
    EXPECT_TRUE(g->modified());
    EXPECT_EQ(g->model().text(0, 1), QStringLiteral("1,5"));
    EXPECT_EQ(nameOf(100), "hundred");
    // Corrected, the row is written, the cleared cell as NULL.
    typeInto(*g, 0, 1, "101");
    ASSERT_TRUE(g->goToCell(1, 1)) << messages_.lastText().toStdString();
    // The ID itself was changed from 100 to 101, so the row is looked up under its new value.
    EXPECT_EQ(nameOf(101), "<null>");
}

TEST_F(GridEditingTest, DeleteAsksTwiceAndTheNewLineIsEmptiedWithoutAQuestion) {
    grid::CGridDlg* g = openEdit();
    ASSERT_NE(g, nullptr);
    QTest::keyClick(&g->list(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(g->list().selectionModel()->selectedRows().size(), 3) << "all but the new line";
    // Answers are used in the order they are queued: Yes to the delete, then No to the commit,
    // which takes the delete back. The rows stay both in the table and in the list.
    messages_.answerNext(true);
    messages_.answerNext(false);
    QTest::keyClick(&g->list(), Qt::Key_Delete);
    ASSERT_EQ(messages_.entries().size(), 2u);
    EXPECT_EQ(messages_.entries()[0].text, QStringLiteral("選択した行を削除しますか？"));
    EXPECT_EQ(messages_.entries()[1].text, QStringLiteral("3 件削除しました。コミットしますか？"));
    EXPECT_EQ(dbaRead("SELECT COUNT(*) FROM SCOTT.T"), "3");
    EXPECT_EQ(g->model().rowCount(), 4);

    // Yes twice: two rows go from the table and the list.
    selectRows(*g, {0, 2});
    // No answers are queued here and the delete is still committed, so the message service answers
    // Yes by default. Indexes 0 and 2 are IDs 100 and 10.
    g->runCommand(ID_GRID_DELETE);
    EXPECT_EQ(dbaRead("SELECT COUNT(*) FROM SCOTT.T"), "1");
    EXPECT_EQ(column(*g, 1), (Texts{"9", ""}));

    // The new line alone: emptied, nothing asked or written.
    messages_.clear();
    // With one data row left, index 1 is the new line.
    typeInto(*g, 1, 2, "typed");
    selectRows(*g, {1});
    g->runCommand(ID_GRID_DELETE);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(g->model().text(1, 2), QString());
    EXPECT_EQ(g->editColumn(), 0);
    // Leaving the emptied line inserts nothing, as the count below confirms.
    EXPECT_TRUE(g->goToCell(0, 1));
    EXPECT_EQ(dbaRead("SELECT COUNT(*) FROM SCOTT.T"), "1");
}

TEST_F(GridEditingTest, PasteIntoNewInsertsARowPerLineAndCopyJoinsByTabAndCrLf) {
    admin("CREATE TABLE SCOTT.P3 (A NUMBER, B VARCHAR2(10), C VARCHAR2(10))");
    grid::CGridDlg* g = openEdit("P3");
    ASSERT_NE(g, nullptr);
    QApplication::clipboard()->setText(QStringLiteral("1\ta\tb\r\n2\tc\td"));
    // The table is empty, so index 0 is the new line.
    selectRows(*g, {0});
    QTest::keyClick(&g->list(), Qt::Key_V, Qt::ControlModifier);
    // Moving on to the second pasted line inserts the first. The last line is not inserted until
    // it is left, so the DBA sees one row while the grid already shows both.
    EXPECT_EQ(dbaRead("SELECT COUNT(*) FROM SCOTT.P3"), "1");
    EXPECT_EQ(dbaRead("SELECT B || C FROM SCOTT.P3 WHERE A = 1"), "ab");
    EXPECT_EQ(column(*g, 0), (Texts{"    1", "NEW"}));
    EXPECT_EQ(column(*g, 1), (Texts{"1", "2"}));
    EXPECT_EQ(g->editRow(), 1);
    EXPECT_EQ(g->editColumn(), 3);
    EXPECT_EQ(g->editor().text(), QStringLiteral("d")) << "the last value waits in the editor";
    // Puts the waiting "d" into the model; going to row 0 then inserts the second row.
    g->endEdit();
    ASSERT_TRUE(g->goToCell(0, 1));
    EXPECT_EQ(dbaRead("SELECT COUNT(*) FROM SCOTT.P3"), "2");

    selectRows(*g, {0, 1});
    g->runCommand(ID_EDIT_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\ta\tb\r\n2\tc\td"));
    // Copy works in view mode too, without the row numbers.
    grid::CGridDlg* view = open(table("T"));
    ASSERT_NE(view, nullptr);
    waitLoaded(*view);
    // Rows are selected bottom first, yet the copy runs from top to bottom. NULLs become empty
    // fields, so ID 9 is followed by three bare tabs, and no line end follows the last row.
    selectRows(*view, {1, 0});
    QTest::keyClick(&view->list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("100\thundred\t2020/01/02 00:00:00\t1.5\r\n9\t\t\t"));
}

TEST_F(GridEditingTest, ARowInsertedWithoutARowidCannotBeEnteredOrDeleted) {
    grid::GridServices before8 = services();
    // Only this grid is told of the older server; the insert then brings back no ROWID, which a
    // row needs to be locked again.
    before8.serverVersion = 73;
    grid::CGridDlg* g = open(table("T", true), before8);
    ASSERT_NE(g, nullptr);
    waitLoaded(*g);
    typeInto(*g, 3, 1, "5");
    ASSERT_TRUE(g->goToCell(0, 1)) << messages_.lastText().toStdString();
    EXPECT_EQ(column(*g, 0), (Texts{"    1", "    2", "    3", "    4", "NEW"}));
    EXPECT_FALSE(g->goToCell(3, 1)) << "not until the grid is reloaded";
    EXPECT_EQ(g->editColumn(), 0);
    // Deleting it with a row before it: a message, and the row before it stays.
    messages_.clear();
    // Index 2 has a ROWID and index 3 has none. The delete is refused as a whole: after the first
    // question comes the error instead of the commit question.
    selectRows(*g, {2, 3});
    g->runCommand(ID_GRID_DELETE);
    ASSERT_EQ(messages_.entries().size(), 2u);
    EXPECT_EQ(messages_.entries()[1].kind, MessageService::Kind::Error);
    EXPECT_EQ(messages_.lastText(), QString::fromUtf8(grid::kNoRowidText));
    EXPECT_EQ(dbaRead("SELECT COUNT(*) FROM SCOTT.T"), "4");
    EXPECT_EQ(g->model().rowCount(), 5);
    // The DBA can delete ID 10 only if the refused delete gave up its lock on that row.
    ASSERT_EQ(dba_.Execute("DELETE FROM SCOTT.T WHERE ID = 10"), 0) << "nothing stays locked";
    dba_.Rollback();
}

TEST_F(GridEditingTest, ASecondGridIsRefusedTheRowTheFirstHolds) {
    grid::CGridDlg* first = openEdit();
    // Each grid edits through its own private session, so two windows in one program compete for
    // row locks like two users.
    grid::CGridDlg* second = openEdit();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->goToCell(0, 2));
    // The row is locked with NOWAIT, so the second grid gets ORA-00054 at once and does not wait
    // for the first.
    EXPECT_FALSE(second->goToCell(0, 2));
    EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("ORA-00054")))
        << messages_.lastText().toStdString();
    EXPECT_EQ(second->editColumn(), 0);
    EXPECT_TRUE(second->goToCell(1, 2)) << "another row is free";
}

TEST_F(GridEditingTest, EndingTheWindowWithAChangedRow) {
    enum class End { CloseYes, CloseNo, Escape, Destroy, CloseYesFailing };
    struct Case {
        const char* label;
        End end;
        const char* typed;
        bool asked;
        bool stays;
        const char* stored;
    } cases[] = {
        {"close box, Yes: committed", End::CloseYes, "kept", true, false, "kept"},
        {"close box, No: rolled back", End::CloseNo, "dropped", true, false, "hundred"},
        {"Esc: no question, rolled back", End::Escape, "dropped", false, false, "hundred"},
        {"destroyed (a reconnect): rolled back", End::Destroy, "dropped", false, false, "hundred"},
        {"close box, Yes, the write fails: the window stays", End::CloseYesFailing, "x", true, true,
         "hundred"},
    };
    // Taken before any grid is open, so a private session left behind by a case shows up as a
    // higher count.
    const std::string before = sessions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages_.clear();
        // Each case starts from the same stored name. This update also needs the row to be free of
        // the previous window's lock.
        admin("UPDATE SCOTT.T SET NAME = 'hundred' WHERE ID = 100");
        admin("COMMIT");
        // A QPointer turns null when the window is deleted, which is how the test tells a closed
        // window from one that stayed.
        QPointer<grid::CGridDlg> g = openEdit();
        ASSERT_NE(g, nullptr);
        // An ID that is no number is typed first, so that answering Yes leads to a write that
        // fails.
        if (c.end == End::CloseYesFailing) typeInto(*g, 0, 1, "1,5");
        ASSERT_TRUE(g->goToCell(0, 2));
        // The text is left in the open editor without ending the edit, so closing has to pick it
        // up from there.
        g->editor().setText(QString::fromUtf8(c.typed));
        if (c.asked) messages_.answerNext(c.end != End::CloseNo);
        switch (c.end) {
            case End::Escape:
                QTest::keyClick(&g->editor(), Qt::Key_Escape);
                break;
            case End::Destroy:
                delete g.data();
                break;
            default:
                g->close();
                break;
        }
        // Deferred deletion waits for an event loop, and none runs here, so the posted deletions
        // are delivered by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool askedCommit =
            !messages_.entries().empty() &&
            messages_.entries()[0].text == QStringLiteral("変更がありますがコミットしますか？");
        EXPECT_EQ(askedCommit, c.asked);
        EXPECT_EQ(!g.isNull(), c.stays);
        EXPECT_EQ(nameOf(100), c.stored);
        if (g) {
            EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("ORA-01722")));
            EXPECT_EQ(g->model().text(0, 2), QString::fromUtf8(c.typed)) << "the typed values stay";
            // The window that stayed still has its change, so closing it asks again; No drops the
            // change and lets it go.
            messages_.answerNext(false);
            g->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(g.isNull());
        }
        EXPECT_EQ(sessions(), before) << "the private session is logged off";
    }
}

}  // namespace
}  // namespace ruko::test
