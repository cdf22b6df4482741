// The window's CSV commands: see the header.
#include "csv/ui/csv_commands.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>

#include "base/sql_text.h"
#include "core/commands/selection.h"
#include "core/services/file_dialog_service.h"
#include "core/services/message_service.h"
#include "core/services/wait_cursor.h"
#include "core/settings/settings_store.h"
#include "csv/csv_export.h"
#include "csv/csv_load.h"
#include "csv/csv_messages.h"
#include "csv/ui/load_dlg.h"
#include "db/oci_session.h"
#include "grid/ui/condition_dlg.h"
#include "grid/ui/input_dlg.h"

namespace csv {

namespace {

using ruko::ProfileKey;

// Runs the export and load commands from the user's choices to the final message. Each command
// shows its options dialog, then a file dialog, and either one can end it before any file is
// touched. The choices are then turned into an ExportSpec or LoadOptions for the worker function,
// which reports through the progress callback under a wait cursor. Its outcome selects the
// messages. After a load with a single commit, this code also has to end the transaction that the
// worker left open.
constexpr const char* kFilter = "CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

// Items may carry fewer texts than the column asked for; such a column reads as empty.
std::string text(const ListItem& item, std::size_t column) {
    return column < item.texts.size() ? item.texts[column] : std::string();
}

QString utf8(const std::string& s) { return QString::fromStdString(s); }

ruko::FileDialogRequest fileRequest(const ruko::SettingsStore& settings, const std::string& suggested) {
    ruko::FileDialogRequest r;
    // The stored folder ends with its slash, so the file name can be appended directly.
    r.initialPath = settings.readText(ProfileKey::CsvPath) + utf8(suggested);
    r.filter = ruko::qtFilterFromPipeList(QString::fromLatin1(kFilter));
    r.defaultSuffix = QStringLiteral("CSV");
    return r;
}

void rememberFolder(ruko::SettingsStore& settings, const QString& path) {
    // Keeps everything up to and including the last slash: /data/a.csv becomes /data/. A path
    // without a slash gives an empty text.
    if (settings.readInt(ProfileKey::Remember) != 0)
        settings.writeText(ProfileKey::CsvPath, path.left(path.lastIndexOf(u'/') + 1));
}

// Tells the rows done and lets the window repaint; user input waits until the end.
std::function<void(int)> progressOf(const CsvServices& s, const char* what) {
    // Captures the services by reference and the text as a pointer, so both must outlive the
    // callback. Here it is used only during the worker's call.
    return [&s, what](int rows) {
        if (s.status) s.status(QString::fromUtf8(what).arg(rows));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

std::vector<grid::ConditionColumn> conditionColumns(const std::vector<ListItem>& items, bool markedOnly) {
    std::vector<grid::ConditionColumn> columns;
    for (const ListItem& i : items)
        if (!markedOnly || i.marked) columns.push_back({text(i, 0), text(i, 1), text(i, 2)});
    return columns;
}

}  // namespace

void exportCsv(const CsvTarget& t, const CsvServices& s, QWidget* parent) {
    ExportSpec spec;
    spec.rtrim = s.settings.readInt(ProfileKey::RTrim) != 0;
    std::string suggested;
    std::string tail;
    std::string inputSql;
    if (t.kind == ruko::kKindSql) {
        // Both variables are handed to the dialog and read after it is accepted, as the export's
        // query and row limit.
        int rowLimit = -1;
        grid::CInputDlg input(inputSql, rowLimit, t.slot, false, s.session, s.settings, s.messages);
        if (input.exec() != QDialog::Accepted) return;
        const grid::InputChoices& c = input.choices();
        spec.format = {c.header, c.separate, c.enclosed, static_cast<Encoding>(c.encoding)};
        spec.rowLimit = rowLimit;
        suggested = t.comment + ".CSV";
    } else {
        // The dialog receives this count statement; what the variable holds after acceptance is
        // passed to exportQuery as the tail.
        std::string statement =
            "SELECT COUNT( * ) FROM " + ruko::sqlIdentifier(t.owner) + "." + ruko::sqlIdentifier(t.name);
        grid::CConditionDlg condition(statement, false, conditionColumns(t.items, false), s.session,
                                      s.settings, s.messages);
        if (condition.exec() != QDialog::Accepted) return;
        const grid::ConditionChoices& c = condition.choices();
        tail = statement;
        spec.format = {c.header, c.separate, c.enclosed, static_cast<Encoding>(c.encoding)};
        spec.preferComments = c.comment;
        spec.rowLimit = grid::rowLimitOf(c.limit, c.countText);
        suggested = (spec.preferComments && !t.comment.empty() ? t.comment : t.name) + ".CSV";
    }

    const QString path = s.files.saveFile(parent, fileRequest(s.settings, suggested));
    if (path.isEmpty()) return;
    rememberFolder(s.settings, path);

    ruko::WaitCursor wait;
    if (t.kind == ruko::kKindSql) {
        // Every column, in select-list order whatever the list's order or marks.
        std::vector<const ListItem*> ordered;
        for (const ListItem& i : t.items) ordered.push_back(&i);
        // Sorts pointers, so the caller's list keeps its order; items with equal itemData stay in
        // list order.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const ListItem* a, const ListItem* b) { return a->itemData < b->itemData; });
        for (const ListItem* i : ordered) spec.columns.push_back({text(*i, 1), text(*i, 2), ""});
        spec.query = inputSql;
    } else {
        // Unlike the SQL case, only marked columns are exported, and the third text is filled for
        // tables alone.
        for (const ListItem& i : t.items)
            if (i.marked)
                spec.columns.push_back(
                    {text(i, 1), text(i, 2), t.kind == ruko::kKindTable ? text(i, 7) : ""});
        spec.query = exportQuery(spec.columns, t.owner, t.name, tail);
    }
    const ExportResult r =
        writeCsvFile(s.session, spec, path.toStdString(), progressOf(s, "ＣＳＶ出力中… %1 件"));
    // The status text is cleared and the cursor restored before any message box opens.
    if (s.status) s.status(QString());
    wait.restore();
    switch (r.outcome) {
        case ExportResult::Outcome::FileNotOpened:
            s.messages.error(QString::fromUtf8("ファイルを作成できません: ") + path, parent);
            return;
        case ExportResult::Outcome::QueryFailed:
        case ExportResult::Outcome::FetchFailed:
            s.messages.error(utf8(r.error), parent);
            break;
        case ExportResult::Outcome::NotConvertible:
            // Names the row after those counted: 42 when r.rows is 41.
            s.messages.error(utf8(notWritableText(r.rows + 1, spec.format.encoding)), parent);
            break;
        case ExportResult::Outcome::WriteFailed:
            s.messages.error(utf8(writeFailedText()), parent);
            break;
        case ExportResult::Outcome::Done:
            break;
    }
    s.messages.information(utf8(exportDoneText(r.rows, r.unreadable)), parent);
}

void loadCsv(const CsvTarget& t, const CsvServices& s, QWidget* parent) {
    const bool rtrim = s.settings.readInt(ProfileKey::RTrim) != 0;
    const bool comment = s.settings.readInt(ProfileKey::Comment) != 0;
    const std::string suggested = (comment && !t.comment.empty() ? t.comment : t.name) + ".CSV";

    // Only marked columns are offered as keys.
    CLoadDlg dialog(conditionColumns(t.items, true), s.session, s.settings, s.messages);
    if (dialog.exec() != QDialog::Accepted) return;
    LoadOptions options = dialog.options();
    // The trimming comes from the settings and replaces whatever the dialog's options hold.
    options.rtrim = rtrim;

    const QString path = s.files.openFile(parent, fileRequest(s.settings, suggested));
    if (path.isEmpty()) return;
    rememberFolder(s.settings, path);

    std::vector<TableColumn> list;
    // The whole list is passed, not just the marked items, because headings from the file may name
    // unmarked columns and still need their types.
    for (const ListItem& i : t.items) list.push_back({text(i, 1), text(i, 2), i.marked});
    ruko::WaitCursor wait;
    const LoadResult r = loadCsvFile(s.session, t.owner, t.name, list, options, path.toStdString(),
                                     progressOf(s, "ＣＳＶロード中… %1 件"));
    if (s.status) s.status(QString());
    wait.restore();
    switch (r.outcome) {
        case LoadResult::Outcome::Done:
            // With commit 1 the load has already committed everything. Otherwise the rows are
            // still pending, and each answer must end the transaction: yes commits, with a
            // rollback if that fails, and no rolls back.
            if (options.commit == 1) {
                s.messages.information(utf8(loadDoneText(r.rows)), parent);
            } else if (s.messages.askYesNo(utf8(loadCommitQuestionText(r.rows)), parent)) {
                if (s.session.Commit() != 0) {
                    s.messages.error(utf8(s.session.GetErrorText()), parent);
                    s.session.Rollback();
                }
            } else {
                s.session.Rollback();
            }
            return;
        // The file is opened before any statement runs, so there is nothing to undo and no closing
        // message.
        case LoadResult::Outcome::FileNotOpened:
            s.messages.error(QString::fromUtf8("ファイルを開けません: ") + path, parent);
            return;
        case LoadResult::Outcome::StatementFailed:
        case LoadResult::Outcome::CommitFailed:
            s.messages.error(utf8(r.error), parent);
            // Filled only when an UPDATE failed; the second box then shows that statement with its
            // values.
            if (!r.statement.empty()) s.messages.error(utf8(r.statement), parent);
            break;
        case LoadResult::Outcome::NotReadable:
            s.messages.error(utf8(notReadableText(r.line, r.encoding)), parent);
            break;
    }
    // With a single commit at the end the failed load was rolled back completely, so that message
    // gives no row count.
    s.messages.information(utf8(options.commit == 1 ? loadFailedAfterText(r.rows) : loadFailedText()),
                           parent);
}

}  // namespace csv
