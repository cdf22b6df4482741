// The main window's options command: the options dialog over the store and the main session.
#include "app/main_frame.h"
#include "app/ruko_app.h"
#include "core/services/file_dialog_service.h"
#include "options/ui/option_dlg.h"

void CMainFrame::optionsCommand() {
    COptionDlg dialog(store_, app_.session, messages_, ruko::FileDialogService::instance(), this);
    dialog.exec();
}
