// The list pane through its widget: the list-query variants, the detail lists, remembered
// column widths, sorting, marks, level moves and reordering.
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "browser/node_info.h"
#include "core/commands/command_ids.h"
#include "core/services/control_id.h"
#include "core/services/recording_file_dialog_service.h"
#include "tests/support/temp_folder.h"
#include "tests/browser/browser_fixture.h"

namespace ruko::test {
namespace {

using browser::CLeftView;
using Texts = std::vector<std::string>;
using Ints = std::vector<int>;

class ListViewTest : public BrowserFixture {
  protected:
    void clickHeader(int section) {
        QHeaderView* header = list().header();
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    QPoint rowCentre(int row) { return list().visualRect(model().index(row, 1)).center(); }
    void mouse(QEvent::Type type, int row, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF at = rowCentre(row);
        QMouseEvent event(type, at, list().viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(list().viewport(), &event);
    }
    void drag(int from, int to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void doubleClick(int row) {
        mouse(QEvent::MouseButtonPress, row, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, row, Qt::LeftButton, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, row, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, row, Qt::LeftButton, Qt::NoButton);
    }
    void show() {
        frame_->resize(1000, 600);
        frame_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    }
};

TEST_F(ListViewTest, EveryListQueryVariantRunsAndFillsTheOwnersLists) {
    struct Case {
        bool inlineViews;
        bool dbaExtents;
        Texts tables;
        bool extentsShown;
    };
    const Case cases[] = {
        {true, true, {"DEPT", "EMP"}, true},     // A
        {true, false, {"DEPT", "EMP"}, false},   // B
        {false, true, {"DEPT", "EMP"}, true},    // C
        {false, false, {"DEPT", "EMP"}, false},  // D
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "inline views " << c.inlineViews << ", DBA_EXTENTS " << c.dbaExtents);
        admin(c.inlineViews ? "ALTER SYSTEM SET INLINE_VIEWS = TRUE"
                            : "ALTER SYSTEM SET INLINE_VIEWS = FALSE");
        ASSERT_EQ(app_.LogonMainSession(), 0);
        app_.inlineViewsUnsupported = !c.inlineViews;
        app_.dbaExtentsReadable = c.dbaExtents;
        tree().RebuildTree();
        select({"TABLE", "SCOTT"});
        EXPECT_EQ(column(0), c.tables);
        EXPECT_EQ(column(1)[0].empty(), !c.extentsShown);
        EXPECT_EQ(column(5)[0], "Departments");
        select({"INDEX", "SCOTT"});
        EXPECT_FALSE(column(0).empty());
        EXPECT_EQ(column(2)[0].empty(), !c.extentsShown);
        select({"VIEW", "SCOTT"});
        EXPECT_EQ(column(0), (Texts{"EMP_VIEW"}));
        EXPECT_TRUE(messages_.empty()) << messages_.lastText().toStdString();
    }
}

TEST_F(ListViewTest, OwnerListsShowTheirCatalogFigures) {
    open();
    select({"INDEX", "SCOTT"});
    const Texts indexes = column(0);
    ASSERT_EQ(indexes.size(), 3u);
    EXPECT_EQ(indexes[0], "IX_DEPT");
    EXPECT_EQ(column(1)[0], "NONUNIQUE");
    EXPECT_EQ(column(3)[0], "DEPT(SUB KEY)");
    EXPECT_EQ(column(3)[1], "DEPT(PRIMARY KEY)");  // PK_DEPT

    select({"CONSTRAINT", "SCOTT"});
    const Texts names = column(0);
    const auto row = [&](const char* name) {
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    ASSERT_LT(row("CK_SAL"), static_cast<int>(names.size()));
    EXPECT_EQ(column(2)[row("CK_SAL")], "CHECK");
    EXPECT_EQ(column(3)[row("CK_SAL")], "SAL >= 0");
    EXPECT_EQ(column(2)[row("FK_DEPT")], "FOREIGN");
    EXPECT_EQ(column(3)[row("FK_DEPT")], "SCOTT.PK_DEPT");
    EXPECT_EQ(column(2)[row("PK_DEPT")], "PRIMARY");
    EXPECT_EQ(column(3)[row("PK_DEPT")], "");

    select({"SEQ", "SCOTT"});
    EXPECT_EQ(model().rowAt(0).texts, (Texts{"EMP_SEQ", "1", "99", "2", "N", "N", "10", "5"}));
    select({"SEQ", "SCOTT", "EMP_SEQ"});
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_EQ(model().rowAt(0).texts[0], "EMP_SEQ");
    EXPECT_EQ(model().image(0), browser::kKindSeq);

    select({"OBJECT", "SCOTT"});
    EXPECT_EQ(list().selectionMode(), QAbstractItemView::ExtendedSelection);
    select({"OBJECT", "SCOTT", "EMP_VIEW"});
    EXPECT_EQ(list().selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(model().rowAt(0).texts, (Texts{"EMP_VIEW", "VIEW", "VALID"}));
}

TEST_F(ListViewTest, LockFolderListsLockedObjectsByOperatingSystemUser) {
    COciSession holder;
    ASSERT_EQ(holder.Logon("SYSTEM", "manager", service_.c_str()), 0) << holder.GetErrorText();
    admin("INSERT INTO SCOTT.DEPT (DEPTNO, DNAME) VALUES (1, 'X')");
    admin("COMMIT");
    // An update holds its row lock until the end of the transaction.
    ASSERT_EQ(holder.Execute("UPDATE SCOTT.DEPT SET DNAME = 'Y' WHERE DEPTNO = 1"), 0)
        << holder.GetErrorText();
    open();
    QTreeWidgetItem* folder = select({"LOCK"});
    ASSERT_NE(folder, nullptr);
    ASSERT_GT(folder->childCount(), 0);
    select({"LOCK", folder->child(0)->text(0).toUtf8().constData()});
    EXPECT_EQ(column(0), (Texts{"DEPT"}));
    EXPECT_EQ(column(1), (Texts{"SYSTEM"}));
    EXPECT_EQ(images(), (Ints{browser::kKindLock}));
    tree().setCurrentItem(tree().currentItem()->child(0));
    EXPECT_EQ(model().rowAt(0).texts, (Texts{"DEPT", "SYSTEM"}));
    EXPECT_TRUE(messages_.empty()) << messages_.lastText().toStdString();
    holder.Rollback();
}

// A default keeps the blank or line break that ended it in the DDL; the list drops that one
// character, and only such a character.
TEST_F(ListViewTest, DefaultsShowWithoutTheirClosingBlank) {
    admin("CREATE TABLE SCOTT.DEFAULTS ( A DATE DEFAULT SYSDATE, B NUMBER DEFAULT 0 NOT NULL, "
          "C VARCHAR2(9) DEFAULT 'x y'\n, D CHAR(2) )");
    open();
    select({"TABLE", "SCOTT", "DEFAULTS"});
    EXPECT_EQ(column(5), (Texts{"SYSDATE", "0", "'x y'", ""}));
}

TEST_F(ListViewTest, DetailListsOfEachKind) {
    store_->writeInt(ProfileKey::SqlCount, 1);
    store_->writeText(ProfileKey::SqlName, 1, QStringLiteral("by number"));
    store_->writeText(ProfileKey::SqlText, 1,
                      QStringLiteral("SELECT DEPTNO, DNAME FROM SCOTT.DEPT WHERE DEPTNO = &番号"));
    open();
    select({"TABLE", "SCOTT", "DEPT"});
    ASSERT_EQ(model().rowCount(), 5);
    EXPECT_EQ(model().rowAt(0).texts, (Texts{"  1", "DEPTNO", "NUMBER", "2", "0", "", "NOT NULL", ""}));
    EXPECT_EQ(model().rowAt(1).texts,
              (Texts{"  2", "DNAME", "VARCHAR2", "20", "     ", "", "NOT NULL", "Department name"}));
    EXPECT_EQ(model().rowAt(2).texts[5], "'TOKYO'");  // written right before its comma: shown whole
    EXPECT_EQ(model().rowAt(3).texts[3], "");        // NUMBER without precision
    EXPECT_EQ(model().rowAt(3).texts[4], "");
    EXPECT_EQ(images(), (Ints{1, 1, 1, 1, 1}));

    select({"VIEW", "SCOTT", "EMP_VIEW"});
    EXPECT_EQ(column(1), (Texts{"EMPNO", "ENAME"}));
    EXPECT_EQ(column(0), (Texts{"  1", "  2"}));
    EXPECT_EQ(column(2), (Texts{"NUMBER", "VARCHAR2"}));
    EXPECT_EQ(images(), (Ints{1, 1}));

    select({"INDEX", "SCOTT", "IX_DEPT"});
    // Rows come in the order of the table's columns.
    EXPECT_EQ(column(1), (Texts{"DNAME", "BUDGET"}));
    EXPECT_EQ(column(0), (Texts{"  2", "  1"}));
    EXPECT_EQ(model().rowAt(1).texts, (Texts{"  1", "BUDGET", "DEPT", "NUMBER", "0", "0", ""}));
    EXPECT_EQ(images(), (Ints{13, 13}));

    select({"CONSTRAINT", "SCOTT", "FK_DEPT"});
    ASSERT_EQ(model().rowCount(), 1);
    EXPECT_EQ(model().rowAt(0).texts, (Texts{"  1", "FK_DEPT", "EMP", "FOREIGN", "DEPTNO"}));
    EXPECT_EQ(images(), (Ints{13}));
    select({"CONSTRAINT", "SCOTT", "CK_SAL"});
    ASSERT_EQ(model().rowCount(), 1);
    EXPECT_EQ(model().rowAt(0).texts[0], "");  // a check constraint's column has no position

    select({"SQL", "by number"});
    EXPECT_EQ(column(1), (Texts{"DEPTNO", "DNAME"}));
    EXPECT_EQ(images(), (Ints{1, 1}));
    EXPECT_TRUE(messages_.empty()) << messages_.lastText().toStdString();

    // Only the table's column query reports a failure.
    admin("DROP TABLE SCOTT.EMP");
    select({"TABLE", "SCOTT", "EMP"});
    EXPECT_EQ(model().rowCount(), 0);
    select({"VIEW", "SCOTT", "EMP_VIEW"});
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ListViewTest, ColumnWidthsAreWrittenWhenTheLayoutChangesAndAtExit) {
    store_->writeColumnWidth("USER_TABLE_", 1, 55);
    admin("CREATE USER HR IDENTIFIED BY hr");
    admin("CREATE VIEW HR.V AS SELECT * FROM DUAL");
    open();
    select({"TABLE", "SCOTT"});
    QHeaderView* header = list().header();
    // A default width is scaled to the font; a stored one stays as the user set it.
    const int nameWidth = list().scaledDefaultWidth(200);
    EXPECT_GE(nameWidth, 200);
    EXPECT_EQ(header->sectionSize(0), nameWidth);
    EXPECT_EQ(header->sectionSize(1), 55);
    header->resizeSection(5, 333);
    EXPECT_EQ(store_->GetProfileInt(QStringLiteral("Size"), QStringLiteral("USER_TABLE_05"), -1), -1);

    select({"VIEW", "SCOTT"});
    EXPECT_EQ(store_->GetProfileInt(QStringLiteral("Size"), QStringLiteral("USER_TABLE_05"), -1), 333);
    EXPECT_EQ(store_->GetProfileInt(QStringLiteral("Size"), QStringLiteral("USER_TABLE_00"), -1), nameWidth);
    // Folder lists were shown on the way: their width is kept too.
    EXPECT_EQ(store_->GetProfileInt(QStringLiteral("Size"), QStringLiteral("FOLDER_TABLE_00"), -1), nameWidth);

    // A second owner of the same folder keeps the columns and their current widths.
    header->resizeSection(1, 444);
    tree().setCurrentItem(childByText(tree().currentItem()->parent(), QStringLiteral("HR")));
    EXPECT_EQ(column(0), (Texts{"V"}));
    EXPECT_EQ(header->sectionSize(1), 444);
    EXPECT_EQ(store_->GetProfileInt(QStringLiteral("Size"), QStringLiteral("USER_VIEW_01"), -1), -1);
    select({"TABLE", "SCOTT"});
    EXPECT_EQ(header->sectionSize(5), 333);
    // A width changed just before closing is kept.
    header->resizeSection(5, 111);
    frame_->close();
    frame_.reset();
    EXPECT_EQ(store_->GetProfileInt(QStringLiteral("Size"), QStringLiteral("USER_TABLE_05"), -1), 111);
    EXPECT_EQ(store_->GetProfileInt(QStringLiteral("Size"), QStringLiteral("USER_VIEW_01"), -1), 444);
}

TEST_F(ListViewTest, SortingNumbersBytesAndDirection) {
    admin("CREATE TABLE SCOTT.\"a_lower\" (X NUMBER)");
    admin("CREATE TABLE SCOTT.B_UPPER (X NUMBER)");
    for (int i = 0; i < 10; ++i) admin("INSERT INTO SCOTT.B_UPPER VALUES (" + std::to_string(i) + ")");
    for (int i = 0; i < 9; ++i) admin("INSERT INTO SCOTT.\"a_lower\" VALUES (" + std::to_string(i) + ")");
    admin("COMMIT");
    admin("ANALYZE TABLE SCOTT.B_UPPER COMPUTE STATISTICS");
    admin("ANALYZE TABLE SCOTT.\"a_lower\" COMPUTE STATISTICS");
    open();
    show();
    select({"TABLE", "SCOTT"});
    ASSERT_EQ(column(0), (Texts{"B_UPPER", "DEPT", "EMP", "a_lower"}));
    browser::CRukoView::sortState() = {};

    clickHeader(2);  // ROWS(*), numeric
    EXPECT_EQ(column(2), (Texts{"0", "0", "9", "10"}));
    clickHeader(0);
    EXPECT_EQ(column(0), (Texts{"B_UPPER", "DEPT", "EMP", "a_lower"}));
    clickHeader(0);
    EXPECT_EQ(column(0), (Texts{"a_lower", "EMP", "DEPT", "B_UPPER"}));
    // The item data travels with its row: a double-click still opens the owner's table it names.
    doubleClick(0);
    ASSERT_NE(tree().selectedNode(), nullptr);
    EXPECT_EQ(tree().selectedNode()->name, "a_lower");

    // The state survives refills: after a descending sort, the next click sorts ascending.
    select({"TABLE", "SCOTT"});
    clickHeader(0);
    EXPECT_EQ(column(0), (Texts{"B_UPPER", "DEPT", "EMP", "a_lower"}));
}

TEST_F(ListViewTest, MarksAndLevelMovesByImage) {
    store_->writeInt(ProfileKey::SqlCount, 1);
    store_->writeText(ProfileKey::SqlName, 1, QStringLiteral("q"));
    store_->writeText(ProfileKey::SqlText, 1, QStringLiteral("SELECT DEPTNO FROM SCOTT.DEPT"));
    open();
    show();
    select({"TABLE", "SCOTT", "DEPT"});
    doubleClick(1);
    EXPECT_EQ(images(), (Ints{1, 0, 1, 1, 1}));
    doubleClick(1);
    EXPECT_EQ(images(), (Ints{1, 1, 1, 1, 1}));
    EXPECT_TRUE(frame_->isCommandEnabled(ruko::ID_CSV_SAVE));
    for (int r = 0; r < 5; ++r) doubleClick(r);
    EXPECT_FALSE(frame_->isCommandEnabled(ruko::ID_CSV_SAVE));
    EXPECT_FALSE(frame_->isCommandEnabled(ruko::ID_CSV_LOAD));
    // Enter marks the selected column again; a column has no child to go down to.
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_EQ(images(), (Ints{0, 0, 0, 0, 1}));
    EXPECT_EQ(tree().selectedNode()->name, "DEPT");
    EXPECT_TRUE(frame_->isCommandEnabled(ruko::ID_CSV_LOAD));

    // A saved query's columns stay marked.
    select({"SQL", "q"});
    doubleClick(0);
    EXPECT_EQ(images(), (Ints{1}));

    // An index's columns take no mark, and Enter selects nothing.
    select({"INDEX", "SCOTT", "IX_DEPT"});
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_EQ(images(), (Ints{13, 13}));
    EXPECT_EQ(tree().selectedNode()->name, "IX_DEPT");

    // Down a level from a folder's owner list, by double-click and by Enter; Backspace goes up.
    select({"VIEW"});
    doubleClick(0);
    EXPECT_EQ(tree().selectedNode()->name, "SCOTT");
    EXPECT_TRUE(tree().currentItem()->isExpanded());
    EXPECT_EQ(column(0), (Texts{"EMP_VIEW"}));
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_Backspace);
    EXPECT_EQ(tree().selectedNode()->name, "VIEW");
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_EQ(tree().selectedNode()->name, "SCOTT");
    // Commands 32789 and 32790 through the routing while the list is active.
    EXPECT_TRUE(frame_->isCommandEnabled(ruko::ID_LEVEL_UP));
    frame_->runCommand(ruko::ID_LEVEL_UP);
    EXPECT_EQ(tree().selectedNode()->name, "VIEW");
    frame_->runCommand(ruko::ID_LEVEL_DOWN);
    EXPECT_EQ(tree().selectedNode()->name, "SCOTT");
    tree().setCurrentItem(tree().topLevelItem(0));
    EXPECT_FALSE(frame_->isCommandEnabled(ruko::ID_LEVEL_UP));
}

TEST_F(ListViewTest, DraggingAndPlusMinusMoveRowsWithTheirItemData) {
    open();
    show();
    select({"TABLE", "SCOTT", "DEPT"});
    ASSERT_EQ(model().rowCount(), 5);
    list().setFocus();
    drag(2, 0);
    EXPECT_EQ(itemData(), (Ints{0, 2, 1, 3, 4}));
    EXPECT_EQ(list().firstSelectedRow(), 1);
    drag(1, 4);
    EXPECT_EQ(itemData(), (Ints{0, 1, 3, 4, 2}));
    EXPECT_EQ(list().firstSelectedRow(), 4);
    EXPECT_EQ(column(1)[4], "LOC");
    list().setFocus();
    QTest::keyClicks(&list(), QStringLiteral("+"));  // on the last row: nothing
    EXPECT_EQ(itemData(), (Ints{0, 1, 3, 4, 2}));
    QTest::keyClicks(&list(), QStringLiteral("-"));
    EXPECT_EQ(itemData(), (Ints{0, 1, 3, 2, 4}));
    EXPECT_EQ(list().firstSelectedRow(), 3);
    QTest::keyClicks(&list(), QStringLiteral("---"));
    EXPECT_EQ(itemData(), (Ints{2, 0, 1, 3, 4}));
    QTest::keyClicks(&list(), QStringLiteral("-"));  // on the first row: nothing
    EXPECT_EQ(itemData(), (Ints{2, 0, 1, 3, 4}));
    QTest::keyClicks(&list(), QStringLiteral("+"));
    EXPECT_EQ(itemData(), (Ints{0, 2, 1, 3, 4}));
    // A click without a move changes nothing.
    drag(3, 3);
    EXPECT_EQ(list().firstSelectedRow(), 3);
    EXPECT_EQ(itemData(), (Ints{0, 2, 1, 3, 4}));

    // A refill restores the catalog order.
    QTest::keyClick(&list(), Qt::Key_F5);
    EXPECT_EQ(itemData(), (Ints{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace ruko::test

namespace ruko::test {
namespace {

// "CREATE文生成" on an owner's object list opens the CREATE dialog for the selected rows only,
// in list order; elsewhere it is disabled.
TEST_F(ListViewTest, CreateCommandWritesTheScriptOfTheSelectedObjects) {
    TempFolder folder("ruko-create");
    ASSERT_TRUE(folder.ok());
    RecordingFileDialogService files;
    ScopedFileDialogService useFiles(files);
    open();
    select({"TABLE", "SCOTT"});
    EXPECT_FALSE(list().isCommandEnabled(ID_CREATE_DDL));
    select({"OBJECT", "SCOTT"});
    ASSERT_TRUE(list().isCommandEnabled(ID_CREATE_DDL));
    ASSERT_EQ(column(0), (Texts{"DEPT", "EMP", "EMP_SEQ", "EMP_VIEW"}));
    list().selectionModel()->clearSelection();
    for (int row : {3, 0})
        list().selectionModel()->select(model().index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);

    const std::string path = folder.file("scott.sql");
    files.answerNext(QString::fromStdString(path));
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        sawDialog = controlId(dialog) == 174;
        findControlAs<QPushButton>(dialog, kIdOk)->click();
    });
    list().runCommand(ID_CREATE_DDL);
    EXPECT_TRUE(sawDialog);
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string drops = "--  作成に先行して削除する\r\n--\r\n"
                              "DROP TABLE \"SCOTT\".\"DEPT\";\r\nDROP VIEW \"SCOTT\".\"EMP_VIEW\";\r\n--\r\n";
    EXPECT_NE(text.find(drops), std::string::npos) << text;
    EXPECT_EQ(text.find("\"EMP_SEQ\""), std::string::npos) << text;
}

}  // namespace
}  // namespace ruko::test
