// The saved-query folder's children, with their test parse.
#include "browser/saved_query_loader.h"

#include "browser/saved_query_probe.h"
#include "core/settings/settings_store.h"
#include "db/oci_session.h"

namespace browser {

void loadSavedQueries(COciSession& session, const ruko::SettingsStore& store,
                      std::vector<NodeInfo>& children) {
    using ruko::ProfileKey;
    const int count = store.readInt(ProfileKey::SqlCount);
    for (int slot = 1; slot <= count; ++slot) {
        const std::string name = store.readText(ProfileKey::SqlName, slot).toStdString();
        if (name.empty()) continue;
        NodeInfo n;
        n.level = kLevelObject;
        n.kind = kKindSql;
        n.slot = slot;
        n.comment = name;
        n.attr1 = ruko::profileKeyName(ProfileKey::SqlName, slot).toStdString();
        n.attr2 = ruko::profileKeyName(ProfileKey::SqlText, slot).toStdString();
        const std::string sql = prepareForTestParse(store.readText(ProfileKey::SqlText, slot).toStdString());
        COciCursor cursor;
        if (session.OpenCursor(sql, cursor) == 0) {
            session.CloseCursor(cursor);
            n.name = "VALID";
            n.invalid = 0;
        } else {
            n.name = "INVALID";
            n.invalid = 1;
        }
        children.push_back(std::move(n));
    }
}

}  // namespace browser
