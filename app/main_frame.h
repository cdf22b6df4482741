// CMainFrame: the program's main window. Logs the main session on when it is made; holds the
// toolbar (18 slots), the menus and accelerators, the status bar with its five panes and the
// splitter with the tree pane (CLeftView) and the list pane (CRukoView); remembers its own and
// the panes' sizes in section "Size" between runs.
//
// The menus, toolbar and accelerators are built from the command table and its layouts
// (core/commands); the window makes the panes and gives them the store and the message service.
//
// Invariants:
//  - Every action carries its command ID. A command goes first to the active pane (the tree
//    or the list, whichever had the focus last) when that pane handles it, else to the
//    window; its enabled state comes from the same place, so a menu, the toolbar and a
//    context menu agree.
//  - Geometry is written once, when the window closes, and only when it is not minimised.
#pragma once

#include <QMainWindow>
#include <map>

#include "browser/ui/left_view.h"
#include "core/commands/command_router.h"

class CRukoApp;
class CRukoDoc;
class QAction;
class QLabel;
class QSplitter;

namespace ruko {
class MessageService;
class SettingsStore;
}  // namespace ruko

namespace browser {
class CRukoView;
}  // namespace browser

class CMainFrame final : public QMainWindow, public ruko::CommandRouter {
    Q_OBJECT

  public:
    static constexpr int kToolbarId = 128;
    static constexpr int kMenuId = 128;

    // The window and its panes read and write `store` and tell the user through `messages`;
    // `makeGrid` makes the grid windows that the panes open. All three outlive the window.
    CMainFrame(CRukoApp& app, CRukoDoc& doc, ruko::SettingsStore& store, ruko::MessageService& messages,
               browser::CLeftView::GridFactory makeGrid = {}, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The two panes; null while they do not exist.
    browser::CLeftView* leftView() const { return tree_; }
    browser::CRukoView* rukoView() const { return list_; }
    QSplitter* splitter() const { return splitter_; }

    bool isCommandEnabled(int id) const override;
    void runCommand(int id) override;
    // Recomputes the enabled state of every action.
    void updateCommands();

    // After a successful login in the connect dialog: logs the main session on again with the
    // new login record, renews the title and rebuilds the tree.
    void reconnect();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QAction* addCommand(int id, const QString& caption);
    void createMenus();
    void createToolbar();
    void createStatusBar();
    void createPanes(browser::CLeftView::GridFactory makeGrid);
    void placeWindow();
    void writeGeometry();
    void connectCommand();
    // The saved-query file commands (main_frame_saved_queries.cpp).
    void exportSavedQuery();
    void importSavedQuery();
    // Command 32822: the options dialog, modal (main_frame_options.cpp).
    void optionsCommand();
    // The CSV export (32779) and load (32778) of the selected node (main_frame_csv.cpp).
    void csvCommand(int id);
    ruko::CommandTarget* activeTarget() const;
    bool frameCommandEnabled(int id) const;

    CRukoApp& app_;
    CRukoDoc& doc_;
    ruko::SettingsStore& store_;
    ruko::MessageService& messages_;
    std::map<int, QAction*> actions_;
    QSplitter* splitter_ = nullptr;
    browser::CLeftView* tree_ = nullptr;
    browser::CRukoView* list_ = nullptr;
    QWidget* activePane_ = nullptr;
    QMetaObject::Connection focusWatch_;
    bool geometryWritten_ = false;
    // The tree pane's first width, set once the splitter has its real size.
    int initialTreeWidth_ = 0;
    bool panesPlaced_ = false;
};
