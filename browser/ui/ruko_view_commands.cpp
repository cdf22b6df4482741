// The list pane's commands: their enabling and their actions on the list's rows (moving a row
// to the top or the bottom, marking in bulk, the clipboard copies, ANALYZE, and showing or
// editing what a row stands for in a grid window).
#include <QClipboard>
#include <QGuiApplication>

#include "browser/list_commands.h"
#include "browser/node_info.h"
#include "browser/ui/analyze_action.h"
#include "browser/ui/left_view.h"
#include "browser/ui/ruko_view.h"
#include "core/commands/command_ids.h"
#include "core/commands/command_rules.h"

namespace browser {

using enum ruko::CommandId;

ruko::Selection CRukoView::selection() const {
    ruko::Selection s = tree_ != nullptr ? tree_->selection() : ruko::Selection{};
    s.listRowCount = model_.rowCount();
    s.listRow = firstSelectedRow();
    s.listImage = s.listRow >= 0 ? model_.image(s.listRow) : -1;
    if (tree_ != nullptr && s.hasNode) {
        const int itemData = s.listRow >= 0 ? model_.rowAt(s.listRow).itemData : 0;
        const NodeInfo* target = CLeftView::nodeOf(tree_->childLookup(itemData));
        s.listTargetInvalid = (target != nullptr ? target->invalid : tree_->selectedNode()->invalid) != 0;
    }
    return s;
}

bool CRukoView::handlesCommand(int id) const { return ruko::listHandlesCommand(id); }

bool CRukoView::isCommandEnabled(int id) const { return ruko::listCommandEnabled(id, selection()); }

void CRukoView::runCommand(int id) {
    if (tree_ == nullptr || !isCommandEnabled(id)) return;
    const NodeInfo* node = tree_->selectedNode();
    switch (id) {
        case ID_LEVEL_UP:
            tree_->selectParent();
            break;
        case ID_LEVEL_DOWN:
            levelDown();
            break;
        case ID_ITEM_TOP:
            moveToEnd(true);
            break;
        case ID_ITEM_BOTTOM:
            moveToEnd(false);
            break;
        case ID_ITEM_UP:
            moveSelected(-1);
            break;
        case ID_ITEM_DOWN:
            moveSelected(1);
            break;
        case ID_SELECT_ALL:
            selectAll();
            break;
        case ID_SELECT_NONE:
        case ID_SELECT_INVERT: {
            std::vector<int> images;
            for (int row = 0; row < model_.rowCount(); ++row) images.push_back(model_.image(row));
            setAllImages(id == ID_SELECT_NONE ? unmarkAll(images) : invertMarks(images));
            break;
        }
        case ID_EDIT_COPY:
            if (node != nullptr) copyCell(copyNameColumn(node->level, node->kind));
            break;
        case ID_COPY_COMMENT:
            copyCell(ruko::listCommentColumn(node->level, node->kind));
            break;
        case ID_ANALYZE:
            analyzeRow();
            break;
        case ID_SHOW:
        case ID_SHOW_WHERE:
        case ID_EDIT_DATA:
        case ID_EDIT_DATA_WHERE:
            openGridFor(id);
            break;
        case ID_CREATE_DDL:
            openCreateDialog();
            break;
        default:
            break;
    }
}

void CRukoView::moveToEnd(bool top) {
    const int row = firstSelectedRow();
    if (row < 0) return;
    dragFlag_ = false;
    const int to = top ? 0 : model_.rowCount() - 1;
    model_.moveItem(row, to);
    selectRow(to);
}

void CRukoView::selectAll() {
    std::vector<int> images;
    for (int row = 0; row < model_.rowCount(); ++row) images.push_back(model_.image(row));
    switch (selectAllEffect(images)) {
        case SelectAllEffect::MarkEvery:
            setAllImages(std::vector<int>(images.size(), kImageMarked));
            break;
        case SelectAllEffect::SelectEvery:
            QTreeView::selectAll();
            break;
        case SelectAllEffect::Nothing:
            break;
    }
}

void CRukoView::setAllImages(const std::vector<int>& images) {
    for (int row = 0; row < static_cast<int>(images.size()); ++row) {
        if (model_.image(row) != images[static_cast<std::size_t>(row)])
            model_.setImage(row, images[static_cast<std::size_t>(row)]);
    }
}

void CRukoView::copyCell(int column) {
    if (column < 0) return;
    const int row = firstSelectedRow();
    std::string text;
    if (row >= 0) {
        const std::vector<std::string>& texts = model_.rowAt(row).texts;
        if (static_cast<std::size_t>(column) < texts.size()) text = texts[static_cast<std::size_t>(column)];
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
}

void CRukoView::analyzeRow() {
    const int row = firstSelectedRow();
    if (row < 0) return;
    QTreeWidgetItem* child = tree_->childLookup(model_.rowAt(row).itemData);
    if (child != nullptr) analyzeNode(*tree_, child, connection_, services_, this);
}

int CRukoView::firstSelectedItemData() const {
    const int row = firstSelectedRow();
    return row >= 0 && row < model_.rowCount() ? model_.rowAt(row).itemData : 0;
}

void CRukoView::openGridFor(int id) {
    const NodeInfo* node = tree_ != nullptr ? tree_->selectedNode() : nullptr;
    if (node == nullptr) return;
    if (node->level != kLevelObject) {
        // The grid is for the child the row stands for; without one there is nothing to open.
        QTreeWidgetItem* child = tree_->childLookup(firstSelectedItemData());
        if (child == nullptr) return;
        // Selecting the child refills the list for it.
        tree_->setCurrentItem(child);
    }
    tree_->openGridFor(id);
}

}  // namespace browser
