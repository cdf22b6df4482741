// The options' values: see the header.
#include "options/option_values.h"

#include "base/sql_text.h"
#include "core/settings/settings_store.h"
#include "db/oci_session.h"

namespace options {

namespace {

using ruko::ProfileKey;

constexpr QChar kSeparator = u'/';

constexpr int kRememberLocked[] = {1050, 1051, 1053, 1054, 1056, 1057, 1058, 1046, 1047,
                                   1048, 1049, 1062, 1061, 1070, 1074, 1072, 1076};

}  // namespace

OptionValues readOptions(const ruko::SettingsStore& store) {
    OptionValues v;
    v.rtrim = store.readInt(ProfileKey::RTrim) != 0;
    v.remember = store.readInt(ProfileKey::Remember) != 0;
    v.itemOrder = store.readInt(ProfileKey::ItemOrder) != 0;
    v.header = store.readInt(ProfileKey::Header);
    v.separate = store.readInt(ProfileKey::Separate);
    v.enclosed = store.readInt(ProfileKey::Enclosed);
    v.priority = store.readInt(ProfileKey::Priority);
    v.commit = store.readInt(ProfileKey::Commit);
    v.dateFormat = store.readText(ProfileKey::DateFormat);
    v.comment = store.readInt(ProfileKey::Comment) != 0;
    v.sqlFolder = folderForDisplay(store.readText(ProfileKey::SqlPath));
    v.csvFolder = folderForDisplay(store.readText(ProfileKey::CsvPath));
    return v;
}

void writeOptions(ruko::SettingsStore& store, const OptionValues& v) {
    store.writeInt(ProfileKey::RTrim, v.rtrim ? 1 : 0);
    store.writeInt(ProfileKey::Remember, v.remember ? 1 : 0);
    store.writeInt(ProfileKey::ItemOrder, v.itemOrder ? 1 : 0);
    store.writeInt(ProfileKey::Header, v.header);
    store.writeInt(ProfileKey::Separate, v.separate);
    store.writeInt(ProfileKey::Enclosed, v.enclosed);
    store.writeInt(ProfileKey::Priority, v.priority);
    store.writeInt(ProfileKey::Commit, v.commit);
    store.writeText(ProfileKey::DateFormat, v.dateFormat);
    store.writeInt(ProfileKey::Comment, v.comment ? 1 : 0);
    store.writeText(ProfileKey::SqlPath, folderForStore(v.sqlFolder));
    store.writeText(ProfileKey::CsvPath, folderForStore(v.csvFolder));
}

QString folderForDisplay(const QString& stored) {
    return stored.endsWith(kSeparator) ? stored.chopped(1) : stored;
}

QString folderForStore(const QString& shown) { return shown + kSeparator; }

std::span<const int> rememberLockedControls() { return kRememberLocked; }

QString applyDateFormat(COciSession& session, const QString& format) {
    const std::string sql =
        "ALTER SESSION SET NLS_DATE_FORMAT = '" + ruko::sqlLiteralBody(format.toStdString()) + "'";
    if (session.Execute(sql) == 0) return QString();
    return QString::fromUtf8(session.GetErrorText());
}

}  // namespace options
