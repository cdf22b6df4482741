// The main window: creation, panes, geometry, routing and the connection-wide commands.
#include "app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "app/about_dlg.h"
#include "app/login_dlg.h"
#include "app/ruko_app.h"
#include "app/ruko_doc.h"
#include "app/services/control_id.h"
#include "app/services/wait_cursor.h"
#include "app/settings/settings_store.h"
#include "browser/node_info.h"
#include "browser/ui/command_ids.h"
#include "browser/ui/image_strip.h"
#include "browser/ui/left_view.h"
#include "browser/ui/ruko_view.h"

using namespace browser;

namespace {

// Tree pane size when none is stored.
constexpr int kDefaultTreeWidth = 300;
constexpr int kDefaultPaneHeight = 100;
constexpr int kDefaultListWidth = 100;

// The toolbar's slots: a command and its button image, 0 for a separator.
struct ToolbarSlot {
    int id;
    const char* image;
};

constexpr ToolbarSlot kToolbar[] = {
    {ID_CONNECT, "tool_connect"},
    {0, nullptr},
    {ID_CSV_LOAD, "tool_csv_load"},
    {ID_CSV_SAVE, "tool_csv_save"},
    {0, nullptr},
    {ID_SHOW, "tool_show"},
    {0, nullptr},
    {ID_ITEM_TOP, "tool_top"},
    {ID_ITEM_UP, "tool_up"},
    {ID_ITEM_DOWN, "tool_down"},
    {ID_ITEM_BOTTOM, "tool_bottom"},
    {0, nullptr},
    {ID_SELECT_ALL, "tool_select_all"},
    {ID_SELECT_NONE, "tool_select_none"},
    {ID_SELECT_INVERT, "tool_invert"},
    {0, nullptr},
    {ID_REFRESH, "tool_refresh"},
    {ID_ANALYZE, "tool_analyze"},
};
static_assert(std::size(kToolbar) == 18);

int sizeKey(ruko::ProfileKey key) { return ruko::SettingsStore::current().readInt(key); }

}  // namespace

CMainFrame::CMainFrame(CRukoApp& app, CRukoDoc& doc, QWidget* parent)
    : QMainWindow(parent), app_(app), doc_(doc) {
    {
        ruko::WaitCursor wait;
        // A failed logon is silent: the tree then loads nothing, and the next statement logs on
        // again by itself.
        app_.LogonMainSession();
    }
    setWindowTitle(doc_.GetWindowTitle());
    placeWindow();
    createMenus();
    createToolbar();
    createStatusBar();
    createPanes();
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && (now == tree_ || now == list_)) {
            activePane_ = now;
            updateCommands();
        }
    });
    tree_->RebuildTree();
    updateCommands();
}

CMainFrame::~CMainFrame() {
    // The panes go with the splitter after this body, when the window's own members are
    // gone: nothing they or the application signal on the way may reach the window.
    disconnect(focusWatch_);
    disconnect(tree_, nullptr, this, nullptr);
    disconnect(&list_->listModel(), nullptr, this, nullptr);
    tree_ = nullptr;
    list_ = nullptr;
}

QAction* CMainFrame::makeAction(int id, const char* text) {
    QString caption = QString::fromUtf8(text);
    caption = caption.left(caption.indexOf(QLatin1Char('\t')) < 0 ? caption.size()
                                                                  : caption.indexOf(QLatin1Char('\t')));
    auto* action = new QAction(caption, this);
    ruko::setCommandId(action, id);
    if (const char* string = commandString(id)) {
        const QStringList parts = QString::fromUtf8(string).split(QLatin1Char('\n'));
        action->setStatusTip(parts.value(0));
        if (parts.size() > 1) action->setToolTip(parts.value(1));
    }
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    actions_[id] = action;
    return action;
}

void CMainFrame::createMenus() {
    QMenu* file = menuBar()->addMenu(QString::fromUtf8("ﾌｧｲﾙ(&F)"));
    file->addAction(makeAction(ID_CONNECT, "接続(&N)"));
    file->addAction(makeAction(ID_CSV_LOAD, "ＣＳＶロード(&L)..."));
    file->addAction(makeAction(ID_CSV_SAVE, "ＣＳＶ保存(&S)"));
    file->addSeparator();
    file->addAction(makeAction(ID_FILE_MRU_FILE1, "最近使ったﾌｧｲﾙ"));
    file->addSeparator();
    file->addAction(makeAction(ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"));

    QMenu* edit = menuBar()->addMenu(QString::fromUtf8("編集(&E)"));
    edit->addAction(makeAction(ID_EDIT_UNDO, "元に戻す(&U)\tCtrl+Z"));
    edit->addSeparator();
    edit->addAction(makeAction(ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"));
    edit->addAction(makeAction(ID_EDIT_COPY, "ｺﾋﾟｰ(&C)\tCtrl+C"));
    edit->addAction(makeAction(ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V"));

    QMenu* view = menuBar()->addMenu(QString::fromUtf8("表示(&V)"));
    QAction* toolbar = makeAction(ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰ(&T)");
    QAction* status = makeAction(ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)");
    toolbar->setCheckable(true);
    status->setCheckable(true);
    toolbar->setChecked(true);
    status->setChecked(true);
    view->addAction(toolbar);
    view->addAction(status);

    QMenu* help = menuBar()->addMenu(QString::fromUtf8("ﾍﾙﾌﾟ(&H)"));
    help->addAction(makeAction(ID_OPTIONS, "ｵﾌﾟｼｮﾝ設定"));
    help->addSeparator();
    help->addAction(makeAction(ID_APP_ABOUT, "Ruko のﾊﾞｰｼﾞｮﾝ情報(&A)..."));

    for (QMenu* menu : {file, edit, view, help})
        connect(menu, &QMenu::aboutToShow, this, [this] { updateCommands(); });

    // Accelerators 128, and the commands that only they reach.
    addAction(makeAction(ID_FILE_NEW, "新規作成"));
    addAction(makeAction(ID_FILE_OPEN, "開く"));
    addAction(makeAction(ID_FILE_SAVE, "上書き保存"));
    addAction(makeAction(ID_NEXT_PANE, "次のペイン"));
    addAction(makeAction(ID_PREV_PANE, "前のペイン"));
    actions_[ID_FILE_NEW]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    actions_[ID_FILE_OPEN]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    actions_[ID_FILE_SAVE]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actions_[ID_EDIT_UNDO]->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    actions_[ID_EDIT_CUT]->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    actions_[ID_EDIT_COPY]->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    actions_[ID_EDIT_PASTE]->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    actions_[ID_NEXT_PANE]->setShortcut(QKeySequence(Qt::Key_F6));
    actions_[ID_PREV_PANE]->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
}

void CMainFrame::createToolbar() {
    QToolBar* bar = addToolBar(QString::fromUtf8("ﾂｰﾙ ﾊﾞｰ"));
    bar->setObjectName(QStringLiteral("toolbar%1").arg(kToolbarId));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    for (const ToolbarSlot& slot : kToolbar) {
        if (slot.id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = actions_.count(slot.id) ? actions_[slot.id] : nullptr;
        if (action == nullptr) {
            const char* string = commandString(slot.id);
            const QString tip = QString::fromUtf8(string).section(QLatin1Char('\n'), 1, 1);
            action = makeAction(slot.id, tip.toUtf8().constData());
        }
        action->setIcon(toolbarIcon(slot.image));
        bar->addAction(action);
    }
    connect(actions_[ID_VIEW_TOOLBAR], &QAction::toggled, bar, &QToolBar::setVisible);
}

void CMainFrame::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->addWidget(new QLabel(QString::fromUtf8("ﾚﾃﾞｨ")), 1);
    // The platform does not tell the lock keys' state, so the indicators stay dimmed.
    for (const char* indicator : {"ｶﾅ", "CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(QString::fromUtf8(indicator));
        label->setEnabled(false);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(label);
    }
    connect(actions_[ID_VIEW_STATUS_BAR], &QAction::toggled, bar, &QStatusBar::setVisible);
}

void CMainFrame::createPanes() {
    BrowserConnection connection;
    connection.session = &app_.session;
    connection.dbaExtentsReadable = &app_.dbaExtentsReadable;
    connection.inlineViewsUnsupported = &app_.inlineViewsUnsupported;
    connection.serverVersion = &app_.serverVersion;

    splitter_ = new QSplitter(Qt::Horizontal, this);
    tree_ = new CLeftView(connection, splitter_);
    list_ = new CRukoView(connection, splitter_);
    tree_->setRouter(this);
    tree_->setListView(list_);
    list_->setRouter(this);
    list_->setTree(tree_);
    activePane_ = tree_;
    splitter_->addWidget(tree_);
    splitter_->addWidget(list_);
    splitter_->setChildrenCollapsible(false);
    setCentralWidget(splitter_);

    using ruko::ProfileKey;
    const int lw = sizeKey(ProfileKey::LPaneW), lh = sizeKey(ProfileKey::LPaneH);
    const int rw = sizeKey(ProfileKey::RPaneW), rh = sizeKey(ProfileKey::RPaneH);
    const int treeWidth = lw == -1 || lh == -1 ? kDefaultTreeWidth : lw;
    const int listWidth = rw == -1 || rh == -1 ? kDefaultListWidth : rw;
    tree_->resize(treeWidth, lw == -1 || lh == -1 ? kDefaultPaneHeight : lh);
    list_->resize(listWidth, rw == -1 || rh == -1 ? kDefaultPaneHeight : rh);
    initialTreeWidth_ = treeWidth;
    splitter_->setStretchFactor(1, 1);

    connect(tree_, &CLeftView::selectedNodeChanged, this, [this] { updateCommands(); });
    connect(&list_->listModel(), &QAbstractItemModel::dataChanged, this, [this] { updateCommands(); });
    connect(&list_->listModel(), &QAbstractItemModel::modelReset, this, [this] { updateCommands(); });
}

void CMainFrame::placeWindow() {
    using ruko::ProfileKey;
    const int w = sizeKey(ProfileKey::WindowW), h = sizeKey(ProfileKey::WindowH);
    if (w == -1 || h == -1) return;
    setGeometry(sizeKey(ProfileKey::WindowX), sizeKey(ProfileKey::WindowY), w, h);
}

void CMainFrame::writeGeometry() {
    if (geometryWritten_ || isMinimized()) return;
    geometryWritten_ = true;
    using ruko::ProfileKey;
    ruko::SettingsStore& store = ruko::SettingsStore::current();
    const QRect r = geometry();
    store.writeInt(ProfileKey::WindowX, r.x());
    store.writeInt(ProfileKey::WindowY, r.y());
    store.writeInt(ProfileKey::WindowW, r.width());
    store.writeInt(ProfileKey::WindowH, r.height());
    store.writeInt(ProfileKey::LPaneW, tree_->width());
    store.writeInt(ProfileKey::LPaneH, tree_->height());
    store.writeInt(ProfileKey::RPaneW, list_->width());
    store.writeInt(ProfileKey::RPaneH, list_->height());
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (panesPlaced_) return;
    panesPlaced_ = true;
    // The tree's width sets the first column; the list takes the rest.
    const int total = std::max(splitter_->width(), initialTreeWidth_ + 1);
    splitter_->setSizes({initialTreeWidth_, total - initialTreeWidth_});
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    tree_->gridWindows().destroyAll();
    writeGeometry();
    QMainWindow::closeEvent(event);
}

CommandTarget* CMainFrame::activeTarget() const {
    if (activePane_ == list_ && list_ != nullptr) return list_;
    return tree_;
}

bool CMainFrame::frameCommandEnabled(int id) const {
    const NodeInfo* node = tree_ != nullptr ? tree_->selectedNode() : nullptr;
    const bool marked = list_ != nullptr && list_->hasMarkedColumn();
    switch (id) {
        case ID_CONNECT:
        case ID_SQL_IMPORT:
        case ID_OPTIONS:
        case ID_APP_EXIT:
        case ID_APP_ABOUT:
        case ID_VIEW_TOOLBAR:
        case ID_VIEW_STATUS_BAR:
        case ID_NEXT_PANE:
        case ID_PREV_PANE:
            return true;
        case ID_CSV_LOAD:
            return node != nullptr && node->level == kLevelObject && node->kind == kKindTable && marked;
        case ID_CSV_SAVE:
            return node != nullptr && !(node->kind == kKindSql && node->invalid) && marked;
        case ID_REFRESH:
            return node != nullptr && node->level != kLevelRoot;
        case ID_SQL_EXPORT:
            return node != nullptr && node->level == kLevelObject && node->kind == kKindSql;
        default:
            return false;
    }
}

bool CMainFrame::isCommandEnabled(int id) const {
    CommandTarget* target = activeTarget();
    if (target != nullptr && target->handlesCommand(id)) return target->isCommandEnabled(id);
    return frameCommandEnabled(id);
}

void CMainFrame::runCommand(int id) {
    CommandTarget* target = activeTarget();
    if (target != nullptr && target->handlesCommand(id)) {
        target->runCommand(id);
        updateCommands();
        return;
    }
    if (!frameCommandEnabled(id)) return;
    switch (id) {
        case ID_CONNECT:
            connectCommand();
            break;
        case ID_REFRESH:
            tree_->Refresh();
            break;
        case ID_APP_EXIT:
            close();
            break;
        case ID_APP_ABOUT: {
            CAboutDlg about(this);
            about.exec();
            break;
        }
        case ID_NEXT_PANE:
        case ID_PREV_PANE:
            // Two panes: next and previous are the same move.
            if (activePane_ == tree_)
                list_->setFocus(Qt::TabFocusReason);
            else
                tree_->setFocus(Qt::TabFocusReason);
            break;
        // CSV load and save, the saved-query files and the options dialog come with their own
        // parts of the program; the toolbar and status-bar toggles act through their signals.
        default:
            break;
    }
    updateCommands();
}

void CMainFrame::updateCommands() {
    for (const auto& [id, action] : actions_) action->setEnabled(isCommandEnabled(id));
}

void CMainFrame::connectCommand() {
    CLoginDlg login(app_, ruko::SettingsStore::current(), this);
    if (login.exec() != QDialog::Accepted) return;
    reconnect();
}

void CMainFrame::reconnect() {
    ruko::WaitCursor wait;
    app_.session.Logoff();
    app_.LogonMainSession();
    doc_.SetTitle(QString());
    setWindowTitle(doc_.GetWindowTitle());
    tree_->RebuildTree();
}
