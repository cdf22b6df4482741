// ruko_screenshot DIR: builds the sample database in a temporary folder, logs on as SYSTEM as
// the login dialog would, opens a few nodes of every kind in the main window and writes a PNG
// picture of the window for each into DIR; then opens grid windows (a table to view, one to
// edit, a saved query, the cell editor open) and pictures them with the condition and runtime input dialogs.
// Settings live in the temporary folder too.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/grid_factory.h"
#include "app/main_frame.h"
#include "app/ruko_app.h"
#include "app/ruko_doc.h"
#include "browser/ui/left_view.h"
#include "browser/ui/ruko_view.h"
#include "core/commands/command_ids.h"
#include "core/services/control_id.h"
#include "core/services/file_dialog_service.h"
#include "core/services/message_service.h"
#include "core/services/recording_message_service.h"
#include "core/settings/settings_store.h"
#include "csv/ui/load_dlg.h"
#include "db/oci_session.h"
#include "ddl/ui/create_dlg.h"
#include "grid/ui/condition_dlg.h"
#include "grid/ui/grid_dlg.h"
#include "localdb/sample/sample_database.h"
#include "savedsql/ui/sql_edit_dlg.h"
#include "savedsql/ui/sql_gen_dlg.h"
#include "options/ui/option_dlg.h"
#include "tests/app/logon_without_dialog.h"
#include "tests/browser/tree_path.h"

namespace {

struct Shot {
    const char* file;
    std::initializer_list<const char*> path;
};

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// Runs `act` on the next modal dialog once it is shown.
void whenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        settle();
        act(modal);
    });
    timer->start();
}

bool save(QWidget* widget, const QString& dir, const char* name) {
    const QString file = QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (widget->grab().save(file)) return true;
    std::fprintf(stderr, "%s: cannot write\n", qPrintable(file));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    QApplication qt(argc, argv);
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    QTemporaryDir work;
    const std::string dbPath = work.filePath(QStringLiteral("sample.db")).toStdString();
    localdb::OraError err;
    if (!localdb::buildSampleDatabase(dbPath, err)) {
        std::fprintf(stderr, "sample database: %s\n", err.message.c_str());
        return 1;
    }
    ruko::SettingsStore store(work.filePath(QStringLiteral("Ruko.ini")));
    // Two saved queries: one whose WHERE holds a runtime name, one that does not parse.
    store.writeInt(ruko::ProfileKey::SqlCount, 2);
    store.writeText(ruko::ProfileKey::SqlName, 1, QString::fromUtf8("部署別の従業員"));
    store.writeText(ruko::ProfileKey::SqlText, 1,
                    QStringLiteral("SELECT EMPNO, ENAME, SAL FROM SCOTT.EMP WHERE DEPTNO = &部署"));
    store.writeText(ruko::ProfileKey::SqlName, 2, QString::fromUtf8("壊れた問い合わせ"));
    store.writeText(ruko::ProfileKey::SqlText, 2, QStringLiteral("SELEC NOTHING"));

    CRukoApp app;
    const std::string service = "local:" + dbPath;
    if (!ruko::test::logOnWithoutDialog(store, app, QStringLiteral("SYSTEM"), QStringLiteral("manager"),
                                        QString::fromStdString(service))
             .ok) {
        std::fprintf(stderr, "logon failed\n");
        return 1;
    }
    // A second session holding row locks, so the LOCK folder has something to show.
    COciSession holder;
    if (holder.Logon("SCOTT", "tiger", service.c_str()) == 0)
        holder.Execute("UPDATE SCOTT.DEPT SET LOC = LOC WHERE DEPTNO = 10");
    CRukoDoc doc(store);
    doc.SetTitle(QString());
    // Questions (the edit confirmation) are answered Yes without a box.
    ruko::RecordingMessageService messages;
    CMainFrame frame(app, doc, store, messages, MakeGridFactory(app, store, messages));
    frame.resize(1200, 720);
    frame.show();
    settle();

    const Shot shots[] = {
        {"01_root", {}},
        {"02_table_folder", {"TABLE"}},
        {"03_scott_tables", {"TABLE", "SCOTT"}},
        {"04_emp_columns", {"TABLE", "SCOTT", "EMP"}},
        {"05_scott_views", {"VIEW", "SCOTT"}},
        {"06_view_columns", {"VIEW", "SCOTT", "EMP_DEPT"}},
        {"07_scott_indexes", {"INDEX", "SCOTT"}},
        {"08_index_columns", {"INDEX", "SCOTT", "IX_EMP_DEPT_JOB"}},
        {"09_scott_constraints", {"CONSTRAINT", "SCOTT"}},
        {"10_constraint_columns", {"CONSTRAINT", "SCOTT", "FK_DEPTNO"}},
        {"11_scott_objects", {"OBJECT", "SCOTT"}},
        {"12_scott_sequences", {"SEQ", "SCOTT"}},
        {"13_sequence", {"SEQ", "SCOTT", "ORDER_SEQ"}},
        {"14_locks", {"LOCK"}},
        {"14_locks_of_user", {"LOCK", "*"}},
        {"15_saved_queries", {"SQL"}},
        {"16_saved_query_columns", {"SQL", "部署別の従業員"}},
        {"17_hr_tables", {"TABLE", "HR"}},
    };
    int failures = 0;
    for (const Shot& shot : shots) {
        // Each picture shows the path to its node only, as a user who closed the others would.
        frame.leftView()->collapseAll();
        frame.leftView()->topLevelItem(0)->setExpanded(true);
        if (ruko::test::selectPath(*frame.leftView(), shot.path) == nullptr) {
            std::fprintf(stderr, "%s: node not found\n", shot.file);
            ++failures;
            continue;
        }
        settle();
        const QString file = QDir(outDir).filePath(QString::fromLatin1(shot.file) + QStringLiteral(".png"));
        if (!frame.grab().save(file)) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(file));
            ++failures;
        }
    }
    // The saved-query definition dialogs: on EMP's column list, and on the first saved query.
    ruko::test::selectPath(*frame.leftView(), {"TABLE", "SCOTT", "EMP"});
    std::vector<savedsql::ListColumn> columns;
    const auto& rows = frame.rukoView()->listModel();
    for (int r = 0; r < rows.rowCount(); ++r)
        columns.push_back({rows.rowAt(r).texts.at(0), rows.rowAt(r).texts.at(1), rows.rowAt(r).texts.at(2)});
    savedsql::CSqlGenDlg gen(store, "SCOTT", "EMP", columns, &frame);
    savedsql::CSqlEditDlg edit(store, 1, QString::fromUtf8("部署別の従業員"), &frame);
    for (auto [dialog, name] : {std::pair<QDialog*, const char*>{&gen, "18_sql_gen_dialog"},
                                std::pair<QDialog*, const char*>{&edit, "19_sql_edit_dialog"}}) {
        dialog->show();
        settle();
        if (!dialog->grab().save(QDir(outDir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))))
            ++failures;
        dialog->hide();
    }
    // The CREATE dialog as the object list's command opens it, waiting for OK.
    ddlui::CCreateDlg create(app.session, "SCOTT", {{"DEPT", "TABLE"}, {"EMP", "TABLE"}}, store,
                             ruko::FileDialogService::instance());
    create.show();
    settle();
    const QString createFile = QDir(outDir).filePath(QStringLiteral("20_create_dialog.png"));
    if (!create.grab().save(createFile)) {
        std::fprintf(stderr, "%s: cannot write\n", qPrintable(createFile));
        ++failures;
    }

    // The CSV dialogs on EMP's column list: the export's condition dialog with the CSV options
    // and the encoding, and the LOAD dialog with the marked columns as key choices.
    {
        std::vector<grid::ConditionColumn> all, marked;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const auto& texts = rows.rowAt(r).texts;
            all.push_back({texts.at(0), texts.at(1), texts.at(2)});
            if (rows.image(r) == 1) marked.push_back(all.back());
        }
        std::string statement = "SELECT COUNT( * ) FROM \"SCOTT\".\"EMP\"";
        grid::CConditionDlg exportDialog(statement, false, all, app.session, store, ruko::MessageService::instance(),
                                         &frame);
        csv::CLoadDlg loadDialog(marked, app.session, store, ruko::MessageService::instance(), &frame);
        for (auto [dialog, name] : {std::pair<QDialog*, const char*>{&exportDialog, "30_csv_export_dialog"},
                                    std::pair<QDialog*, const char*>{&loadDialog, "31_csv_load_dialog"}}) {
            whenModal([&, name = name](QWidget* shown) {
                if (!save(shown, outDir, name)) ++failures;
                ruko::findControlAs<QAbstractButton>(shown, ruko::kIdCancel)->click();
            });
            dialog->exec();
        }
    }

    // The grid windows: a table in view mode, the condition dialog, the runtime input dialog
    // of the saved query and its rows, and a table in edit mode.
    const auto openGrid = [&](std::initializer_list<const char*> path, int command) -> QWidget* {
        if (ruko::test::selectPath(*frame.leftView(), path) == nullptr) return nullptr;
        frame.leftView()->openGridFor(command);
        browser::GridWindowList& grids = frame.leftView()->gridWindows();
        QWidget* grid = grids.slotCount() > 0 ? grids.at(grids.slotCount() - 1) : nullptr;
        if (grid != nullptr) {
            grid->resize(760, 420);
            settle();
        }
        return grid;
    };
    const auto shoot = [&](QWidget* widget, const char* name) {
        if (widget == nullptr || !save(widget, outDir, name)) {
            std::fprintf(stderr, "%s: no window\n", name);
            ++failures;
        }
    };
    shoot(openGrid({"TABLE", "SCOTT", "EMP"}, ruko::ID_SHOW), "21_grid_view");
    whenModal([&](QWidget* dialog) {
        shoot(dialog, "22_condition_dialog");
        ruko::findControlAs<QAbstractButton>(dialog, ruko::kIdOk)->click();
    });
    openGrid({"TABLE", "SCOTT", "EMP"}, ruko::ID_SHOW_WHERE);
    whenModal([&](QWidget* dialog) {
        if (auto* value = ruko::findControlAs<QLineEdit>(dialog, 1015)) value->setText(QStringLiteral("20"));
        settle();
        shoot(dialog, "23_input_dialog");
        ruko::findControlAs<QAbstractButton>(dialog, ruko::kIdOk)->click();
    });
    shoot(openGrid({"SQL", "部署別の従業員"}, ruko::ID_SHOW), "24_grid_saved_query");
    shoot(openGrid({"TABLE", "SCOTT", "DEPT"}, ruko::ID_EDIT_DATA), "25_grid_edit");
    // The cell editor open over a cell of an edited row, with a value being typed.
    if (auto* edit = qobject_cast<grid::CGridDlg*>(openGrid({"TABLE", "SCOTT", "EMP"}, ruko::ID_EDIT_DATA))) {
        edit->activateWindow();
        if (edit->goToCell(1, 2)) edit->editor().setText(edit->editor().text() + QStringLiteral("_NEW"));
        settle();
        shoot(edit, "28_grid_cell_editor");
    }
    frame.leftView()->gridWindows().destroyAll();

    // The options dialog, as it opens ("Remember" ticked) and with it unticked.
    {
        COptionDlg options(store, app.session, ruko::MessageService::instance(),
                           ruko::FileDialogService::instance(), &frame);
        options.show();
        settle();
        for (const char* file : {"26_options", "27_options_not_remembered"}) {
            if (!options.grab().save(
                    QDir(outDir).filePath(QString::fromLatin1(file) + QStringLiteral(".png")))) {
                std::fprintf(stderr, "%s: cannot write\n", file);
                ++failures;
            }
            ruko::findControlAs<QCheckBox>(&options, 1068)->setChecked(false);
            settle();
        }
    }
    return failures == 0 ? 0 : 1;
}
