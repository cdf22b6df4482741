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
//  - The window's end rolls its session back and logs the private session off when it is in
//    use; the window is deleted when it closes (the tree's grid window list lets go of it).
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "core/commands/command_router.h"
#include "db/oci_session.h"
#include "grid/row_loader.h"
#include "grid/ui/grid_model.h"
#include "grid/ui/grid_services.h"

class QLabel;

namespace grid {

class CConditionDlg;
class CGridList;
class CInputDlg;

class CGridDlg final : public QWidget, public ruko::CommandRouter {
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
    CGridList* list_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer timer_;
};

}  // namespace grid
