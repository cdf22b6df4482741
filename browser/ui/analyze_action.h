// The ANALYZE command of the tree and the list: the question, the statements under a wait
// cursor with their progress in the window's status bar, the server's message of a failure or
// the completion message, and the tree node refreshed so that the list shows the new figures.
//
// An owner is analysed with every object below it; an owner whose objects the tree has not
// read yet has them read first, so that the run never reports success for nothing done. The
// window keeps repainting while the statements run, but takes no input until they end.
#pragma once

#include "browser/ui/browser_connection.h"
#include "browser/ui/pane_services.h"

class QTreeWidgetItem;
class QWidget;

namespace browser {

class CLeftView;

// ANALYZE of the node of `item` (an owner or an object of the table or index folders);
// `parent` owns the messages and its window's status bar shows the progress.
void analyzeNode(CLeftView& tree, QTreeWidgetItem* item, const BrowserConnection& connection,
                 const PaneServices& services, QWidget* parent);

}  // namespace browser
