// The folder table's entries and the choice among the list-query variants.
#include "browser/folder_table.h"

#include "base/sql_text.h"
#include "core/catalog_queries/folder_queries.h"

namespace browser {

namespace {

// The texts are the catalog module's, so the tests run exactly what the tree sends.
constexpr FolderDef kFolders[] = {
    {1, 4, "TABLE", catalog::kTableOwners.text, catalog::kTableListA.text, catalog::kTableListB.text,
     catalog::kTableListC.text, catalog::kTableListD.text},
    {1, 5, "VIEW", catalog::kViewOwners.text, catalog::kViewListA.text, "", catalog::kViewListC.text, ""},
    {1, 6, "INDEX", catalog::kIndexOwners.text, catalog::kIndexListA.text, catalog::kIndexListB.text,
     catalog::kIndexListC.text, catalog::kIndexListD.text},
    {1, 11, "CONSTRAINT", catalog::kConstraintOwners.text, catalog::kConstraintListA.text, "", "", ""},
    {1, 12, "OBJECT", catalog::kObjectOwners.text, catalog::kObjectListA.text, "", "", ""},
    {1, 7, "SEQ", catalog::kSequenceOwners.text, catalog::kSequenceListA.text, "", "", ""},
    {1, 8, "LOCK", catalog::kLockOwners.text, catalog::kLockListA.text, "", "", ""},
    {4, 9, "SQL", "", "", "", "", ""},
};

bool isEmpty(const char* text) { return text == nullptr || *text == '\0'; }

}  // namespace

std::span<const FolderDef> folderTable() { return kFolders; }

const FolderDef* findFolder(int kind) {
    for (const FolderDef& f : kFolders)
        if (f.kind == kind) return &f;
    return nullptr;
}

std::string chooseListQuery(const FolderDef& folder, bool inlineViewsUnsupported, bool dbaExtentsReadable,
                            std::string_view owner) {
    const char* chosen = folder.listQueryA;
    if (inlineViewsUnsupported) {
        if (!isEmpty(folder.listQueryC)) chosen = folder.listQueryC;
        if (!dbaExtentsReadable && !isEmpty(folder.listQueryD)) chosen = folder.listQueryD;
    } else if (!dbaExtentsReadable && !isEmpty(folder.listQueryB)) {
        chosen = folder.listQueryB;
    }

    return ruko::fillLiterals(chosen, {owner});
}

}  // namespace browser
