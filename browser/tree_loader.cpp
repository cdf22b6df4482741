// Catalog queries that fill the tree.
#include "browser/tree_loader.h"

#include "browser/folder_table.h"
#include "core/catalog_queries/folder_queries.h"
#include "db/oci_session.h"
#include "db/row_loop.h"

namespace browser {

bool loadFolderOwners(COciSession& session, int folderKind, std::vector<NodeInfo>& children) {
    const FolderDef* folder = findFolder(folderKind);
    if (folder == nullptr || *folder->ownerQuery == '\0') return true;
    std::vector<NodeInfo> owners;
    const int loop = ruko::db::forEachRow(session, folder->ownerQuery, [&](COciCursor& c) {
        NodeInfo n;
        n.level = kLevelOwner;
        n.kind = folderKind;
        n.name = session.GetText(c, catalog::kOwnerColumn);
        owners.push_back(std::move(n));
    });
    children.insert(children.end(), owners.begin(), owners.end());
    return loop == 0;
}

bool loadOwnerObjects(COciSession& session, int folderKind, std::string_view owner,
                      const CapabilityFlags& flags, std::vector<NodeInfo>& children) {
    const FolderDef* folder = findFolder(folderKind);
    if (folder == nullptr || *folder->listQueryA == '\0') return true;
    const std::string sql =
        chooseListQuery(*folder, flags.inlineViewsUnsupported, flags.dbaExtentsReadable, owner);
    std::vector<NodeInfo> objects;
    const int loop = ruko::db::forEachRow(session, sql, [&](COciCursor& c) {
        NodeInfo n;
        n.level = kLevelObject;
        n.kind = folderKind;
        n.owner = std::string(owner);
        n.name = session.GetText(c, catalog::kListName);
        n.extents = session.GetInt(c, catalog::kListExtents);
        n.comment = session.GetText(c, catalog::kListComment);
        double* figures[] = {&n.figure1, &n.figure2, &n.figure3, &n.figure4, &n.figure5};
        for (int i = 0; i < 5; ++i) *figures[i] = session.GetDouble(c, catalog::kListFigure1 + i);
        n.attr1 = session.GetText(c, catalog::kListAttr1);
        n.attr2 = session.GetText(c, catalog::kListAttr2);
        n.attr3 = session.GetText(c, catalog::kListAttr3);
        n.attr4 = session.GetText(c, catalog::kListAttr4);
        objects.push_back(std::move(n));
    });
    children.insert(children.end(), objects.begin(), objects.end());
    return loop == 0;
}

}  // namespace browser
