// Time zone regions: ICU's zones looked up once and kept for the process (time_zone_region.h).
#include "localdb/types/time_zone_region.h"

#include <unicode/locid.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "base/ascii_case.h"

namespace localdb {

namespace {

// ICU's own three-letter zones ('PST', 'IST', 'JST') are abbreviations to Oracle, not regions;
// the time zone database's three-letter regions are these.
bool isDatabaseRegion(std::string_view id) {
    if (id.starts_with("SystemV/")) return false;
    const bool threeUpper = id.size() == 3 && ruko::asciiUpperText(id) == id;
    if (!threeUpper) return true;
    static constexpr std::string_view kThreeLetter[] = {"CET", "EET", "EST", "GMT", "HST", "MET", "MST",
                                                        "PRC", "ROC", "ROK", "UCT", "UTC", "WET"};
    for (std::string_view r : kThreeLetter)
        if (id == r) return true;
    return false;
}

struct Zones {
    std::mutex mutex;
    std::map<std::string, std::string> byUpperName;  // upper-cased name -> database spelling
    std::map<std::string, std::unique_ptr<icu::TimeZone>> zones;

    Zones() {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::StringEnumeration> ids(icu::TimeZone::createEnumeration(status));
        if (U_FAILURE(status) || !ids) return;
        while (const icu::UnicodeString* id = ids->snext(status)) {
            if (U_FAILURE(status)) break;
            std::string name;
            id->toUTF8String(name);
            if (isDatabaseRegion(name)) byUpperName.emplace(ruko::asciiUpperText(name), name);
        }
    }

    // The zone of a region found by findTimeZoneRegion; kept until the process ends, and
    // ICU's const calls on it may run from several threads.
    const icu::TimeZone& zone(const std::string& region) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = zones.find(region);
        if (it == zones.end())
            it = zones.emplace(region, icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(region))).first;
        return *it->second;
    }
};

Zones& zones() {
    static Zones z;
    return z;
}

void offsetsAt(const std::string& region, std::int64_t utcSeconds, int& raw, int& dst) {
    std::int32_t rawMs = 0, dstMs = 0;
    UErrorCode status = U_ZERO_ERROR;
    zones().zone(region).getOffset(static_cast<UDate>(utcSeconds) * 1000.0, false, rawMs, dstMs, status);
    raw = U_FAILURE(status) ? 0 : rawMs / 60000;
    dst = U_FAILURE(status) ? 0 : dstMs / 60000;
}

bool isAbbreviation(const icu::UnicodeString& name, int offset, std::string& out) {
    out.clear();
    name.toUTF8String(out);
    if (out.size() < 2 || out.size() > 6) return false;
    for (char c : out)
        if (c < 'A' || c > 'Z') return false;
    // ICU writes 'GMT' for every offset it has no name for; it is the name of offset 0 only.
    return out != "GMT" || offset == 0;
}

}  // namespace

bool findTimeZoneRegion(std::string_view name, std::string& region) {
    const Zones& z = zones();
    auto it = z.byUpperName.find(ruko::asciiUpperText(name));
    if (it == z.byUpperName.end()) return false;
    region = it->second;
    return true;
}

int regionOffsetAt(const std::string& region, std::int64_t utcSeconds) {
    int raw = 0, dst = 0;
    offsetsAt(region, utcSeconds, raw, dst);
    return raw + dst;
}

int regionOffsetsOfLocal(const std::string& region, std::int64_t localSeconds, int offsets[2]) {
    // A region's offset changes at most once a day, so the offsets in force a day before and
    // after the wall clock time are the only ones it can have; each that maps back to the
    // same wall clock time is a reading of it.
    struct Reading {
        int offset;
        bool daylight;
    };
    Reading readings[2];
    int found = 0;
    for (std::int64_t probe : {localSeconds - 86400, localSeconds + 86400}) {
        const int candidate = regionOffsetAt(region, probe);
        int raw = 0, dst = 0;
        offsetsAt(region, localSeconds - candidate * 60, raw, dst);
        if (raw + dst != candidate || (found == 1 && readings[0].offset == candidate)) continue;
        readings[found++] = {candidate, dst != 0};
    }
    // Standard time first, or (both readings alike) the later instant, the smaller offset.
    if (found == 2 && (readings[0].daylight != readings[1].daylight
                           ? readings[0].daylight
                           : readings[1].offset < readings[0].offset))
        std::swap(readings[0], readings[1]);
    for (int k = 0; k < found; ++k) offsets[k] = readings[k].offset;
    return found;
}

bool regionOffsetOfLocal(const std::string& region, std::int64_t localSeconds, int& offset, OraError& err) {
    int offsets[2];
    if (regionOffsetsOfLocal(region, localSeconds, offsets) == 0) {
        err = oraError(1878, "specified field not found in datetime or interval");
        return false;
    }
    offset = offsets[0];
    return true;
}

bool regionAbbreviation(const std::string& region, std::int64_t utcSeconds, std::string& out) {
    int raw = 0, dst = 0;
    offsetsAt(region, utcSeconds, raw, dst);
    icu::UnicodeString canonical;
    UBool system = false;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(icu::UnicodeString::fromUTF8(region), canonical, system, status);
    if (U_FAILURE(status)) return false;
    // The American names are in ICU's en_US data, the European ones in en_GB.
    for (const char* locale : {"en_US", "en_GB"}) {
        status = U_ZERO_ERROR;
        std::unique_ptr<icu::TimeZoneNames> names(icu::TimeZoneNames::createInstance(icu::Locale(locale), status));
        if (U_FAILURE(status) || !names) continue;
        icu::UnicodeString name;
        names->getDisplayName(canonical, dst ? UTZNM_SHORT_DAYLIGHT : UTZNM_SHORT_STANDARD,
                              static_cast<UDate>(utcSeconds) * 1000.0, name);
        if (isAbbreviation(name, raw + dst, out)) return true;
    }
    return false;
}

}  // namespace localdb
