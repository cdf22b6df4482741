// The main window hook: see the header.
#include "app/main_window_hook.h"

#include "app/main_frame.h"

std::unique_ptr<QWidget> CreateMainWindow(CRukoApp& app, CRukoDoc& doc) {
    return std::make_unique<CMainFrame>(app, doc);
}
