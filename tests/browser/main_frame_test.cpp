// The main window: its toolbar, menus and status bar, the stored geometry, and the enabling
// rules of the window's own commands.
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "core/commands/command_ids.h"
#include "core/services/control_id.h"
#include "tests/browser/browser_fixture.h"

namespace ruko::test {
namespace {

using Ints = std::vector<int>;

class MainFrameTest : public BrowserFixture {
  protected:
    int size(const char* key) {
        return store_->GetProfileInt(QStringLiteral("Size"), QString::fromLatin1(key), -1);
    }
    void setSize(const char* key, int value) {
        store_->WriteProfileInt(QStringLiteral("Size"), QString::fromLatin1(key), value);
    }
};

TEST_F(MainFrameTest, ToolbarMenusAndStatusBar) {
    open();
    EXPECT_TRUE(app_.session.IsConnected());
    QToolBar* bar = frame_->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    Ints ids;
    for (QAction* a : bar->actions()) ids.push_back(a->isSeparator() ? 0 : commandId(a));
    EXPECT_EQ(ids, (Ints{32777, 0, 32778, 32779, 0, 32799, 0, 32791, 32792, 32793, 32794, 0, 32796, 32797,
                         32798, 0, 32783, 32786}));
    QAction* load = findAction(frame_.get(), ruko::ID_CSV_LOAD);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->statusTip(), QString::fromUtf8("CSVファイルをロードします"));
    EXPECT_EQ(load->toolTip(), QString::fromUtf8("ロード"));
    EXPECT_EQ(load->text(), QString::fromUtf8("ＣＳＶロード(&L)..."));
    EXPECT_FALSE(load->icon().isNull());

    QStringList menus;
    for (QAction* a : frame_->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{QString::fromUtf8("ﾌｧｲﾙ(&F)"), QString::fromUtf8("編集(&E)"),
                                  QString::fromUtf8("表示(&V)"), QString::fromUtf8("ﾍﾙﾌﾟ(&H)")}));
    EXPECT_EQ(findAction(frame_.get(), ruko::ID_EDIT_COPY)->shortcuts().size(), 2);
    EXPECT_EQ(findAction(frame_.get(), ruko::ID_NEXT_PANE)->shortcut(), QKeySequence(Qt::Key_F6));

    QStringList panes;
    for (QLabel* label : frame_->statusBar()->findChildren<QLabel*>()) panes << label->text();
    EXPECT_EQ(panes, (QStringList{QString::fromUtf8("ﾚﾃﾞｨ"), QString::fromUtf8("ｶﾅ"), QStringLiteral("CAP"),
                                  QStringLiteral("NUM"), QStringLiteral("SCRL")}));
    EXPECT_EQ(frame_->splitter()->widget(0), frame_->leftView());
    EXPECT_EQ(frame_->splitter()->widget(1), frame_->rukoView());
}

TEST_F(MainFrameTest, FirstRunUsesDefaultsAndCloseStoresTheGeometry) {
    open();
    frame_->setGeometry(40, 50, 900, 500);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    EXPECT_EQ(frame_->splitter()->sizes().value(0), 300);
    frame_->splitter()->setSizes({250, 650});
    frame_->close();
    EXPECT_EQ(size("WindowX"), frame_->geometry().x());
    EXPECT_EQ(size("WindowW"), 900);
    EXPECT_EQ(size("WindowH"), 500);
    EXPECT_EQ(size("LPaneW"), frame_->leftView()->width());
    EXPECT_EQ(size("RPaneW"), frame_->rukoView()->width());
    EXPECT_GT(size("LPaneH"), 0);

    // The next window opens where the last one was.
    frame_.reset();
    open();
    frame_->show();
    EXPECT_EQ(frame_->geometry().size(), QSize(900, 500));
    EXPECT_EQ(frame_->splitter()->sizes().value(0), size("LPaneW"));
}

TEST_F(MainFrameTest, OneMissingKeyDiscardsThePlacement) {
    setSize("WindowX", 10);
    setSize("WindowY", 20);
    setSize("WindowW", 777);
    setSize("LPaneW", 180);
    open();
    frame_->show();
    EXPECT_NE(frame_->geometry().width(), 777);
    EXPECT_EQ(frame_->splitter()->sizes().value(0), 300) << "LPaneH is missing";
}

TEST_F(MainFrameTest, MinimisedCloseKeepsThePreviousGeometry) {
    setSize("WindowW", 640);
    setSize("WindowH", 480);
    open();
    frame_->show();
    frame_->showMinimized();
    frame_->close();
    EXPECT_EQ(size("WindowW"), 640);
    EXPECT_EQ(size("LPaneW"), -1);
}

TEST_F(MainFrameTest, EnablingRulesOfTheWindowsCommands) {
    store_->writeInt(ProfileKey::SqlCount, 1);
    store_->writeText(ProfileKey::SqlName, 1, QStringLiteral("q"));
    store_->writeText(ProfileKey::SqlText, 1, QStringLiteral("SELECT DNAME FROM SCOTT.DEPT"));
    open();
    // The state of the window's action where it has one (the menus and the toolbar), else the
    // rule the context menus read.
    const auto enabled = [&](int id) {
        QAction* action = findAction(frame_.get(), id);
        return action != nullptr ? action->isEnabled() : frame_->isCommandEnabled(id);
    };
    EXPECT_TRUE(enabled(ruko::ID_CONNECT));
    EXPECT_FALSE(enabled(ruko::ID_REFRESH));  // the root
    for (int never : {ruko::ID_FILE_NEW, ruko::ID_FILE_OPEN, ruko::ID_FILE_SAVE, ruko::ID_EDIT_UNDO,
                      ruko::ID_EDIT_CUT, ruko::ID_EDIT_PASTE})
        EXPECT_FALSE(enabled(never)) << never;

    select({"TABLE", "SCOTT", "DEPT"});
    EXPECT_TRUE(enabled(ruko::ID_REFRESH));
    EXPECT_TRUE(enabled(ruko::ID_CSV_LOAD));
    EXPECT_TRUE(enabled(ruko::ID_CSV_SAVE));
    EXPECT_FALSE(enabled(ruko::ID_SQL_EXPORT));

    select({"VIEW", "SCOTT", "EMP_VIEW"});
    EXPECT_FALSE(enabled(ruko::ID_CSV_LOAD));
    EXPECT_TRUE(enabled(ruko::ID_CSV_SAVE));

    select({"SQL", "q"});
    EXPECT_TRUE(enabled(ruko::ID_SQL_EXPORT));
    EXPECT_TRUE(enabled(ruko::ID_CSV_SAVE));
    select({"INDEX", "SCOTT", "IX_DEPT"});
    EXPECT_FALSE(enabled(ruko::ID_CSV_SAVE));  // image 13: no marked column
}

}  // namespace
}  // namespace ruko::test
