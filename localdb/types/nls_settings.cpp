// The supported languages and territories.
#include "localdb/types/nls_settings.h"

namespace localdb {

namespace {

// Both write English names, sort in binary order and report errors in English.
constexpr std::string_view kLanguages[] = {"AMERICAN", "ENGLISH"};

// Each territory's values are those Oracle's sessions report for it in NLS_SESSION_PARAMETERS.
constexpr NlsTerritory kTerritories[] = {
    {"AMERICA", "DD-MON-RR", "DD-MON-RR HH.MI.SSXFF AM", "DD-MON-RR HH.MI.SSXFF AM TZR",
     "HH.MI.SSXFF AM", "HH.MI.SSXFF AM TZR", ".,", "$", "AMERICA", "$", 0},
    {"GERMANY", "DD.MM.RR", "DD.MM.RR HH24:MI:SSXFF", "DD.MM.RR HH24:MI:SSXFF TZR", "HH24:MI:SSXFF",
     "HH24:MI:SSXFF TZR", ",.", "\xE2\x82\xAC", "GERMANY", "\xE2\x82\xAC", 1},
    {"JAPAN", "RR-MM-DD", "RR-MM-DD HH24:MI:SSXFF", "RR-MM-DD HH24:MI:SSXFF TZR",
     "HH24:MI:SSXFF", "HH24:MI:SSXFF TZR", ".,", "\xEF\xBF\xA5", "JAPAN", "\\", 0},
    {"UNITED KINGDOM", "DD-MON-RR", "DD-MON-RR HH24.MI.SSXFF", "DD-MON-RR HH24.MI.SSXFF TZR", "HH24.MI.SSXFF",
     "HH24.MI.SSXFF TZR", ".,", "\xC2\xA3", "UNITED KINGDOM", "\xE2\x82\xAC", 1},
};

}  // namespace

std::string_view findNlsLanguage(std::string_view upperName) {
    for (std::string_view l : kLanguages)
        if (l == upperName) return l;
    return {};
}

const NlsTerritory* findNlsTerritory(std::string_view upperName) {
    for (const NlsTerritory& t : kTerritories)
        if (t.name == upperName) return &t;
    return nullptr;
}

bool validNumericCharacters(std::string_view value) {
    if (value.size() != 2 || value[0] == value[1]) return false;
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '<' || c == '>') return false;
    }
    return true;
}

}  // namespace localdb
