// The main window's saved-query file commands: export (32820) of the selected saved query and
// import (32819) of a file into a new one, which the tree then shows.
#include "app/main_frame.h"
#include "core/services/file_dialog_service.h"
#include "savedsql/sql_file_commands.h"

void CMainFrame::exportSavedQuery() {
    const browser::NodeInfo* node = tree_->selectedNode();
    if (node == nullptr) return;
    savedsql::exportSavedQuery({store_, messages_, ruko::FileDialogService::instance()}, node->slot, this);
}

void CMainFrame::importSavedQuery() {
    const int slot =
        savedsql::importSavedQuery({store_, messages_, ruko::FileDialogService::instance()}, this);
    if (slot != 0) tree_->addSavedQueryNode(slot);
}
