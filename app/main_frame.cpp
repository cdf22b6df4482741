// The main window: creation, panes, geometry, routing and the connection-wide commands.
#include "app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "app/about_dlg.h"
#include "app/login_dlg.h"
#include "app/ruko_app.h"
#include "app/ruko_doc.h"
#include "browser/ui/left_view.h"
#include "browser/ui/ruko_view.h"
#include "core/commands/command_actions.h"
#include "core/commands/command_ids.h"
#include "core/commands/command_menus.h"
#include "core/commands/command_rules.h"
#include "core/commands/command_table.h"
#include "core/services/file_dialog_service.h"
#include "core/services/wait_cursor.h"
#include "core/settings/settings_store.h"

using namespace browser;
using enum ruko::CommandId;

namespace {

// Tree pane size when none is stored.
constexpr int kDefaultTreeWidth = 300;
constexpr int kDefaultPaneHeight = 100;
constexpr int kDefaultListWidth = 100;

int sizeKey(const ruko::SettingsStore& store, ruko::ProfileKey key) { return store.readInt(key); }

}  // namespace

CMainFrame::CMainFrame(CRukoApp& app, CRukoDoc& doc, ruko::SettingsStore& store,
                       ruko::MessageService& messages, CLeftView::GridFactory makeGrid, QWidget* parent)
    : QMainWindow(parent), app_(app), doc_(doc), store_(store), messages_(messages) {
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
    createPanes(std::move(makeGrid));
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

QAction* CMainFrame::addCommand(int id, const QString& caption) {
    QAction* action = ruko::createWindowAction(id, caption, this);
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    actions_[id] = action;
    return action;
}

void CMainFrame::createMenus() {
    for (const ruko::MenuLayout& layout : ruko::windowMenus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(layout.title));
        for (const int id : layout.commands) {
            if (id == ruko::kSeparator)
                menu->addSeparator();
            else
                menu->addAction(addCommand(id, ruko::windowCaption(*ruko::findCommand(id))));
        }
        connect(menu, &QMenu::aboutToShow, this, [this] { updateCommands(); });
    }
    // Accelerators 128, and the commands that only they reach.
    for (const int id : ruko::acceleratorCommands())
        addAction(addCommand(id, ruko::windowCaption(*ruko::findCommand(id))));
}

void CMainFrame::createToolbar() {
    QToolBar* bar = addToolBar(QString::fromUtf8("ﾂｰﾙ ﾊﾞｰ"));
    bar->setObjectName(QStringLiteral("toolbar%1").arg(kToolbarId));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    for (const int id : ruko::toolbarCommands()) {
        if (id == ruko::kSeparator) {
            bar->addSeparator();
            continue;
        }
        const auto made = actions_.find(id);
        // A button whose command no menu holds is captioned by its tooltip.
        QAction* action = made != actions_.end()
                              ? made->second
                              : addCommand(id, QString::fromUtf8(ruko::findCommand(id)->tip));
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

void CMainFrame::createPanes(CLeftView::GridFactory makeGrid) {
    BrowserConnection connection;
    connection.session = &app_.session;
    connection.dbaExtentsReadable = &app_.dbaExtentsReadable;
    connection.inlineViewsUnsupported = &app_.inlineViewsUnsupported;
    connection.serverVersion = &app_.serverVersion;

    splitter_ = new QSplitter(Qt::Horizontal, this);
    const PaneServices services{store_, messages_, ruko::FileDialogService::instance()};
    tree_ = new CLeftView(connection, services, std::move(makeGrid), splitter_);
    list_ = new CRukoView(connection, services, splitter_);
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
    const int lw = sizeKey(store_, ProfileKey::LPaneW), lh = sizeKey(store_, ProfileKey::LPaneH);
    const int rw = sizeKey(store_, ProfileKey::RPaneW), rh = sizeKey(store_, ProfileKey::RPaneH);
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
    const int w = sizeKey(store_, ProfileKey::WindowW), h = sizeKey(store_, ProfileKey::WindowH);
    if (w == -1 || h == -1) {
        // No remembered size: two thirds of the screen, where the framework places it.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize available = screen->availableGeometry().size();
            resize(available.width() * 2 / 3, available.height() * 2 / 3);
        }
        return;
    }
    setGeometry(sizeKey(store_, ProfileKey::WindowX), sizeKey(store_, ProfileKey::WindowY), w, h);
}

void CMainFrame::writeGeometry() {
    if (geometryWritten_ || isMinimized()) return;
    geometryWritten_ = true;
    using ruko::ProfileKey;
    const QRect r = geometry();
    store_.writeInt(ProfileKey::WindowX, r.x());
    store_.writeInt(ProfileKey::WindowY, r.y());
    store_.writeInt(ProfileKey::WindowW, r.width());
    store_.writeInt(ProfileKey::WindowH, r.height());
    store_.writeInt(ProfileKey::LPaneW, tree_->width());
    store_.writeInt(ProfileKey::LPaneH, tree_->height());
    store_.writeInt(ProfileKey::RPaneW, list_->width());
    store_.writeInt(ProfileKey::RPaneH, list_->height());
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
    list_->saveColumnWidths();
    QMainWindow::closeEvent(event);
}

ruko::CommandTarget* CMainFrame::activeTarget() const {
    if (activePane_ == list_ && list_ != nullptr) return list_;
    return tree_;
}

bool CMainFrame::frameCommandEnabled(int id) const {
    return ruko::windowCommandEnabled(id, tree_ != nullptr ? tree_->selection() : ruko::Selection{});
}

bool CMainFrame::isCommandEnabled(int id) const {
    ruko::CommandTarget* target = activeTarget();
    if (target != nullptr && target->handlesCommand(id)) return target->isCommandEnabled(id);
    return frameCommandEnabled(id);
}

void CMainFrame::runCommand(int id) {
    ruko::CommandTarget* target = activeTarget();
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
        case ID_SQL_EXPORT:
            exportSavedQuery();
            break;
        case ID_SQL_IMPORT:
            importSavedQuery();
            break;
        case ID_CSV_SAVE:
        case ID_CSV_LOAD:
            csvCommand(id);
            break;
        case ID_APP_ABOUT: {
            CAboutDlg about(this);
            about.exec();
            break;
        }
        case ID_OPTIONS:
            optionsCommand();
            break;
        case ID_NEXT_PANE:
        case ID_PREV_PANE:
            // Two panes: next and previous are the same move.
            if (activePane_ == tree_)
                list_->setFocus(Qt::TabFocusReason);
            else
                tree_->setFocus(Qt::TabFocusReason);
            break;
        // The toolbar and status-bar toggles act through their signals.
        default:
            break;
    }
    updateCommands();
}

void CMainFrame::updateCommands() {
    for (const auto& [id, action] : actions_) action->setEnabled(isCommandEnabled(id));
}

void CMainFrame::connectCommand() {
    CLoginDlg login(app_, store_, this);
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
