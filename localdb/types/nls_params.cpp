// Reading the NLS parameter argument of the conversion functions.
#include "localdb/types/nls_params.h"

#include "base/ascii_case.h"
#include "localdb/types/nls_settings.h"

namespace localdb {

namespace {

OraError invalidParams() { return oraError(12702, "invalid NLS parameter string used in SQL function"); }

struct Setting {
    std::string name;   // upper case
    std::string value;  // as written
    bool quoted = false;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The next setting of `rest`; false at its end or on a fault (`bad` tells which).
bool nextSetting(std::string_view& rest, Setting& out, bool& bad) {
    bad = false;
    std::size_t p = 0;
    while (p < rest.size() && isBlank(rest[p])) ++p;
    if (p == rest.size()) return false;
    bad = true;
    const std::size_t nameStart = p;
    while (p < rest.size() && isNameChar(rest[p])) ++p;
    if (p == nameStart) return false;
    out.name = ruko::asciiUpperText(rest.substr(nameStart, p - nameStart));
    while (p < rest.size() && isBlank(rest[p])) ++p;
    if (p == rest.size() || rest[p] != '=') return false;
    ++p;
    while (p < rest.size() && isBlank(rest[p])) ++p;
    if (p == rest.size()) return false;
    if (rest[p] == '\'') {
        const std::size_t close = rest.find('\'', p + 1);
        if (close == std::string_view::npos) return false;
        out.value = std::string(rest.substr(p + 1, close - p - 1));
        out.quoted = true;
        p = close + 1;
    } else {
        const std::size_t valueStart = p;
        while (p < rest.size() && !isBlank(rest[p])) ++p;
        out.value = std::string(rest.substr(valueStart, p - valueStart));
        out.quoted = false;
    }
    if (p < rest.size() && !isBlank(rest[p])) return false;
    rest.remove_prefix(p);
    bad = false;
    return true;
}

}  // namespace

bool checkDateNlsParams(std::string_view text, OraError& err) {
    Setting s;
    bool bad = false;
    while (nextSetting(text, s, bad)) {
        if (s.name != "NLS_DATE_LANGUAGE" || findNlsLanguage(ruko::asciiUpperText(s.value)).empty()) {
            err = invalidParams();
            return false;
        }
    }
    if (bad) err = invalidParams();
    return !bad;
}

bool parseNumberNlsParams(std::string_view text, std::string& numericCharacters, OraError& err) {
    numericCharacters.clear();
    Setting s;
    bool bad = false;
    while (nextSetting(text, s, bad)) {
        bool ok = false;
        if (s.name == "NLS_NUMERIC_CHARACTERS") {
            ok = s.quoted && validNumericCharacters(s.value);
            if (ok) numericCharacters = s.value;
        } else if (s.name == "NLS_CURRENCY") {
            ok = s.quoted;
        } else if (s.name == "NLS_ISO_CURRENCY") {
            ok = findNlsTerritory(ruko::asciiUpperText(s.value)) != nullptr;
        }
        if (!ok) {
            err = invalidParams();
            return false;
        }
    }
    if (bad) err = invalidParams();
    return !bad;
}

}  // namespace localdb
