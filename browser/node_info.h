// NodeInfo: the record behind every item of the object tree.
//
// Every tree item owns one NodeInfo; the rest of the program reads the selected item's
// record to know what is selected. Texts are UTF-8 and kept whole as the catalog gives them
// (Oracle names reach 128 bytes): a name is queried again with exactly these bytes, so only
// what is shown may ever be shortened.
#pragma once

#include <string>

#include "core/commands/selection.h"

namespace browser {

// NodeInfo::level and NodeInfo::kind: the selection's levels and kinds, which the commands'
// enabling rules are written in.
using ruko::NodeKind;
using ruko::NodeLevel;
using enum ruko::NodeKind;
using enum ruko::NodeLevel;

// Pictures of the image strip shared by the tree and the list. A node's picture is its kind,
// except the root, owners and invalid saved queries.
enum ImageIndex : int {
    kImageUnmarked = 0,
    kImageMarked = 1,
    kImageDatabase = 2,
    kImageOwner = 3,
    kImageSqlInvalid = 10,
    kImageCount = 13,
    kImageNoMark = 13,  // outside the strip: shows no picture and takes no mark
};

struct NodeInfo {
    int level = 0;
    int kind = 0;
    int extents = 0;      // object: number of extents, 0 when the catalog gives none
    int slot = 0;         // saved query: its slot number
    int invalid = 0;      // saved query: 1 when its test parse failed
    double figure1 = 0, figure2 = 0, figure3 = 0, figure4 = 0, figure5 = 0;
    std::string owner;
    std::string name;     // "VALID"/"INVALID" for a saved query
    std::string comment;  // a saved query's name
    std::string attr1, attr2, attr3;
    std::string attr4;
};

// The image a tree item shows for its node.
int nodeImage(const NodeInfo& node);

}  // namespace browser
