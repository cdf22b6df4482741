// Every section, key, type and default of the settings store, in one table.
//
// Readers and writers name a key by its ProfileKey and never spell a section, key or default
// themselves. Keys of the saved-query slots and the login history are numbered ("Name%d",
// "UserList%d"): their names are formed from the table with the slot number. Column-width
// keys of the object list ("%s%02d": prefix and column) and their defaults have their own
// table below. Invariant: kProfileKeys[i].key == ProfileKey(i), checked at compile time.
#pragma once

#include <QString>
#include <span>
#include <string>
#include <string_view>

namespace ruko {

enum class ProfileKey {
    // Section "Settings": options and last-used choices.
    RTrim,
    Remember,
    ItemOrder,
    Header,
    Separate,
    Enclosed,
    Priority,
    Commit,
    DateFormat,
    Comment,
    SqlPath,
    CsvPath,
    OciLibrary,
    CsvEncoding,
    // Section "SQL": the saved-query slots 1..Count.
    SqlCount,
    SqlName,
    SqlText,
    SqlHeader,
    SqlSeparate,
    SqlEnclosed,
    SqlLimit,
    SqlLimitCount,
    SqlDateFormat,
    // Section "Size": main window and pane geometry.
    WindowX,
    WindowY,
    WindowW,
    WindowH,
    LPaneW,
    LPaneH,
    RPaneW,
    RPaneH,
    // Section "User": the login history.
    LoginUser,
    LoginServer,
    LoginIpAddress,
    LoginPortNo,
    UserListCnt,
    UserList,
};

enum class ProfileType { Int, Text };

struct ProfileKeyDef {
    ProfileKey key;
    const char* section;
    // The key, or for a numbered key its pattern with one "%d".
    const char* name;
    ProfileType type;
    bool numbered;
    int intDefault;
    const char* textDefault;
    // The default with which the saved-query file export reads the key: it writes every value
    // of a slot, so an absent value is written as 0 there.
    int exportDefault;
};

inline constexpr const char* kSectionSettings = "Settings";
inline constexpr const char* kSectionSql = "SQL";
inline constexpr const char* kSectionSize = "Size";
inline constexpr const char* kSectionUser = "User";

// clang-format off
inline constexpr ProfileKeyDef kProfileKeys[] = {
    {ProfileKey::RTrim,          kSectionSettings, "RTrim",        ProfileType::Int,  false, 1, "", 1},
    {ProfileKey::Remember,       kSectionSettings, "Remember",     ProfileType::Int,  false, 1, "", 1},
    {ProfileKey::ItemOrder,      kSectionSettings, "ItemOrder",    ProfileType::Int,  false, 1, "", 1},
    {ProfileKey::Header,         kSectionSettings, "Header",       ProfileType::Int,  false, 0, "", 0},
    {ProfileKey::Separate,       kSectionSettings, "Separate",     ProfileType::Int,  false, 0, "", 0},
    {ProfileKey::Enclosed,       kSectionSettings, "Enclosed",     ProfileType::Int,  false, 0, "", 0},
    {ProfileKey::Priority,       kSectionSettings, "Priority",     ProfileType::Int,  false, 0, "", 0},
    {ProfileKey::Commit,         kSectionSettings, "Commit",       ProfileType::Int,  false, 0, "", 0},
    {ProfileKey::DateFormat,     kSectionSettings, "DateFormat",   ProfileType::Text, false, 0, "YYYY/MM/DD HH24:MI:SS", 0},
    {ProfileKey::Comment,        kSectionSettings, "Comment",      ProfileType::Int,  false, 0, "", 0},
    {ProfileKey::SqlPath,        kSectionSettings, "SQLPath",      ProfileType::Text, false, 0, "", 0},
    {ProfileKey::CsvPath,        kSectionSettings, "Path",         ProfileType::Text, false, 0, "", 0},
    // Path of the Oracle client library (libclntsh.so); empty: the library's usual name.
    {ProfileKey::OciLibrary,     kSectionSettings, "OciLibrary",   ProfileType::Text, false, 0, "", 0},
    // The CSV files' encoding: "UTF-8", "UTF-8 BOM" or "CP932".
    {ProfileKey::CsvEncoding,    kSectionSettings, "CsvEncoding",  ProfileType::Text, false, 0, "UTF-8", 0},
    {ProfileKey::SqlCount,       kSectionSql,      "Count",        ProfileType::Int,  false, 0, "", 0},
    {ProfileKey::SqlName,        kSectionSql,      "Name%d",       ProfileType::Text, true,  0, "", 0},
    {ProfileKey::SqlText,        kSectionSql,      "Sql%d",        ProfileType::Text, true,  0, "", 0},
    {ProfileKey::SqlHeader,      kSectionSql,      "Header%d",     ProfileType::Int,  true,  2, "", 0},
    {ProfileKey::SqlSeparate,    kSectionSql,      "Separate%d",   ProfileType::Int,  true,  2, "", 0},
    {ProfileKey::SqlEnclosed,    kSectionSql,      "Enclosed%d",   ProfileType::Int,  true,  3, "", 0},
    {ProfileKey::SqlLimit,       kSectionSql,      "Limit%d",      ProfileType::Int,  true,  2, "", 0},
    {ProfileKey::SqlLimitCount,  kSectionSql,      "LimitCount%d", ProfileType::Int,  true,  999999999, "", 999999999},
    {ProfileKey::SqlDateFormat,  kSectionSql,      "DateFormat%d", ProfileType::Text, true,  0, "", 0},
    {ProfileKey::WindowX,        kSectionSize,     "WindowX",      ProfileType::Int,  false, -1, "", -1},
    {ProfileKey::WindowY,        kSectionSize,     "WindowY",      ProfileType::Int,  false, -1, "", -1},
    {ProfileKey::WindowW,        kSectionSize,     "WindowW",      ProfileType::Int,  false, -1, "", -1},
    {ProfileKey::WindowH,        kSectionSize,     "WindowH",      ProfileType::Int,  false, -1, "", -1},
    {ProfileKey::LPaneW,         kSectionSize,     "LPaneW",       ProfileType::Int,  false, -1, "", -1},
    {ProfileKey::LPaneH,         kSectionSize,     "LPaneH",       ProfileType::Int,  false, -1, "", -1},
    {ProfileKey::RPaneW,         kSectionSize,     "RPaneW",       ProfileType::Int,  false, -1, "", -1},
    {ProfileKey::RPaneH,         kSectionSize,     "RPaneH",       ProfileType::Int,  false, -1, "", -1},
    {ProfileKey::LoginUser,      kSectionUser,     "User",         ProfileType::Text, false, 0, "", 0},
    // The service name of the last login, despite the key's name.
    {ProfileKey::LoginServer,    kSectionUser,     "Server",       ProfileType::Text, false, 0, "", 0},
    {ProfileKey::LoginIpAddress, kSectionUser,     "IP_Address",   ProfileType::Text, false, 0, "", 0},
    {ProfileKey::LoginPortNo,    kSectionUser,     "Port_No",      ProfileType::Int,  false, 3001, "", 3001},
    {ProfileKey::UserListCnt,    kSectionUser,     "UserListCnt",  ProfileType::Int,  false, 0, "", 0},
    {ProfileKey::UserList,       kSectionUser,     "UserList%d",   ProfileType::Text, true,  0, "", 0},
};
// clang-format on

namespace detail {
constexpr bool profileTableInOrder() {
    for (std::size_t i = 0; i < std::size(kProfileKeys); ++i) {
        if (static_cast<std::size_t>(kProfileKeys[i].key) != i) return false;
    }
    return static_cast<std::size_t>(ProfileKey::UserList) + 1 == std::size(kProfileKeys);
}
}  // namespace detail
static_assert(detail::profileTableInOrder(), "kProfileKeys must list every ProfileKey in order");

constexpr const ProfileKeyDef& profileKeyDef(ProfileKey key) { return kProfileKeys[static_cast<int>(key)]; }

// The values a count or a size read from the store is clamped to, so that a damaged or
// hand-edited file cannot make the program loop or allocate without end; every other integer
// key takes the whole int range.
struct IntRange {
    int min;
    int max;
};
IntRange profileKeyRange(ProfileKey key);
// The most saved-query slots ("Count") and login history entries ("UserListCnt") read.
inline constexpr int kMaxStoredCount = 65535;
// Window and pane positions and sizes, column widths: beyond any screen.
inline constexpr int kMaxStoredPixels = 32767;

// The key's name; a numbered key takes `slot` in place of its "%d" (and needs one).
QString profileKeyName(ProfileKey key, int slot = 0);

// Column widths of the object list (section "Size"), keys "%s%02d" of prefix and column.

struct ColumnWidthDefaults {
    std::string_view prefix;
    std::span<const int> widths;  // columns 00, 01, ...
};

// Every list's prefix with the default widths of its columns.
std::span<const ColumnWidthDefaults> columnWidthDefaults();

// The width used for a column that the table does not list.
inline constexpr int kFallbackColumnWidth = 100;

// "USER_TABLE_", "ROOT_", "SQL_SQL_": the prefix of a tree node's level (0 root .. 4 saved-query
// folder) followed by the suffix of its kind (4 TABLE .. 12 OBJECT; none for the root).
std::string columnWidthPrefix(int level, int kind);
// "USER_TABLE_03".
QString columnWidthKey(std::string_view prefix, int column);
int defaultColumnWidth(std::string_view prefix, int column);

}  // namespace ruko
