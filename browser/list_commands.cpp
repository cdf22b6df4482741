// The list commands' effect on rows: see the header.
#include "browser/list_commands.h"

#include "browser/node_info.h"

namespace browser {

namespace {

bool takesMark(int image) { return image == kImageUnmarked || image == kImageMarked; }

}  // namespace

SelectAllEffect selectAllEffect(std::span<const int> images) {
    if (images.empty()) return SelectAllEffect::Nothing;
    return takesMark(images.front()) ? SelectAllEffect::MarkEvery : SelectAllEffect::SelectEvery;
}

std::vector<int> unmarkAll(std::span<const int> images) {
    return std::vector<int>(images.size(), kImageUnmarked);
}

std::vector<int> invertMarks(std::span<const int> images) {
    std::vector<int> out;
    out.reserve(images.size());
    for (const int image : images) out.push_back(image == kImageMarked ? kImageUnmarked : kImageMarked);
    return out;
}

int copyNameColumn(int level, int kind) {
    const bool columnList =
        level == kLevelObject && kind != kKindSeq && kind != kKindLock && kind != kKindObject;
    return columnList ? 1 : 0;
}

}  // namespace browser
