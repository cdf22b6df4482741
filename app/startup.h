// The program's start-up: the Qt application, the settings store, the login dialog before any
// main window, and then the main window and the message loop.
//
// Cancel in the first login ends the program without a message. The settings file found
// damaged at start is told to the user once, before the login.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class CRukoApp;
class CRukoDoc;
class QDialog;

namespace ruko {

class SettingsStore;

struct StartupHooks {
    // Creates the main window after the first successful login; nullptr (the window could
    // not be made) ends the program. Without it the program ends after the login.
    std::function<std::unique_ptr<QWidget>(CRukoApp& app, CRukoDoc& doc)> createMainWindow;
    // Told once the login dialog has been shown and painted (used by the start-up benchmark).
    std::function<void(QDialog& login)> loginShown;
};

// Opens the settings store in `filePath`; when the file there was damaged, tells the user
// where it has been kept (through the message service).
std::unique_ptr<SettingsStore> OpenSettingsStore(const QString& filePath);

// Installs Qt's own Japanese translations (Debian's qt6-translations-l10n), so that the
// standard buttons and dialogs speak the interface's language. False when they are missing.
bool InstallQtTranslations();

// Runs the program; returns its exit code.
int RunRuko(int argc, char** argv, const StartupHooks& hooks);

}  // namespace ruko
