// The start-up sequence: see the header.
#include "app/startup.h"

#include <QApplication>
#include <clocale>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/login_dlg.h"
#include "app/ruko_app.h"
#include "app/ruko_doc.h"
#include "core/services/first_paint.h"
#include "core/services/message_service.h"
#include "core/settings/settings_store.h"

namespace ruko {
namespace {

void tellDamagedSettings(const SettingsStore::DamageReport& report) {
    if (report.setAsidePath.isEmpty()) {
        MessageService::instance().warning(
            QString::fromUtf8("設定ファイル %1 を読み込めませんでした。\n"
                              "ファイルはそのまま残し、今回の設定は保存しません。")
                .arg(report.filePath));
        return;
    }
    MessageService::instance().warning(
        QString::fromUtf8("設定ファイル %1 を読み込めませんでした。\n"
                          "元のファイルは %2 として残し、既定の設定で続けます。")
            .arg(report.filePath, report.setAsidePath));
}

}  // namespace

std::unique_ptr<SettingsStore> OpenSettingsStore(const QString& filePath) {
    auto store = std::make_unique<SettingsStore>(filePath);
    if (std::optional<SettingsStore::DamageReport> damage = store->takeDamageReport())
        tellDamagedSettings(*damage);
    return store;
}

bool InstallQtTranslations() {
    // Owned by the application, which keeps it for the run.
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

int RunRuko(int argc, char** argv, const StartupHooks& hooks) {
    QApplication qt(argc, argv);
    // QApplication takes the desktop's locale for the C library too; the database engine and
    // the file formats read and write numbers with '.', whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    // The interface is Japanese whatever the desktop's language; without the translations
    // the standard buttons stay in English.
    InstallQtTranslations();
    QApplication::setOrganizationName(QStringLiteral("DERN"));
    QApplication::setApplicationName(QStringLiteral("Ruko"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/ruko.svg")));
    // Closing the login dialog must not end the run before the main window exists.
    QApplication::setQuitOnLastWindowClosed(false);

    // There is no socket layer to start on this platform.
    const std::unique_ptr<SettingsStore> opened = OpenSettingsStore(SettingsStore::defaultFilePath());
    SettingsStore& store = *opened;
    ScopedSettingsStore useStore(store);
    COciSession::SetOciLibraryLocator(
        [] { return SettingsStore::current().readText(ProfileKey::OciLibrary).toStdString(); });

    CRukoApp app;
    CRukoDoc doc(store);
    {
        CLoginDlg login(app, store);
        if (hooks.loginShown) whenFirstPainted(&login, [&login, &hooks] { hooks.loginShown(login); });
        if (login.exec() != QDialog::Accepted) return 0;
    }
    if (!hooks.createMainWindow) return 0;
    doc.SetTitle(QString());
    std::unique_ptr<QWidget> window = hooks.createMainWindow(app, doc);
    if (!window) return 0;
    window->show();
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
}

}  // namespace ruko
