// The main window hook: see the header.
#include "app/main_window_hook.h"

#include "app/grid_factory.h"
#include "app/main_frame.h"
#include "core/services/message_service.h"
#include "core/settings/settings_store.h"

std::unique_ptr<QWidget> CreateMainWindow(CRukoApp& app, CRukoDoc& doc) {
    // The start-up has put its store and the message service in use; the window, its panes
    // and its grid windows are given them here.
    ruko::SettingsStore& store = ruko::SettingsStore::current();
    ruko::MessageService& messages = ruko::MessageService::instance();
    return std::make_unique<CMainFrame>(app, doc, store, messages, MakeGridFactory(app, store, messages));
}
