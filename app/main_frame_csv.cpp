// The main window's CSV commands: the export (32779) and load (32778) of the selected node,
// given what the tree and the list show; progress goes to the status bar.
#include <QStatusBar>

#include "app/main_frame.h"
#include "app/ruko_app.h"
#include "browser/ui/ruko_view.h"
#include "core/commands/command_ids.h"
#include "core/services/file_dialog_service.h"
#include "csv/ui/csv_commands.h"

void CMainFrame::csvCommand(int id) {
    const browser::NodeInfo* node = tree_->selectedNode();
    if (node == nullptr) return;
    csv::CsvTarget target{node->kind, node->owner, node->name, node->comment, node->slot, {}};
    const browser::ObjectListModel& model = list_->listModel();
    for (int r = 0; r < model.rowCount(); ++r) {
        const browser::ListRow& row = model.rowAt(r);
        target.items.push_back({row.texts, row.image == 1, row.itemData});
    }
    const csv::CsvServices services{app_.session, store_, messages_, ruko::FileDialogService::instance(),
                                    [this](const QString& text) {
                                        if (text.isEmpty())
                                            statusBar()->clearMessage();
                                        else
                                            statusBar()->showMessage(text);
                                    }};
    if (id == ruko::ID_CSV_SAVE)
        csv::exportCsv(target, services, this);
    else
        csv::loadCsv(target, services, this);
}
