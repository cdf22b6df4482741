// The saved-query slots over the settings store: see the header.
#include "savedsql/saved_query_store.h"

#include "core/settings/settings_store.h"

namespace savedsql {

using ruko::ProfileKey;

namespace {

std::string text(const ruko::SettingsStore& settings, ProfileKey key, int slot) {
    return settings.readText(key, slot).toStdString();
}

}  // namespace

int SavedQueryStore::Count() const { return settings_.readInt(ProfileKey::SqlCount); }

int SavedQueryStore::NextSlot() const {
    // With Count 3 and slot 2 unnamed the answer is 2; with all three named it is 4. A Count of 0
    // skips the loop and gives 1.
    const int count = Count();
    for (int slot = 1; slot <= count; ++slot) {
        if (Name(slot).empty()) return slot;
    }
    return count + 1;
}

int SavedQueryStore::AllocateSlot() {
    const int slot = NextSlot();
    // A reused slot leaves the count alone. The new slot stays free until Write gives it a name,
    // so a second call before that can return the same number.
    if (slot > Count()) settings_.writeInt(ProfileKey::SqlCount, slot);
    return slot;
}

// An empty name stores the other values but leaves the slot free for the next AllocateSlot. Write
// never raises Count, so a new slot must come from AllocateSlot or List will not reach it.
void SavedQueryStore::Write(int slot, const SavedQuery& query) {
    settings_.writeText(ProfileKey::SqlName, slot, QString::fromStdString(query.name));
    settings_.writeText(ProfileKey::SqlText, slot, QString::fromStdString(query.sql));
    settings_.writeInt(ProfileKey::SqlHeader, slot, query.header);
    settings_.writeInt(ProfileKey::SqlSeparate, slot, query.separate);
    settings_.writeInt(ProfileKey::SqlEnclosed, slot, query.enclosed);
    settings_.writeInt(ProfileKey::SqlLimit, slot, query.limit);
    settings_.writeInt(ProfileKey::SqlLimitCount, slot, query.limitCount);
    settings_.writeText(ProfileKey::SqlDateFormat, slot, QString::fromStdString(query.dateFormat));
}

SavedQuery SavedQueryStore::Read(int slot) const {
    SavedQuery q;
    q.name = Name(slot);
    q.sql = text(settings_, ProfileKey::SqlText, slot);
    q.header = settings_.readInt(ProfileKey::SqlHeader, slot);
    q.separate = settings_.readInt(ProfileKey::SqlSeparate, slot);
    q.enclosed = settings_.readInt(ProfileKey::SqlEnclosed, slot);
    q.limit = settings_.readInt(ProfileKey::SqlLimit, slot);
    q.limitCount = settings_.readInt(ProfileKey::SqlLimitCount, slot);
    q.dateFormat = text(settings_, ProfileKey::SqlDateFormat, slot);
    return q;
}

SavedQuery SavedQueryStore::ReadForExport(int slot) const {
    // Read supplies the three texts. The integers are then read again, because a missing one has a
    // different default here: a missing header becomes 0, which sqlFileText writes as a line,
    // while the run-time choice would be left out.
    SavedQuery q = Read(slot);
    q.header = settings_.readExportInt(ProfileKey::SqlHeader, slot);
    q.separate = settings_.readExportInt(ProfileKey::SqlSeparate, slot);
    q.enclosed = settings_.readExportInt(ProfileKey::SqlEnclosed, slot);
    q.limit = settings_.readExportInt(ProfileKey::SqlLimit, slot);
    q.limitCount = settings_.readExportInt(ProfileKey::SqlLimitCount, slot);
    return q;
}

std::string SavedQueryStore::Name(int slot) const { return text(settings_, ProfileKey::SqlName, slot); }

// Count stays as it is, so the numbers of later slots remain valid.
void SavedQueryStore::Delete(int slot) { settings_.writeText(ProfileKey::SqlName, slot, QString()); }

std::vector<int> SavedQueryStore::List() const {
    std::vector<int> inUse;
    const int count = Count();
    for (int slot = 1; slot <= count; ++slot) {
        // Free slots leave gaps: with slots 1 and 3 named the result is {1, 3}, so a position in
        // it is not a slot number.
        if (!Name(slot).empty()) inUse.push_back(slot);
    }
    return inUse;
}

}  // namespace savedsql
