// CMainFrame: the program's main window. Logs the main session on when it is made; holds the
// toolbar (18 slots), the menus and accelerators, the status bar with its five panes and the
// splitter with the tree pane (CLeftView) and the list pane (CRukoView); remembers its own and
// the panes' sizes in section "Size" between runs.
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

#include "browser/ui/command_router.h"

class CRukoApp;
class CRukoDoc;
class QAction;
class QLabel;
class QSplitter;

namespace browser {
class CLeftView;
class CRukoView;
}  // namespace browser

class CMainFrame final : public QMainWindow, public browser::CommandRouter {
    Q_OBJECT

  public:
    static constexpr int kToolbarId = 128;
    static constexpr int kMenuId = 128;

    CMainFrame(CRukoApp& app, CRukoDoc& doc, QWidget* parent = nullptr);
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
    QAction* makeAction(int id, const char* text);
    void createMenus();
    void createToolbar();
    void createStatusBar();
    void createPanes();
    void placeWindow();
    void writeGeometry();
    void connectCommand();
    browser::CommandTarget* activeTarget() const;
    bool frameCommandEnabled(int id) const;

    CRukoApp& app_;
    CRukoDoc& doc_;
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
