// Catalog queries that fill the tree.
#include "browser/tree_loader.h"

#include "base/utf8_cut.h"
#include "browser/folder_table.h"
#include "db/oci_session.h"

namespace browser {

namespace {

// Opens `sql`, calls `onRow` for each row, closes. False when the cursor could not be opened
// or a fetch failed; the session keeps the error text.
template <typename OnRow>
bool forEachRow(COciSession& session, const std::string& sql, OnRow onRow) {
    COciCursor cursor;
    if (session.OpenCursor(sql, cursor) != 0) return false;
    while (session.Fetch(cursor) == 0) onRow(cursor);
    const bool ended = session.GetStatus() == oci::OCI_NO_DATA;
    session.CloseCursor(cursor);
    return ended;
}

}  // namespace

bool loadFolderOwners(COciSession& session, int folderKind, std::vector<NodeInfo>& children) {
    const FolderDef* folder = findFolder(folderKind);
    if (folder == nullptr || *folder->ownerQuery == '\0') return true;
    std::vector<NodeInfo> owners;
    const bool ok = forEachRow(session, folder->ownerQuery, [&](COciCursor& c) {
        NodeInfo n;
        n.level = kLevelOwner;
        n.kind = folderKind;
        n.name = ruko::utf8Cut(session.GetText(c, 0), kNodeNameBytes);
        owners.push_back(std::move(n));
    });
    if (!ok) return false;
    children.insert(children.end(), owners.begin(), owners.end());
    return true;
}

bool loadOwnerObjects(COciSession& session, int folderKind, std::string_view owner, const CapabilityFlags& flags,
                      std::vector<NodeInfo>& children) {
    const FolderDef* folder = findFolder(folderKind);
    if (folder == nullptr || *folder->listQueryA == '\0') return true;
    const std::string sql =
        chooseListQuery(*folder, flags.inlineViewsUnsupported, flags.dbaExtentsReadable, owner);
    std::vector<NodeInfo> objects;
    const bool ok = forEachRow(session, sql, [&](COciCursor& c) {
        NodeInfo n;
        n.level = kLevelObject;
        n.kind = folderKind;
        n.owner = ruko::utf8Cut(owner, kNodeNameBytes);
        n.name = ruko::utf8Cut(session.GetText(c, 0), kNodeNameBytes);
        n.extents = session.GetInt(c, 1);
        n.comment = ruko::utf8Cut(session.GetText(c, 2), kNodeCommentBytes);
        double* figures[] = {&n.figure1, &n.figure2, &n.figure3, &n.figure4, &n.figure5};
        for (int i = 0; i < 5; ++i) *figures[i] = session.GetDouble(c, 3 + i);
        n.attr1 = ruko::utf8Cut(session.GetText(c, 8), kNodeAttrBytes);
        n.attr2 = ruko::utf8Cut(session.GetText(c, 9), kNodeAttrBytes);
        n.attr3 = ruko::utf8Cut(session.GetText(c, 10), kNodeAttrBytes);
        n.attr4 = ruko::utf8Cut(session.GetText(c, 11), kNodeAttr4Bytes);
        objects.push_back(std::move(n));
    });
    if (!ok) return false;
    children.insert(children.end(), objects.begin(), objects.end());
    return true;
}

}  // namespace browser
