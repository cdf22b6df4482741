// Saved queries in the main window: the definition dialogs opened from the tree (32817,
// 32818) and the file commands (32819, 32820), with the tree showing the result at once.
#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/commands/command_ids.h"
#include "core/services/control_id.h"
#include "core/services/recording_file_dialog_service.h"
#include "savedsql/saved_query_store.h"
#include "savedsql/ui/sql_edit_dlg.h"
#include "savedsql/ui/sql_gen_dlg.h"
#include "tests/browser/browser_fixture.h"

namespace ruko::test {
namespace {

using Texts = std::vector<std::string>;

// Runs the saved-query commands through the main window and checks that the tree, the settings
// store and the exported file agree right after each one. Tests put queries and the slot count
// into the store before open(), so that the tree is filled from them. A command that opens a modal
// dialog does not return until it closes, so the dialog's answer is scheduled beforehand.
Texts childTexts(QTreeWidgetItem* item) {
    Texts texts;
    for (int i = 0; i < item->childCount(); ++i) texts.push_back(item->child(i)->text(0).toStdString());
    return texts;
}

class SavedQueryTreeTest : public BrowserFixture {
  protected:
    // Writes the record straight to its slot and leaves SqlCount alone, so the caller sets the
    // count to cover the highest slot used.
    void saveQuery(int slot, const char* name, const char* sql) {
        savedsql::SavedQuery q;
        q.name = name;
        q.sql = sql;
        savedsql::SavedQueryStore(*store_).Write(slot, q);
    }
    // Runs `id` through the window while `answer` works the modal dialog it opens.
    template <class Dialog>
    void runWithDialog(int id, const std::function<void(Dialog&)>& answer) {
        bool seen = false;
        // Scheduled before the command because runCommand blocks; the timer fires in the dialog's
        // own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda, so seen stays false and the check after the
            // command fails as well.
            ASSERT_NE(dialog, nullptr);
            seen = true;
            answer(*dialog);
        });
        frame_->runCommand(id);
        EXPECT_TRUE(seen) << "command " << id << " opened no dialog";
    }
    static void click(QWidget* dialog, int id) {
        QTest::mouseClick(findControlAs<QAbstractButton>(dialog, id), Qt::LeftButton);
    }
};

TEST_F(SavedQueryTreeTest, TheDialogsChangeTheTreeAtOnce) {
    saveQuery(1, "first", "SELECT 1 FROM DUAL");
    saveQuery(3, "third", "SELECT 3 FROM DUAL");
    // Three slots with the second unused: the gap that the new query has to fill.
    store_->writeInt(ProfileKey::SqlCount, 3);
    open();
    QTreeWidgetItem* folder = select({"SQL"});
    ASSERT_EQ(childTexts(folder), (Texts{"first", "third"}));

    // The selected table supplies the generated query's columns and owner.
    select({"TABLE", "SCOTT", "DEPT"});
    ASSERT_TRUE(frame_->isCommandEnabled(ruko::ID_SQL_ADD));
    runWithDialog<savedsql::CSqlGenDlg>(ruko::ID_SQL_ADD, [](savedsql::CSqlGenDlg& d) {
        // The proposed name carries the slot number, here the free slot 2.
        EXPECT_EQ(findControlAs<QLineEdit>(&d, 1064)->text(), QStringLiteral("SQL2"));
        click(&d, ruko::kIdOk);
    });
    // The new query takes its slot's place among the others, tested like them.
    EXPECT_EQ(childTexts(folder), (Texts{"first", "SQL2", "third"}));
    const browser::NodeInfo* added = browser::CLeftView::nodeOf(folder->child(1));
    EXPECT_EQ(added->slot, 2);
    // For a query node, name holds the outcome of the test of its SQL; the title is the item's
    // text.
    EXPECT_EQ(added->name, "VALID");
    EXPECT_EQ(
        savedsql::SavedQueryStore(*store_).Read(2).sql,
        "SELECT \"DEPTNO\"\r\n\t, \"DNAME\"\r\n\t, \"LOC\"\r\n\t, \"BUDGET\"\r\n\t, \"OPENED\"\r\n  FROM "
        "\"SCOTT\".\"DEPT\"");

    // Cancel adds nothing.
    runWithDialog<savedsql::CSqlGenDlg>(ruko::ID_SQL_ADD,
                                        [](savedsql::CSqlGenDlg& d) { click(&d, ruko::kIdCancel); });
    // The count is checked too, as a cancelled dialog must not reserve a slot.
    EXPECT_EQ(folder->childCount(), 3);
    EXPECT_EQ(store_->readInt(ProfileKey::SqlCount), 3);

    // Modifying relabels the item and tests the new text.
    tree().setCurrentItem(folder->child(1));
    // The command works on the current item, so the new query is made current first.
    runWithDialog<savedsql::CSqlEditDlg>(ruko::ID_SQL_MODIFY, [](savedsql::CSqlEditDlg& d) {
        findControlAs<QLineEdit>(&d, 1064)->setText(QString::fromUtf8("部門"));
        findControlAs<QPlainTextEdit>(&d, 1065)->setPlainText(QStringLiteral("SELEC broken"));
        click(&d, ruko::kIdOk);
    });
    EXPECT_EQ(folder->child(1)->text(0), QString::fromUtf8("部門"));
    // Text that is not valid SQL is still saved; the node is marked INVALID, and the show command
    // is disabled for it.
    EXPECT_EQ(browser::CLeftView::nodeOf(folder->child(1))->name, "INVALID");
    EXPECT_EQ(savedsql::SavedQueryStore(*store_).Read(2).name, "部門");
    EXPECT_FALSE(frame_->isCommandEnabled(ruko::ID_SHOW));
}

TEST_F(SavedQueryTreeTest, ExportAndImportThroughTheWindow) {
    saveQuery(1, "dept", "SELECT DNAME FROM SCOTT.DEPT");
    store_->writeInt(ProfileKey::SqlCount, 1);
    RecordingFileDialogService files;
    // Declared after files, so it is destroyed first and the installed service never outlives its
    // object.
    ScopedFileDialogService installed(files);
    open();
    QTreeWidgetItem* folder = select({"SQL"});
    ASSERT_EQ(childTexts(folder), (Texts{"dept"}));
    // The folder is selected here, and export needs a single query.
    EXPECT_FALSE(frame_->isCommandEnabled(ruko::ID_SQL_EXPORT));
    select({"SQL", "dept"});
    ASSERT_TRUE(frame_->isCommandEnabled(ruko::ID_SQL_EXPORT));
    const QString path = dir_.filePath(QStringLiteral("dept.sql"));
    files.answerNext(path);
    frame_->runCommand(ruko::ID_SQL_EXPORT);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The name travels in a comment line, and a line with a slash ends the statement; lines end in
    // CR LF.
    EXPECT_EQ(written.readAll(), QByteArray("--Name : dept\r\nSELECT DNAME FROM SCOTT.DEPT\r\n/\r\n"));

    // Importing the file just written gives a second query of the same name in a new slot, as
    // names need not be unique.
    files.answerNext(path);
    frame_->runCommand(ruko::ID_SQL_IMPORT);
    EXPECT_EQ(childTexts(folder), (Texts{"dept", "dept"}));
    EXPECT_EQ(browser::CLeftView::nodeOf(folder->child(1))->slot, 2);
    EXPECT_EQ(browser::CLeftView::nodeOf(folder->child(1))->name, "VALID");
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace ruko::test
