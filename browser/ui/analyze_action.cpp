// The ANALYZE command: see the header.
#include "browser/ui/analyze_action.h"

#include <QApplication>
#include <QStatusTipEvent>

#include "browser/analyze.h"
#include "browser/ui/left_view.h"
#include "core/services/message_service.h"
#include "core/services/wait_cursor.h"
#include "db/oci_session.h"

namespace browser {

namespace {

// The window's status bar shows a status tip sent to the window (QMainWindow's own handling).
void showProgress(QWidget* parent, const QString& text) {
    QStatusTipEvent tip(text);
    QApplication::sendEvent(parent->window(), &tip);
}

}  // namespace

void analyzeNode(CLeftView& tree, QTreeWidgetItem* item, const BrowserConnection& connection,
                 const PaneServices& services, QWidget* parent) {
    NodeInfo* node = CLeftView::nodeOf(item);
    COciSession* session = connection.session;
    if (node == nullptr || session == nullptr) return;
    if (!services.messages.askYesNo(QString::fromUtf8("データ量によっては時間が掛かりますが、実行しますか？"),
                                    parent))
        return;

    std::vector<NodeInfo> children;
    if (node->level == kLevelOwner) {
        tree.loadChildren(item);
        for (int i = 0; i < item->childCount(); ++i) children.push_back(*CLeftView::nodeOf(item->child(i)));
    }
    const std::vector<AnalyzeTarget> targets = analyzeTargets(*node, children);

    ruko::WaitCursor wait;
    const AnalyzeOutcome outcome =
        runAnalyze(*session, targets, [&](std::size_t n, std::size_t count, const AnalyzeTarget& target) {
            showProgress(parent,
                         QString::fromUtf8("解析中 %1 / %2: %3.%4")
                             .arg(n + 1)
                             .arg(count)
                             .arg(QString::fromStdString(target.owner), QString::fromStdString(target.name)));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    showProgress(parent, QString());
    wait.restore();
    if (outcome.done > 0) tree.Refresh();
    if (!outcome.ok) {
        services.messages.error(QString::fromUtf8(outcome.errorText), parent);
        return;
    }
    services.messages.information(
        QString::fromUtf8("解析が終了しました。統計情報を確認するにはリフレッシュしてください"), parent);
}

}  // namespace browser
