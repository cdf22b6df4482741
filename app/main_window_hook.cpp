// The main window hook: see the header. The main frame is not part of the program yet, so
// the run ends after the login.
#include "app/main_window_hook.h"

std::unique_ptr<QWidget> CreateMainWindow(CRukoApp&, CRukoDoc&) { return nullptr; }
