// The main window hook: see the header.
#include "app/main_window_hook.h"

#include "app/main_frame.h"
#include "core/services/message_service.h"
#include "core/settings/settings_store.h"

std::unique_ptr<QWidget> CreateMainWindow(CRukoApp& app, CRukoDoc& doc) {
    // The start-up has put its store and the message service in use; the window and its
    // panes are given them here. No grid window maker exists yet.
    return std::make_unique<CMainFrame>(app, doc, ruko::SettingsStore::current(),
                                        ruko::MessageService::instance());
}
