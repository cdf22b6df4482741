// The tree's show and edit commands open real grid windows: the table's columns reach the
// condition dialog from the object list, and the window joins the tree's grid window list.
#include <QAbstractButton>
#include <QComboBox>

#include "app/grid_factory.h"
#include "core/commands/command_ids.h"
#include "core/services/control_id.h"
#include "grid/ui/grid_dlg.h"
#include "tests/browser/browser_fixture.h"
#include "tests/grid/grid_fixture.h"

namespace ruko::test {
namespace {

// Runs the show and edit commands from the tree and from the object list and follows them to a
// real grid window or a cancelled dialog. The selection decides which table a command acts on, so
// each test selects first, queues answers for the questions and dialogs to come, and then runs the
// command. The opened windows are read back from the tree's window list by slot.
class GridTreeTest : public BrowserFixture {
  protected:
    void SetUp() override {
        BrowserFixture::SetUp();
        if (HasFatalFailure()) return;
        // The factory is built from the application, store and messages of the base fixture, so
        // the base set-up must have succeeded first.
        gridFactory_ = MakeGridFactory(app_, *store_, messages_);
    }
    void TearDown() override {
        // A watch that met no dialog is ended before the base fixture is taken down.
        cancelPendingModals();
        BrowserFixture::TearDown();
    }
};

TEST_F(GridTreeTest, ShowWithConditionsOpensAGridOverTheListedColumns) {
    open("SCOTT", "tiger");
    // DEPT needs a row, because OK in the condition dialog refuses an empty result. The commit
    // makes it visible to other sessions.
    admin("INSERT INTO SCOTT.DEPT (DEPTNO, DNAME) VALUES (10, 'SALES')");
    admin("COMMIT");
    select({"TABLE", "SCOTT", "DEPT"});
    QStringList offered;
    onNextModal([&](QWidget* d) {
        auto* combo = findControlAs<QComboBox>(d, 1005);
        for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
        findControlAs<QAbstractButton>(d, kIdOk)->click();
    });
    // Returns only after the dialog has closed, so `offered` is filled by the next line.
    frame_->runCommand(ID_SHOW_WHERE);
    EXPECT_EQ(offered, (QStringList{QString(), "BUDGET", "DEPTNO", "DNAME", "LOC", "OPENED"}));
    ASSERT_EQ(tree().gridWindows().slotCount(), 1);
    auto* g = qobject_cast<grid::CGridDlg*>(tree().gridWindows().at(0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("DEPT(SCOTT)"));
    EXPECT_TRUE(g->isVisible());
    waitLoaded(*g);
    EXPECT_EQ(g->model().rowCount(), 1);

    // Edit after the confirmation; closing frees the slot.
    messages_.answerNext(true);
    // DEPT is still the selected table, so the second window opens on it too.
    frame_->runCommand(ID_EDIT_DATA);
    ASSERT_EQ(tree().gridWindows().slotCount(), 2);
    auto* edit = qobject_cast<grid::CGridDlg*>(tree().gridWindows().at(1));
    ASSERT_NE(edit, nullptr);
    waitLoaded(*edit);
    EXPECT_EQ(edit->model().text(edit->model().rowCount() - 1, 0), QStringLiteral("NEW"));
    g->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The slot is emptied but not removed, so the edit window keeps its index 1.
    EXPECT_EQ(tree().gridWindows().at(0), nullptr);
}

TEST_F(GridTreeTest, TheListOpensTheGridOfItsItem) {
    open("SCOTT", "tiger");
    select({"TABLE", "SCOTT"});
    ASSERT_EQ(column(0), (std::vector<std::string>{"DEPT", "EMP"}));
    // Row 1 of the list is EMP.
    list().setCurrentIndex(model().index(1, 0));
    EXPECT_TRUE(list().handlesCommand(ID_SHOW));
    EXPECT_TRUE(list().isCommandEnabled(ID_SHOW));
    EXPECT_TRUE(list().isCommandEnabled(ID_EDIT_DATA));
    EXPECT_FALSE(list().isCommandEnabled(ID_SHOW_WHERE)) << "only on a table's own columns";
    list().runCommand(ID_SHOW);
    EXPECT_EQ(tree().selectedNode()->name, "EMP") << "the item's node becomes the selected one";
    ASSERT_EQ(tree().gridWindows().slotCount(), 1);
    auto* g = qobject_cast<grid::CGridDlg*>(tree().gridWindows().at(0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("EMP(SCOTT)"));

    // On the table's columns, with conditions: the columns the list shows are offered.
    QStringList offered;
    onNextModal([&](QWidget* d) {
        auto* combo = findControlAs<QComboBox>(d, 1026);
        for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
        findControlAs<QAbstractButton>(d, kIdCancel)->click();
    });
    messages_.answerNext(true);
    // Showing EMP made it the selected node, so the list now holds its columns and the command
    // with conditions is enabled.
    ASSERT_TRUE(list().isCommandEnabled(ID_EDIT_DATA_WHERE));
    list().runCommand(ID_EDIT_DATA_WHERE);
    EXPECT_EQ(offered, (QStringList{QString(), "DEPTNO", "EMPNO", "ENAME", "SAL"}));
    // The one slot belongs to the window opened by the earlier show command.
    EXPECT_EQ(tree().gridWindows().slotCount(), 1) << "cancelled: no window";
}

}  // namespace
}  // namespace ruko::test
