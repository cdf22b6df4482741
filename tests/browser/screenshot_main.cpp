// ruko_screenshot DIR: builds the sample database in a temporary folder, logs on as SYSTEM as
// the login dialog would, opens a few nodes of every kind in the main window and writes a PNG
// picture of the window for each into DIR. Settings live in the temporary folder too.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "app/main_frame.h"
#include "app/ruko_app.h"
#include "app/ruko_doc.h"
#include "browser/ui/left_view.h"
#include "core/services/control_id.h"
#include "core/services/file_dialog_service.h"
#include "core/services/message_service.h"
#include "core/settings/settings_store.h"
#include "db/oci_session.h"
#include "localdb/sample/sample_database.h"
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
    CMainFrame frame(app, doc, store, ruko::MessageService::instance());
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
    // The options dialog, as it opens ("Remember" ticked) and with it unticked.
    {
        COptionDlg options(store, app.session, ruko::MessageService::instance(),
                           ruko::FileDialogService::instance(), &frame);
        options.show();
        settle();
        for (const char* file : {"18_options", "19_options_not_remembered"}) {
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
