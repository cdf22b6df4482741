// The grid window: see the header.
#include "grid/ui/grid_dlg.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "base/sql_text.h"
#include "core/commands/command_ids.h"
#include "core/commands/command_rules.h"
#include "core/services/control_id.h"
#include "core/services/first_paint.h"
#include "core/services/message_service.h"
#include "core/services/wait_cursor.h"
#include "core/settings/settings_store.h"
#include "grid/clipboard_text.h"
#include "grid/grid_statements.h"
#include "grid/ui/condition_dlg.h"
#include "grid/ui/grid_list.h"
#include "grid/ui/input_dlg.h"
#include "savedsql/saved_query_store.h"

namespace grid {

using ruko::ProfileKey;

// Runs a grid window from creation to close: it picks a session, asks for conditions or runtime
// values, opens the data cursor and lets loader_ fill the model's store in slices. open and
// refresh both go through initialiseOnce, whose Outcome tells them whether rows are on their way,
// the user or an error stopped it, or the window must go. The window, the loader and the row
// editor have to work on the same session, so chooseSession switches all three together. timer_
// calls loadSlice between events until the cursor is used up.
CGridDlg::CGridDlg(GridTarget target, GridServices services)
    : QWidget(nullptr, Qt::Window),
      target_(std::move(target)),
      services_(services),
      withConditions_(target_.withConditions),
      session_(&services_.mainSession),
      loader_(services_.mainSession),
      rowEditor_(services_.mainSession) {
    ruko::setControlId(this, kDialogId);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/res/ruko.svg")));
    list_ = new CGridList(model_, *this, this);
    editor_ = new CGridEdit(*this, list_->viewport());
    connect(list_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (target_.edit) goToCell(index.row(), index.column());
    });
    list_->setEnterHandler([this] { enterSelected(); });
    // Scrolling moves the viewport's children with its contents, the editor with its cell;
    // a sort or a resized column moves the cell itself.
    connect(list_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeEditor(); });
    connect(&model_, &QAbstractItemModel::layoutChanged, this, [this] { placeEditor(); });
    status_ = new QLabel(this);
    status_->setContentsMargins(4, 2, 4, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list_, 1);
    layout->addWidget(status_);
    // 358 x 273 dialog units, centred on the screen.
    resize(640, 480);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Only one of the two dialogs is made, depending on whether the target has an owner. Each
    // holds references to members of this window, through which its result comes back, so those
    // members are declared before the dialog pointers and outlive them.
    if (target_.hasOwner) {
        condition_ =
            std::make_unique<CConditionDlg>(conditionText_, true, target_.columns, services_.mainSession,
                                            services_.settings, services_.messages, this);
    } else {
        input_ =
            std::make_unique<CInputDlg>(savedQueryText_, rowLimit_, target_.slot, true, services_.mainSession,
                                        services_.settings, services_.messages, this);
    }
    // An interval of 0 fires whenever the event loop has nothing else waiting. With INT32_MAX as
    // the row count, only the time budget or the end of the load ends a slice.
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { loadSlice(kSliceBudget, INT32_MAX); });
}

CGridDlg::~CGridDlg() {
    timer_.stop();
    // The cursor is closed before its session is rolled back and logged off. The main session is
    // only rolled back, as it belongs to the caller.
    loader_.stop();
    session_->Rollback();
    if (privateInUse_) privateSession_.Logoff();
}

CGridDlg* CGridDlg::open(GridTarget target, GridServices services) {
    auto* window = new CGridDlg(std::move(target), services);
    if (window->initialise()) return window;
    // A window that was never shown gets no close event to delete it, so it is deleted here.
    delete window;
    return nullptr;
}

bool CGridDlg::initialise() {
    const Outcome outcome = initialiseOnce();
    // At the first initialisation there are no earlier rows to return to, so a cancel ends the
    // window just as Close does.
    if (outcome == Outcome::Loaded) return true;
    loader_.stop();
    session_->Rollback();
    return false;
}

void CGridDlg::refresh() {
    // A pending change is written first, to the row it was typed into; a failed write stays.
    endEdit();
    if (!leaveRow()) return;
    switch (initialiseOnce()) {
        case Outcome::Loaded:
            return;
        // The rows already in the list stay. Only a load still under way is ended, which also
        // turns the status line from loading to a plain count.
        case Outcome::Cancelled:
            session_->Rollback();
            loader_.stop();
            timer_.stop();
            updateStatus();
            return;
        case Outcome::Close:
            session_->Rollback();
            close();
            return;
    }
}

bool CGridDlg::chooseSession() {
    // A private session, once logged on, serves all later refreshes. If the user agreed to the
    // main session instead, the next refresh tries the private logon again.
    if (privateInUse_ || !target_.edit) return true;
    COciSession* chosen = &services_.mainSession;
    {
        // The inner block takes the wait cursor down before the question below appears.
        ruko::WaitCursor wait;
        if (privateSession_.Logon(services_.login.user, services_.login.password, services_.login.service) ==
            0) {
            chosen = &privateSession_;
            privateInUse_ = true;
        }
    }
    if (!privateInUse_) {
        const QString question = QString::fromUtf8(privateSession_.GetErrorText()) +
                                 QString::fromUtf8(
                                     "\n共通のセッションで接続しますか？\nその場合、複数画面開いた時のトラン"
                                     "ザクション制御がうまく機能しません");
        if (!services_.messages.askYesNo(question, this)) return false;
    }
    // session_ starts as the main session, so this runs only right after a private logon
    // succeeded. The open cursor belongs to the old session and must be closed before the switch.
    if (chosen != session_) {
        loader_.stop();
        session_ = chosen;
        loader_.setSession(*session_);
        rowEditor_.setSession(*session_);
    }
    return true;
}

void CGridDlg::setDateFormat(const std::string& format) {
    // The result is ignored: a bad format shows in the dates, not as a failure here.
    session_->Execute("ALTER SESSION SET NLS_DATE_FORMAT = " + ruko::sqlLiteral(format));
}

CGridDlg::Outcome CGridDlg::initialiseOnce() {
    trimValues_ = services_.settings.readInt(ProfileKey::RTrim) != 0;
    if (!chooseSession()) return Outcome::Close;
    // Each initialisation starts from the settings' format; a dialog accepted afterwards sets its
    // own choice over it.
    setDateFormat(services_.settings.readText(ProfileKey::DateFormat).toStdString());
    const Outcome outcome = target_.hasOwner ? openTable() : openSavedQuery();
    if (outcome != Outcome::Loaded) return outcome;
    list_->applyColumnWidths();
    // The layout is worked out now because pageRows depends on the height of the list, which a
    // window not yet shown would not have.
    layout()->activate();
    // The first page at once, then the rest a slice per turn of the event loop once the first
    // page has been painted (a window not yet shown starts soon after in any case).
    loadSlice(std::chrono::hours(1), list_->pageRows());
    if (loader_.loading()) {
        if (isVisible()) {
            timer_.start();
        } else {
            // Both the first paint and the timer below may call this, so it starts the load only
            // when it is unfinished and not already running.
            const auto startLoading = [this] {
                if (loader_.loading() && !timer_.isActive()) timer_.start();
            };
            ruko::whenFirstPainted(list_->viewport(), startLoading);
            QTimer::singleShot(kUnshownStart, this, startLoading);
        }
    }
    return Outcome::Loaded;
}

CGridDlg::Outcome CGridDlg::openSavedQuery() {
    conditionText_.clear();
    if (input_->exec() != QDialog::Accepted) return Outcome::Cancelled;
    setDateFormat(input_->choices().dateFormat);
    setWindowTitle(QString::fromStdString(savedsql::SavedQueryStore(services_.settings).Name(target_.slot)));

    ruko::WaitCursor wait;
    timer_.stop();
    loader_.stop();
    COciCursor cursor;
    if (session_->OpenCursor(savedQueryText_, cursor) != 0) {
        wait.restore();
        services_.messages.error(QString::fromUtf8(session_->GetErrorText()), this);
        return Outcome::Cancelled;
    }
    // The columns come from the opened cursor itself. A saved query is shown without editing, so
    // it needs no probe and no re-select.
    std::vector<GridColumn> columns;
    for (int c = 0; c < session_->GetColumnCount(cursor); ++c)
        columns.push_back(gridColumnFor(QString::fromUtf8(session_->GetColumnName(cursor, c)),
                                        session_->GetTypeName(cursor, c)));
    dataQuery_ = savedQueryText_;
    reselect_.clear();
    // The model gets its new columns before the loader is handed its store, so that new rows never
    // meet the old columns.
    model_.reset(std::move(columns), false);
    editor_->hide();
    editColumn_ = 0;
    loader_.start(std::move(cursor), model_.store(), rowLimit_);
    newLinePending_ = false;
    return Outcome::Loaded;
}

CGridDlg::Outcome CGridDlg::openTable() {
    // Written anew each time, because the last OK left only the clause in this text.
    conditionText_ = countStatement(target_.owner, target_.object);
    rowLimit_ = -1;
    if (withConditions_) {
        if (condition_->exec() != QDialog::Accepted) return Outcome::Cancelled;
        const ConditionChoices& c = condition_->choices();
        rowLimit_ = rowLimitOf(c.limit, c.countText);
        // The dialog set the format on the main session; the rows may come from the private one,
        // which needs it too.
        setDateFormat(c.dateFormat);
    } else {
        // Without the dialog nothing has replaced the count query, and the statements built below
        // expect a clause or nothing.
        conditionText_.clear();
    }
    // A target opened without conditions skips the dialog just once; each refresh from then on
    // shows it.
    withConditions_ = true;

    ruko::WaitCursor wait;
    timer_.stop();
    loader_.stop();
    COciCursor probe;
    // The probe is opened only for its column names and types, from which the data query and the
    // re-select are built.
    if (session_->OpenCursor(probeQuery(target_.owner, target_.object, conditionText_), probe) != 0) {
        wait.restore();
        services_.messages.error(QString::fromUtf8(session_->GetErrorText()), this);
        return Outcome::Cancelled;
    }
    std::vector<ProbeColumn> probeColumns;
    std::vector<GridColumn> columns;
    for (int c = 0; c < session_->GetColumnCount(probe); ++c) {
        ProbeColumn column{session_->GetColumnName(probe, c), session_->GetTypeName(probe, c)};
        columns.push_back(gridColumnFor(QString::fromUtf8(column.name.c_str()), column.typeName));
        probeColumns.push_back(std::move(column));
    }
    session_->CloseCursor(probe);
    const GridStatements statements =
        buildGridStatements(target_.owner, target_.object, probeColumns, conditionText_, target_.edit);
    dataQuery_ = statements.dataQuery;
    reselect_ = statements.reselect;
    model_.reset(std::move(columns), target_.edit);
    editor_->hide();
    editColumn_ = 0;
    modified_ = false;
    inserted_ = 0;
    rowEditor_.setTarget(editTarget());
    newLinePending_ = false;
    setWindowTitle(QString::fromStdString(target_.object + "(" + target_.owner + ")"));

    COciCursor data;
    if (session_->OpenCursor(dataQuery_, data) != 0) {
        wait.restore();
        services_.messages.error(QString::fromUtf8(session_->GetErrorText()), this);
        updateStatus();
        // The model already has the new columns, so there is no going back to the old rows. The
        // window stays without rows, and without the "NEW" line, because newLinePending_ is set
        // only after a successful open.
        return Outcome::Loaded;
    }
    loader_.start(std::move(data), model_.store(), rowLimit_);
    newLinePending_ = target_.edit;
    return Outcome::Loaded;
}

void CGridDlg::loadSlice(std::chrono::steady_clock::duration budget, int maxRows) {
    loader_.step(budget, maxRows);
    // The list is told of new rows a few times a second: each telling lays out and repaints
    // it, which would otherwise cost as much as the fetching itself.
    const auto now = std::chrono::steady_clock::now();
    // With slices of 8 ms and an interval of 100 ms the list is told about every 13th slice. The
    // first rows are shown at once, and the last slice is always shown so that no row is left out.
    if (!loader_.loading() || model_.rowCount() == 0 || now - lastShown_ >= kShowInterval) {
        lastShown_ = now;
        model_.appendLoaded();
        updateStatus();
    }
    if (!loader_.loading()) {
        timer_.stop();
        // This comes after appendLoaded, so the "NEW" line ends up below the last row; clearing
        // the flag first lets it be added only once.
        if (newLinePending_) {
            newLinePending_ = false;
            model_.appendNewLine();
        }
    }
}

QString CGridDlg::statusText() const {
    const QString count = QString::number(loader_.fetched());
    return loader_.loading() ? QString::fromUtf8("読込中 %1 件").arg(count)
                             : QString::fromUtf8("%1 件").arg(count);
}

void CGridDlg::updateStatus() { status_->setText(statusText()); }

bool CGridDlg::isCommandEnabled(int id) const { return ruko::gridCommandEnabled(id, target_.edit); }

void CGridDlg::runCommand(int id) {
    if (!isCommandEnabled(id)) return;
    switch (id) {
        case ruko::ID_REFRESH:
            refresh();
            break;
        case ruko::ID_EDIT_SELECT_ALL:
            selectAllRows();
            break;
        case ruko::ID_EDIT_COPY:
            copySelected();
            break;
        case ruko::ID_EDIT_CUT:
            // The copy has to come first, while the rows are still there.
            copySelected();
            deleteSelected();
            break;
        case ruko::ID_EDIT_PASTE:
            paste();
            break;
        case ruko::ID_GRID_DELETE:
            deleteSelected();
            break;
        default:
            break;
    }
}

void CGridDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // close() runs closeEvent before it returns, and closeEvent reads this flag and clears it.
        discarding_ = true;
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CGridDlg::closeEvent(QCloseEvent* event) {
    bool stay = false;
    if (!discarding_ && target_.edit) {
        // The editor's text goes into its cell first, so that modified_ counts what was typed
        // last.
        endEdit();
        if (editColumn_ != 0 && modified_ &&
            services_.messages.askYesNo(QString::fromUtf8("変更がありますがコミットしますか？"), this))
            stay = !leaveRow();
    }
    discarding_ = false;
    // This runs on every path. After No or Esc it drops the pending change and the row lock; after
    // a successful leaveRow the change is already committed and is not affected.
    session_->Rollback();
    if (stay) {
        event->ignore();
        return;
    }
    // Loading is stopped only when the window really closes, so a refused close does not cut it
    // short.
    timer_.stop();
    loader_.stop();
    event->accept();
}

}  // namespace grid
