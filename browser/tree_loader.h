// Reading a tree node's children from the catalog: the owners under a folder and the objects
// under an owner, through the main session.
//
// Each function appends the children in the order the query returns them, their names and
// comments whole. On failure it returns false and leaves the session's error text for the
// caller to show; the children read before a fetch failed are appended all the same.
#pragma once

#include <string_view>
#include <vector>

#include "browser/node_info.h"

class COciSession;

namespace browser {

struct CapabilityFlags {
    bool dbaExtentsReadable = false;
    bool inlineViewsUnsupported = false;
};

// The owners of a folder (level 1), from its owner query.
bool loadFolderOwners(COciSession& session, int folderKind, std::vector<NodeInfo>& children);

// The objects of one owner (level 2) under a folder of `folderKind`, from the list query the
// capability flags choose.
bool loadOwnerObjects(COciSession& session, int folderKind, std::string_view owner, const CapabilityFlags& flags,
                      std::vector<NodeInfo>& children);

}  // namespace browser
