// Key names and the column-width table: see the header.
#include "core/settings/profile_keys.h"

#include <array>
#include <limits>

namespace ruko {
namespace {

// Holds the default column widths and works out the names of stored keys and the ranges their
// numbers may take. For a column width, a tree node's level and kind first become a prefix, which
// columnWidthKey() extends with the column number and defaultColumnWidth() looks up in kWidths.
// The spellings in the table and in the two switches must therefore agree. All tables are
// constant, so the functions share no changing state.
constexpr std::array kRoot{200};
constexpr std::array kFolder{200};
constexpr std::array kUserTable{200, 70, 70, 70, 70, 400};
constexpr std::array kUserView{200, 400};
constexpr std::array kUserIndex{200, 100, 70, 200};
constexpr std::array kSequence{200, 80, 80, 80, 80, 80, 80, 80};
constexpr std::array kLock{200, 200};
constexpr std::array kUserConst{150, 150, 70, 400};
constexpr std::array kObject{150, 70, 70};
constexpr std::array kItemTable{40, 200, 80, 60, 60, 70, 70, 400};
constexpr std::array kItemView{40, 200, 80};
constexpr std::array kItemIndex{40, 200, 200, 80, 60, 60, 400};
constexpr std::array kItemSql{40, 200, 80};
constexpr std::array kItemConst{40, 150, 150, 70, 400};
constexpr std::array kSqlSql{300, 70};

// The spans point into the arrays above, which must therefore have static storage. Lists may share
// an array: a change to kSequence affects both USER_SEQ_ and ITEM_SEQ_.
const ColumnWidthDefaults kWidths[] = {
    {"ROOT_", kRoot},
    {"FOLDER_TABLE_", kFolder},
    {"FOLDER_VIEW_", kFolder},
    {"FOLDER_INDEX_", kFolder},
    {"FOLDER_SEQ_", kFolder},
    {"FOLDER_LOCK_", kFolder},
    {"FOLDER_CONST_", kFolder},
    {"FOLDER_OBJECT_", kFolder},
    {"USER_TABLE_", kUserTable},
    {"USER_VIEW_", kUserView},
    {"USER_INDEX_", kUserIndex},
    {"USER_SEQ_", kSequence},
    {"USER_LOCK_", kLock},
    {"USER_CONST_", kUserConst},
    {"USER_OBJECT_", kObject},
    {"ITEM_TABLE_", kItemTable},
    {"ITEM_VIEW_", kItemView},
    {"ITEM_INDEX_", kItemIndex},
    {"ITEM_SEQ_", kSequence},
    {"ITEM_LOCK_", kLock},
    {"ITEM_SQL_", kItemSql},
    {"ITEM_CONST_", kItemConst},
    {"ITEM_OBJECT_", kObject},
    {"SQL_SQL_", kSqlSql},
};

// An unknown level gives an empty text, not null, because columnWidthPrefix() builds a std::string
// straight from the result.
const char* levelPrefix(int level) {
    switch (level) {
        case 0:
            return "ROOT_";
        case 1:
            return "FOLDER_";
        case 2:
            return "USER_";
        case 3:
            return "ITEM_";
        case 4:
            return "SQL_";
        default:
            return "";
    }
}

const char* kindSuffix(int kind) {
    switch (kind) {
        case 4:
            return "TABLE_";
        case 5:
            return "VIEW_";
        case 6:
            return "INDEX_";
        case 7:
            return "SEQ_";
        case 8:
            return "LOCK_";
        case 9:
            return "SQL_";
        case 11:
            return "CONST_";
        case 12:
            return "OBJECT_";
        default:
            return "";
    }
}

}  // namespace

IntRange profileKeyRange(ProfileKey key) {
    switch (key) {
        case ProfileKey::SqlCount:
        case ProfileKey::UserListCnt:
            return {0, kMaxStoredCount};
        case ProfileKey::WindowX:
        case ProfileKey::WindowY:
            return {-kMaxStoredPixels, kMaxStoredPixels};
        case ProfileKey::WindowW:
        case ProfileKey::WindowH:
        case ProfileKey::LPaneW:
        case ProfileKey::LPaneH:
        case ProfileKey::RPaneW:
        case ProfileKey::RPaneH:
            // -1 is the table's default for these sizes, so the lower bound must let it through;
            // with 0, an absent size would be clamped to 0.
            return {-1, kMaxStoredPixels};
        case ProfileKey::LoginPortNo:
            return {0, 65535};
        case ProfileKey::SqlLimitCount:
            return {0, std::numeric_limits<int>::max()};
        default:
            // The full int range makes clamping a no-op.
            return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    }
}

QString profileKeyName(ProfileKey key, int slot) {
    const ProfileKeyDef& def = profileKeyDef(key);
    QString name = QString::fromLatin1(def.name);
    // Slot 3 turns "Name%d" into "Name3"; for other keys the slot is ignored.
    if (def.numbered) name.replace(QStringLiteral("%d"), QString::number(slot));
    return name;
}

std::span<const ColumnWidthDefaults> columnWidthDefaults() { return kWidths; }

std::string columnWidthPrefix(int level, int kind) {
    std::string prefix = levelPrefix(level);
    // The root ignores its kind. Level 1 with kind 9 gives "FOLDER_SQL_", which has no row in
    // kWidths and so gets the fallback width.
    if (level != 0) prefix += kindSuffix(kind);
    return prefix;
}

QString columnWidthKey(std::string_view prefix, int column) {
    // Pads to two digits: column 3 gives "03", 12 stays "12". The size is passed because a
    // string_view need not end in a null character.
    return QString::fromLatin1(prefix.data(), static_cast<qsizetype>(prefix.size())) +
           QStringLiteral("%1").arg(column, 2, 10, QLatin1Char('0'));
}

int defaultColumnWidth(std::string_view prefix, int column) {
    for (const ColumnWidthDefaults& list : kWidths) {
        if (list.prefix != prefix) continue;
        // USER_TABLE_ has six widths, so column 5 gives 400 and column 6 falls through to 100.
        if (column >= 0 && static_cast<std::size_t>(column) < list.widths.size()) return list.widths[column];
        // Each prefix occurs once, so no later row could match.
        break;
    }
    return kFallbackColumnWidth;
}

}  // namespace ruko
