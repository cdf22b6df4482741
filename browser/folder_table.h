// The folder table: the tree's folders, the query that finds the owners of each kind and
// the variants of the query that lists one owner's objects.
//
// Every list query returns exactly twelve columns, stored in the object's NodeInfo:
// 0 name, 1 extents, 2 comment, 3-7 figure1-figure5, 8-10 attr1-attr3, 11 attr4.
// Variant A needs inline views and a readable DBA_EXTENTS, B inline views only, C a
// readable DBA_EXTENTS only, D neither; an empty variant falls back as chooseListQuery says.
// The texts are those of core/catalog_queries/folder_queries.h.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace browser {

struct FolderDef {
    int level;                // 1 for an object-kind folder, 4 for the saved-query folder
    int kind;                 // NodeInfo::kind of the folder and everything below it
    const char* name;         // the folder's text in the tree
    const char* ownerQuery;   // column 0 is the owner name
    const char* listQueryA;   // "%s" stands for the owner name
    const char* listQueryB;   // may be empty
    const char* listQueryC;   // may be empty
    const char* listQueryD;   // may be empty
};

// The eight folders, in tree order.
std::span<const FolderDef> folderTable();

// The entry of a folder kind, or null.
const FolderDef* findFolder(int kind);

// The list query for one owner: the variant the capability flags choose, with every "%s"
// replaced by the owner name as a string literal's content (single quotes doubled).
std::string chooseListQuery(const FolderDef& folder, bool inlineViewsUnsupported, bool dbaExtentsReadable,
                            std::string_view owner);

}  // namespace browser
