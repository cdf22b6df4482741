// The fixed table of list layouts.
#include "browser/list_layout.h"

#include <cstdio>

#include "browser/node_info.h"

namespace browser {

namespace {

constexpr Align L = Align::Left;
constexpr Align R = Align::Right;
constexpr Align C = Align::Center;

constexpr ListColumn kName[] = {{"NAME", L, 200}};
constexpr ListColumn kOwnerTable[] = {{"NAME", L, 200},     {"EXTENTS", R, 70}, {"ROWS(*)", R, 70},
                                      {"BLOCKS(*)", R, 70}, {"EMPTY(*)", R, 70}, {"COMMENT", L, 400}};
constexpr ListColumn kOwnerView[] = {{"NAME", L, 200}, {"COMMENT", L, 400}};
constexpr ListColumn kOwnerIndex[] = {
    {"NAME", L, 200}, {"UNIQUENESS", C, 100}, {"EXTENTS", R, 70}, {"TABLE", L, 200}};
constexpr ListColumn kSeq[] = {{"NAME", L, 200}, {"MIN", R, 80},   {"MAX", R, 80},   {"INC", R, 80},
                               {"CYCLE", R, 80}, {"ORDER", R, 80}, {"CACHE", R, 80}, {"LAST", R, 80}};
constexpr ListColumn kOwnerLock[] = {{"NAME", L, 200}, {"USER", L, 200}};
constexpr ListColumn kOwnerConstraint[] = {
    {"NAME", L, 150}, {"TABLE", L, 150}, {"TYPE", C, 70}, {"COMMENT", L, 400}};
constexpr ListColumn kObject[] = {{"NAME", L, 150}, {"TYPE", C, 70}, {"STATUS", C, 70}};
constexpr ListColumn kItemTable[] = {{"ID", R, 40},    {"FIELD NAME", L, 200}, {"TYPE", L, 80},
                                     {"LENGTH", R, 60}, {"SCALE", R, 60},       {"DEFAULT", L, 70},
                                     {"NULL", L, 70},   {"COMMENT", L, 400}};
constexpr ListColumn kItemColumns[] = {{"ID", R, 40}, {"FIELD NAME", L, 200}, {"TYPE", L, 80}};
constexpr ListColumn kItemIndex[] = {{"ID", R, 40},    {"FIELD NAME", L, 200}, {"TABLE NAME", L, 200},
                                     {"TYPE", L, 80},  {"LENGTH", R, 60},      {"SCALE", R, 60},
                                     {"COMMENT", L, 400}};
constexpr ListColumn kItemLock[] = {{"TABLE", L, 200}, {"USER", L, 200}};
constexpr ListColumn kItemConstraint[] = {
    {"ID", R, 40}, {"NAME", L, 150}, {"TABLE", L, 150}, {"TYPE", C, 70}, {"COLUMN", L, 400}};
constexpr ListColumn kSqlFolder[] = {{"NAME", L, 300}, {"STATUS", C, 70}};

const char* levelPrefix(int level) {
    switch (level) {
        case kLevelRoot: return "ROOT_";
        case kLevelFolder: return "FOLDER_";
        case kLevelOwner: return "USER_";
        case kLevelObject: return "ITEM_";
        case kLevelSqlFolder: return "SQL_";
        default: return "";
    }
}

const char* kindPrefix(int kind) {
    switch (kind) {
        case kKindTable: return "TABLE_";
        case kKindView: return "VIEW_";
        case kKindIndex: return "INDEX_";
        case kKindSeq: return "SEQ_";
        case kKindLock: return "LOCK_";
        case kKindSql: return "SQL_";
        case kKindConstraint: return "CONST_";
        case kKindObject: return "OBJECT_";
        default: return "";  // the root
    }
}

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

std::string widthKeyPrefix(int level, int kind) { return std::string(levelPrefix(level)) + kindPrefix(kind); }

std::string widthKey(int level, int kind, int column) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", column);
    return widthKeyPrefix(level, kind) + number;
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
