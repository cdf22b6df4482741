// The fixed table of list layouts.
#include "browser/list_layout.h"

#include "browser/node_info.h"

namespace browser {

namespace {

constexpr Align L = Align::Left;
constexpr Align R = Align::Right;
constexpr Align C = Align::Center;

constexpr ListColumn kName[] = {{"NAME", L}};
constexpr ListColumn kOwnerTable[] = {{"NAME", L},     {"EXTENTS", R}, {"ROWS(*)", R},
                                      {"BLOCKS(*)", R}, {"EMPTY(*)", R}, {"COMMENT", L}};
constexpr ListColumn kOwnerView[] = {{"NAME", L}, {"COMMENT", L}};
constexpr ListColumn kOwnerIndex[] = {
    {"NAME", L}, {"UNIQUENESS", C}, {"EXTENTS", R}, {"TABLE", L}};
constexpr ListColumn kSeq[] = {{"NAME", L}, {"MIN", R},   {"MAX", R},   {"INC", R},
                               {"CYCLE", R}, {"ORDER", R}, {"CACHE", R}, {"LAST", R}};
constexpr ListColumn kOwnerLock[] = {{"NAME", L}, {"USER", L}};
constexpr ListColumn kOwnerConstraint[] = {
    {"NAME", L}, {"TABLE", L}, {"TYPE", C}, {"COMMENT", L}};
constexpr ListColumn kObject[] = {{"NAME", L}, {"TYPE", C}, {"STATUS", C}};
constexpr ListColumn kItemTable[] = {{"ID", R},    {"FIELD NAME", L}, {"TYPE", L},
                                     {"LENGTH", R}, {"SCALE", R},       {"DEFAULT", L},
                                     {"NULL", L},   {"COMMENT", L}};
constexpr ListColumn kItemColumns[] = {{"ID", R}, {"FIELD NAME", L}, {"TYPE", L}};
constexpr ListColumn kItemIndex[] = {{"ID", R},    {"FIELD NAME", L}, {"TABLE NAME", L},
                                     {"TYPE", L},  {"LENGTH", R},      {"SCALE", R},
                                     {"COMMENT", L}};
constexpr ListColumn kItemLock[] = {{"TABLE", L}, {"USER", L}};
constexpr ListColumn kItemConstraint[] = {
    {"ID", R}, {"NAME", L}, {"TABLE", L}, {"TYPE", C}, {"COLUMN", L}};
constexpr ListColumn kSqlFolder[] = {{"NAME", L}, {"STATUS", C}};

}  // namespace

std::span<const ListColumn> listLayout(int level, int kind) {
    switch (level) {
        case kLevelRoot:
        case kLevelFolder: return kName;
        case kLevelSqlFolder: return kSqlFolder;
        case kLevelOwner:
            switch (kind) {
                case kKindTable: return kOwnerTable;
                case kKindView: return kOwnerView;
                case kKindIndex: return kOwnerIndex;
                case kKindSeq: return kSeq;
                case kKindLock: return kOwnerLock;
                case kKindConstraint: return kOwnerConstraint;
                case kKindObject: return kObject;
                default: return {};
            }
        case kLevelObject:
            switch (kind) {
                case kKindTable: return kItemTable;
                case kKindView:
                case kKindSql: return kItemColumns;
                case kKindIndex: return kItemIndex;
                case kKindSeq: return kSeq;
                case kKindLock: return kItemLock;
                case kKindConstraint: return kItemConstraint;
                case kKindObject: return kObject;
                default: return {};
            }
        default: return {};
    }
}

const char* constraintTypeName(std::string_view constraintType) {
    switch (constraintType.empty() ? '\0' : constraintType.front()) {
        case 'C': return "CHECK";
        case 'O': return "VRONLY";
        case 'P': return "PRIMARY";
        case 'R': return "FOREIGN";
        case 'U': return "UNIQUE";
        case 'V': return "VCHECK";
        default: return "UNKNOWN";
    }
}

}  // namespace browser
