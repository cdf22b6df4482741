// The list's commands through the widgets: moves to the top and bottom, marking in bulk, the
// clipboard copies, ANALYZE from the list and the tree, and opening grids from the list; and
// the browser's faults: whole Japanese names, Ctrl+C, double-click and "*" in the tree.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>

#include "browser/node_info.h"
#include "core/commands/command_ids.h"
#include "core/services/control_id.h"
#include "options/ui/option_dlg.h"
#include "tests/browser/browser_fixture.h"

namespace ruko::test {
namespace {

using Ints = std::vector<int>;
using Texts = std::vector<std::string>;

// Records the status tips that reach the main window (its status bar shows them).
class StatusTips : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::StatusTip) texts.append(static_cast<QStatusTipEvent*>(event)->tip());
        return QObject::eventFilter(watched, event);
    }
    QStringList texts;
};

class ListCommandsTest : public BrowserFixture {
  protected:
    void show() {
        frame_->resize(1000, 600);
        frame_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    }
    void focusList() {
        list().setFocus();
        QApplication::processEvents();
    }
    void selectRow(int row) {
        list().selectionModel()->setCurrentIndex(
            model().index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    bool enabled(int id) { return frame_->isCommandEnabled(id); }
    QString clipboard() { return QApplication::clipboard()->text(); }
    // The figures a table's row of an owner's table list shows: ROWS(*) and BLOCKS.
    Texts figures(int row) { return {model().rowAt(row).texts.at(2), model().rowAt(row).texts.at(3)}; }
};

TEST_F(ListCommandsTest, TopAndBottomMoveTheSelectedColumnAndAreDisabledAtTheEnds) {
    open();
    show();
    select({"TABLE", "SCOTT", "DEPT"});
    focusList();
    selectRow(0);
    EXPECT_FALSE(enabled(ID_ITEM_TOP));
    EXPECT_FALSE(enabled(ID_ITEM_UP));
    EXPECT_TRUE(enabled(ID_ITEM_BOTTOM));
    selectRow(2);
    frame_->runCommand(ID_ITEM_TOP);
    EXPECT_EQ(itemData(), (Ints{2, 0, 1, 3, 4}));
    EXPECT_EQ(list().firstSelectedRow(), 0);
    selectRow(1);
    frame_->runCommand(ID_ITEM_BOTTOM);
    EXPECT_EQ(itemData(), (Ints{2, 1, 3, 4, 0}));
    EXPECT_EQ(list().firstSelectedRow(), 4);
    EXPECT_FALSE(enabled(ID_ITEM_BOTTOM));
    EXPECT_FALSE(enabled(ID_ITEM_DOWN));
    EXPECT_TRUE(enabled(ID_ITEM_TOP));
    frame_->runCommand(ID_ITEM_UP);
    EXPECT_EQ(itemData(), (Ints{2, 1, 3, 0, 4}));

    // An owner's table list carries the tree's images: the commands are off, "+" still moves.
    select({"TABLE", "SCOTT"});
    focusList();
    selectRow(0);
    EXPECT_FALSE(enabled(ID_ITEM_BOTTOM));
    EXPECT_FALSE(enabled(ID_ITEM_DOWN));
    QTest::keyClicks(&list(), QStringLiteral("+"));
    EXPECT_EQ(column(0), (Texts{"EMP", "DEPT"}));

    // With several objects selected the first selected one moves, and stays the selection.
    select({"OBJECT", "SCOTT"});
    focusList();
    ASSERT_EQ(model().rowCount(), 4);
    const Texts objects = column(0);
    list().selectionModel()->select(model().index(1, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list().selectionModel()->select(model().index(3, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_FALSE(enabled(ID_ITEM_TOP));
    QTest::keyClicks(&list(), QStringLiteral("-"));
    EXPECT_EQ(column(0)[0], objects[1]);
    EXPECT_EQ(column(0)[1], objects[0]);
    EXPECT_EQ(list().selectionModel()->selectedRows().size(), 1);
    QTest::keyClicks(&list(), QStringLiteral("-"));  // at the top: nothing
    EXPECT_EQ(column(0)[0], objects[1]);

    // While the tree is active the list's own commands are off.
    tree().setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(enabled(ID_ITEM_TOP));
    EXPECT_FALSE(enabled(ID_SELECT_ALL));
}

TEST_F(ListCommandsTest, MarkingInBulkAndSelectingEveryObject) {
    open();
    show();
    select({"TABLE", "SCOTT", "DEPT"});
    focusList();
    EXPECT_EQ(images(), (Ints{1, 1, 1, 1, 1}));
    frame_->runCommand(ID_SELECT_INVERT);
    EXPECT_EQ(images(), (Ints{0, 0, 0, 0, 0}));
    // Invert with none marked marks every column.
    frame_->runCommand(ID_SELECT_INVERT);
    EXPECT_EQ(images(), (Ints{1, 1, 1, 1, 1}));
    frame_->runCommand(ID_SELECT_NONE);
    EXPECT_EQ(images(), (Ints{0, 0, 0, 0, 0}));
    model().setImage(1, 1);
    model().setImage(3, 1);
    frame_->runCommand(ID_SELECT_INVERT);
    EXPECT_EQ(images(), (Ints{1, 0, 1, 0, 1}));
    frame_->runCommand(ID_SELECT_NONE);
    QTest::keyClick(&list(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(images(), (Ints{1, 1, 1, 1, 1}));
    // With no row selected there is no column to judge by.
    list().clearSelection();
    EXPECT_FALSE(enabled(ID_SELECT_INVERT));
    EXPECT_FALSE(enabled(ID_SELECT_NONE));
    EXPECT_FALSE(enabled(ID_SELECT_ALL));

    // A saved query's columns take no bulk unmarking; an index's take no marks at all.
    select({"INDEX", "SCOTT", "IX_DEPT"});
    focusList();
    EXPECT_FALSE(enabled(ID_SELECT_ALL));
    EXPECT_FALSE(enabled(ID_SELECT_INVERT));

    // In an owner's object list "すべて選択" selects every row.
    select({"OBJECT", "SCOTT"});
    focusList();
    ASSERT_GT(model().rowCount(), 2);
    EXPECT_TRUE(enabled(ID_SELECT_ALL));
    frame_->runCommand(ID_SELECT_ALL);
    EXPECT_EQ(list().selectionModel()->selectedRows().size(), model().rowCount());
}

TEST_F(ListCommandsTest, CopiesTakeTheNameOrCommentCellAndCtrlCCopiesTheFieldName) {
    open();
    show();
    select({"TABLE", "SCOTT", "DEPT"});
    focusList();
    selectRow(1);
    QApplication::clipboard()->clear();
    QTest::keyClick(&list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), QStringLiteral("DNAME"));
    QTest::keyClick(&list(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), QStringLiteral("Department name"));

    select({"TABLE", "SCOTT"});
    focusList();
    frame_->runCommand(ID_EDIT_COPY);
    EXPECT_EQ(clipboard(), QStringLiteral("DEPT"));
    frame_->runCommand(ID_COPY_COMMENT);
    EXPECT_EQ(clipboard(), QStringLiteral("Departments"));

    select({"SEQ", "SCOTT", "EMP_SEQ"});
    focusList();
    frame_->runCommand(ID_EDIT_COPY);
    EXPECT_EQ(clipboard(), QStringLiteral("EMP_SEQ"));

    select({"VIEW", "SCOTT", "EMP_VIEW"});
    focusList();
    EXPECT_FALSE(enabled(ID_COPY_COMMENT));
}

TEST_F(ListCommandsTest, AnalyzeOfAnOwnerFillsTheFiguresOfItsTwoTables) {
    admin("INSERT INTO SCOTT.DEPT (DEPTNO, DNAME) VALUES (10, 'A')");
    admin("INSERT INTO SCOTT.DEPT (DEPTNO, DNAME) VALUES (20, 'B')");
    admin("INSERT INTO SCOTT.EMP (EMPNO) VALUES (1)");
    admin("COMMIT");
    open("SCOTT", "tiger");
    show();
    select({"TABLE", "SCOTT"});
    const Texts before = figures(0);
    EXPECT_EQ(before, figures(1));

    // From the list of owners: the owner's row, its tables not yet read by the tree.
    tree().RebuildTree();
    select({"TABLE"});
    focusList();
    selectRow(0);
    ASSERT_TRUE(enabled(ID_ANALYZE));
    messages_.clear();
    StatusTips tips;
    frame_->installEventFilter(&tips);
    frame_->runCommand(ID_ANALYZE);
    frame_->removeEventFilter(&tips);
    // The status bar told the progress, then was cleared.
    EXPECT_EQ(tips.texts, (QStringList{QString::fromUtf8("解析中 1 / 2: SCOTT.DEPT"),
                                       QString::fromUtf8("解析中 2 / 2: SCOTT.EMP"), QString()}));
    ASSERT_EQ(messages_.entries().size(), 2U) << messages_.lastText().toStdString();
    EXPECT_EQ(messages_.entries()[0].kind, MessageService::Kind::YesNo);
    EXPECT_EQ(messages_.entries()[0].text,
              QString::fromUtf8("データ量によっては時間が掛かりますが、実行しますか？"));
    EXPECT_EQ(messages_.lastText(),
              QString::fromUtf8("解析が終了しました。統計情報を確認するにはリフレッシュしてください"));

    select({"TABLE", "SCOTT"});
    EXPECT_EQ(column(0), (Texts{"DEPT", "EMP"}));
    EXPECT_EQ(model().rowAt(0).texts.at(2), "2");
    EXPECT_EQ(model().rowAt(1).texts.at(2), "1");
    EXPECT_NE(figures(0), before);

    // From the tree, the owner selected: the list shows the new figures at once.
    admin("INSERT INTO SCOTT.EMP (EMPNO) VALUES (2)");
    admin("COMMIT");
    tree().setFocus();
    QApplication::processEvents();
    messages_.answerNext(true);
    frame_->runCommand(ID_ANALYZE);
    EXPECT_EQ(model().rowAt(1).texts.at(2), "2");

    // No: nothing runs.
    admin("INSERT INTO SCOTT.EMP (EMPNO) VALUES (3)");
    admin("COMMIT");
    messages_.answerNext(false);
    frame_->runCommand(ID_ANALYZE);
    EXPECT_EQ(model().rowAt(1).texts.at(2), "2");
}

TEST_F(ListCommandsTest, AnalyzeWithoutTheRightShowsTheServersMessage) {
    admin("CREATE USER HR IDENTIFIED BY hr");
    admin("CREATE TABLE HR.JOBS (ID NUMBER)");
    admin("GRANT SELECT ON HR.JOBS TO SCOTT");
    open("SCOTT", "tiger");
    show();
    ASSERT_NE(select({"TABLE", "HR", "JOBS"}), nullptr);
    tree().setFocus();
    QApplication::processEvents();
    messages_.clear();
    frame_->runCommand(ID_ANALYZE);
    ASSERT_EQ(messages_.entries().size(), 2U);
    EXPECT_EQ(messages_.entries()[1].kind, MessageService::Kind::Error);
    EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("ORA-01031")))
        << messages_.lastText().toStdString();
}

TEST_F(ListCommandsTest, ShowAndEditFromTheListOpenTheRowsObject) {
    std::vector<browser::GridRequest> requests;
    gridFactory_ = [&](const browser::GridRequest& r) -> QWidget* {
        requests.push_back(r);
        return nullptr;
    };
    open();
    show();
    select({"TABLE", "SCOTT"});
    focusList();
    selectRow(1);
    ASSERT_TRUE(enabled(ID_SHOW));
    EXPECT_FALSE(enabled(ID_SHOW_WHERE));
    frame_->runCommand(ID_SHOW);
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].owner, "SCOTT");
    EXPECT_EQ(requests[0].name, "EMP");
    EXPECT_FALSE(requests[0].edit);
    // The row's table became the tree's node: the list shows its columns now.
    EXPECT_EQ(tree().selectedNode()->name, "EMP");

    focusList();
    ASSERT_TRUE(enabled(ID_EDIT_DATA_WHERE));
    messages_.answerNext(false);
    frame_->runCommand(ID_EDIT_DATA_WHERE);
    EXPECT_EQ(requests.size(), 1U);
    messages_.answerNext(true);
    frame_->runCommand(ID_EDIT_DATA_WHERE);
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_TRUE(requests[1].edit);
    EXPECT_TRUE(requests[1].withConditions);
    EXPECT_EQ(requests[1].name, "EMP");
}

TEST_F(ListCommandsTest, ShowFromTheSavedQueryFolderFollowsTheRowsQuery) {
    store_->writeInt(ProfileKey::SqlCount, 2);
    store_->writeText(ProfileKey::SqlName, 1, QStringLiteral("good"));
    store_->writeText(ProfileKey::SqlText, 1, QStringLiteral("SELECT DEPTNO FROM SCOTT.DEPT"));
    store_->writeText(ProfileKey::SqlName, 2, QStringLiteral("bad"));
    store_->writeText(ProfileKey::SqlText, 2, QStringLiteral("SELEC NOTHING"));
    std::vector<browser::GridRequest> requests;
    gridFactory_ = [&](const browser::GridRequest& r) -> QWidget* {
        requests.push_back(r);
        return nullptr;
    };
    open();
    show();
    select({"SQL"});
    focusList();
    selectRow(1);
    EXPECT_FALSE(enabled(ID_SHOW));
    selectRow(0);
    ASSERT_TRUE(enabled(ID_SHOW));
    frame_->runCommand(ID_SHOW);
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_FALSE(requests[0].hasOwner);
    EXPECT_EQ(requests[0].slot, 1);
}

TEST_F(ListCommandsTest, HeadersShowTheSortDirectionAndTheFirstWindowFitsTheScreen) {
    open();
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(frame_->size(), QSize(available.width() * 2 / 3, available.height() * 2 / 3));
    select({"TABLE", "SCOTT"});
    // The sort state lives for the run, so the first click's direction depends on the past.
    const auto shown = [&] { return list().header()->sortIndicatorOrder() == Qt::AscendingOrder ? +1 : -1; };
    list().sortByHeader(0);
    EXPECT_EQ(list().header()->sortIndicatorSection(), 0);
    EXPECT_EQ(shown(), browser::CRukoView::sortState().direction);
    EXPECT_EQ(column(0).front() < column(0).back(), shown() > 0);
    list().sortByHeader(0);
    EXPECT_EQ(shown(), browser::CRukoView::sortState().direction);
    EXPECT_EQ(column(0).front() < column(0).back(), shown() > 0);
}

TEST_F(ListCommandsTest, TheOptionsCommandOpensTheOptionsDialog) {
    open();
    ASSERT_TRUE(enabled(ID_OPTIONS));
    int seen = 0;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<COptionDlg*>(QApplication::activeModalWidget())) {
            seen = controlId(dialog);
            dialog->reject();
        }
    });
    frame_->runCommand(ID_OPTIONS);
    EXPECT_EQ(seen, COptionDlg::kDialogId);
}

TEST_F(ListCommandsTest, AJapaneseNameOfFortyCharactersIsKeptWholeAndListsItsColumns) {
    QString name;
    for (int i = 0; i < 40; ++i) name += QChar(0x30C6 + i % 8);
    const std::string bytes = name.toStdString();
    ASSERT_EQ(bytes.size(), 120U);
    admin("CREATE TABLE SCOTT.\"" + bytes + "\" (C1 NUMBER, C2 VARCHAR2(5))");
    // Comments of 120 bytes too, beyond the 80 that a double-byte character set needed.
    admin("COMMENT ON TABLE SCOTT.\"" + bytes + "\" IS '" + bytes + "'");
    admin("COMMENT ON COLUMN SCOTT.\"" + bytes + "\".C2 IS '" + bytes + "'");
    open();
    select({"TABLE", "SCOTT"});
    EXPECT_EQ(column(5).back(), bytes);
    QTreeWidgetItem* item = select({"TABLE", "SCOTT", bytes.c_str()});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), name);
    EXPECT_EQ(tree().selectedNode()->name, bytes);
    EXPECT_EQ(column(1), (Texts{"C1", "C2"}));
    EXPECT_EQ(column(7).back(), bytes);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ListCommandsTest, TreeDoubleClickTogglesAnOwnerBackspaceGoesUpAndStarExpandsOnlyWhatIsRead) {
    open();
    show();
    QTreeWidgetItem* owner = select({"TABLE", "SCOTT"});
    ASSERT_NE(owner, nullptr);
    owner->setExpanded(false);
    const QPoint at = tree().visualItemRect(owner).center();
    QTest::mouseDClick(tree().viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(owner->isExpanded());
    QTest::mouseDClick(tree().viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(owner->isExpanded());

    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_Backspace);
    EXPECT_EQ(tree().selectedNode()->name, "TABLE");

    // "*" on the root opens the folders and SCOTT, already read; no other folder is read.
    tree().setCurrentItem(tree().topLevelItem(0));
    QTest::keyClick(&tree(), Qt::Key_Asterisk);
    EXPECT_TRUE(owner->isExpanded());
    QTreeWidgetItem* views = childByText(tree().topLevelItem(0), QStringLiteral("VIEW"));
    EXPECT_EQ(views->childCount(), 0);
    EXPECT_FALSE(views->isExpanded());
}

}  // namespace
}  // namespace ruko::test
