// The tree image of a node.
#include "browser/node_info.h"

namespace browser {

int nodeImage(const NodeInfo& node) {
    switch (node.level) {
        case kLevelRoot: return kImageDatabase;
        case kLevelOwner: return kImageOwner;
        case kLevelObject:
            if (node.kind == kKindSql && node.invalid) return kImageSqlInvalid;
            return node.kind;
        default: return node.kind;  // folders and the saved-query folder
    }
}

}  // namespace browser
