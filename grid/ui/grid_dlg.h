// CGridDlg: the window "GRID" that shows the rows of one table or view, or the result of one
// saved query: modeless, top level, one per show or edit command.
//
// Initialisation (at creation and at every refresh, F5) chooses the session (in edit mode a
// private one of the window's own, or after a failed logon and the user's consent the main
// session), shows the condition dialog or the runtime input dialog when asked to, builds the
// data query (and in edit mode the per-row re-select with its row lock) from the columns of a
// probe, and starts loading. Loading is time-sliced: the first page is fetched at once and
// then each turn of the event loop fetches rows for a few milliseconds, so the window answers
// the user while rows stream in; the status line counts the rows loaded so far.
//
// Invariants:
//  - The loading cursor is open exactly while loading() is true; a refresh, the end of the
//    rows, the row limit and the window's end close it.
//  - In edit mode, once loading has ended, the last line is "NEW".
//  - Editing (edit mode) goes row by row: the edited row is named by its store row, so it stays
//    the same row through sorting, deleted lines and loading; a refresh, a delete and the
//    window's close end the edit first. Entering a row locks and re-reads it; leaving it
//    writes and commits it when it changed, or rolls back. A failed write keeps the row
//    entered with its typed values.
//  - The window's end rolls its session back and logs the private session off when it is in
//    use; the window is deleted when it closes (the tree's grid window list lets go of it).
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "core/commands/command_router.h"
#include "db/oci_session.h"
#include "grid/row_editor.h"
#include "grid/row_loader.h"
#include "grid/ui/grid_edit.h"
#include "grid/ui/grid_model.h"
#include "grid/ui/grid_services.h"

class QLabel;

namespace grid {

class CConditionDlg;
class CGridList;
class CInputDlg;

class CGridDlg final : public QWidget, public ruko::CommandRouter, private CGridEdit::Owner {
    Q_OBJECT

  public:
    static constexpr int kDialogId = 163;
    // How long one turn of the event loop may fetch rows.
    static constexpr std::chrono::milliseconds kSliceBudget{8};
    // When loading goes on in a window that has not been painted yet.
    static constexpr std::chrono::milliseconds kUnshownStart{50};
    // How often the list is shown the rows loaded since.
    static constexpr std::chrono::milliseconds kShowInterval{100};

    CGridDlg(GridTarget target, GridServices services);
    ~CGridDlg() override;

    // Makes a grid window and initialises it; null (the window gone) when the first
    // initialisation ends it before it is shown.
    static CGridDlg* open(GridTarget target, GridServices services);

    // The first initialisation; false when the window is to go without being shown (its
    // session question answered No, a dialog cancelled, a failed probe or saved query).
    bool initialise();
    // Initialises again, with the dialogs' remembered choices.
    void refresh();

    bool loading() const { return loader_.loading(); }
    std::int32_t fetchedRows() const { return loader_.fetched(); }
    int rowLimit() const { return rowLimit_; }
    const GridTarget& target() const { return target_; }
    const std::string& dataQuery() const { return dataQuery_; }
    const std::string& reselectStatement() const { return reselect_; }
    const std::string& conditionText() const { return conditionText_; }
    COciSession& session() const { return *session_; }
    bool privateSessionInUse() const { return privateInUse_; }
    GridModel& model() { return model_; }
    CGridList& list() { return *list_; }
    QString statusText() const;
    CConditionDlg* conditionDialog() const { return condition_.get(); }
    CInputDlg* inputDialog() const { return input_.get(); }
    const std::string& savedQueryText() const { return savedQueryText_; }

    // Editing. goToCell enters cell (row, column) of the list, leaving the edited row first;
    // false when nothing was entered (view mode, a failed write, a refused lock, a row that
    // cannot be entered, row -1 which only leaves).
    bool goToCell(int row, int column);
    enum class Move { None, Next, Previous };
    // Ends the edit of the editor (its text into the cell), then moves as Tab or Shift+Tab do.
    void endEdit(Move move = Move::None);
    CGridEdit& editor() { return *editor_; }
    // The line and the list column being edited; -1 and 0 when none is.
    int editRow() const;
    int editColumn() const { return editColumn_; }
    bool modified() const { return modified_; }

    bool isCommandEnabled(int id) const override;
    void runCommand(int id) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    enum class Outcome { Loaded, Cancelled, Close };

    Outcome initialiseOnce();
    bool chooseSession();
    Outcome openTable();
    Outcome openSavedQuery();
    void setDateFormat(const std::string& format);
    void loadSlice(std::chrono::steady_clock::duration budget, int maxRows);
    void updateStatus();

    bool editorKey(int key, Qt::KeyboardModifiers modifiers) override;
    void editorLostFocus() override;
    // Leaves the edited row: writes it when it changed, else rolls back. False when the write
    // failed (shown; the row stays entered).
    bool leaveRow();
    bool writeEditedRow();
    void showEditor(int row, int column);
    void placeEditor();
    void enterSelected();
    void copySelected();
    void deleteSelected();
    void paste();
    void selectAllRows();
    std::vector<int> selectedRows() const;
    EditTarget editTarget() const;

    GridTarget target_;
    GridServices services_;
    bool withConditions_;
    COciSession* session_;
    COciSession privateSession_;
    bool privateInUse_ = false;
    bool trimValues_ = true;
    std::string conditionText_;
    std::unique_ptr<CConditionDlg> condition_;
    std::unique_ptr<CInputDlg> input_;
    std::string savedQueryText_;
    std::string dataQuery_;
    std::string reselect_;
    int rowLimit_ = -1;
    GridModel model_;
    RowLoader loader_;
    // The "NEW" line is still to be appended when the load ends.
    bool newLinePending_ = false;
    std::chrono::steady_clock::time_point lastShown_;
    RowEditor rowEditor_;
    // The edited row (a store row) and list column; column 0: none.
    std::uint32_t editStoreRow_ = 0;
    int editColumn_ = 0;
    bool modified_ = false;
    bool endingEdit_ = false;
    // Rows inserted since the load: they are numbered on from the rows loaded.
    std::uint32_t inserted_ = 0;
    // Esc: the window goes without the commit question.
    bool discarding_ = false;
    CGridList* list_ = nullptr;
    CGridEdit* editor_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer timer_;
};

}  // namespace grid
