// The thread's NLS settings and the conversions of number texts between the engine's '.' and
// the session's decimal character.
#include "localdb/types/nls_active.h"

namespace localdb {

namespace {

thread_local ActiveNls active;

}  // namespace

ActiveNls activeNls() { return active; }

ActiveNlsScope::ActiveNlsScope(std::string_view numericCharacters, int firstWeekday) : saved_(active) {
    if (numericCharacters.size() == 2) {
        active.decimal = numericCharacters[0];
        active.group = numericCharacters[1];
    }
    active.firstWeekday = firstWeekday;
}

ActiveNlsScope::~ActiveNlsScope() { active = saved_; }

void localizeNumberText(std::string& text, char decimal) {
    if (decimal == '.') return;
    for (char& c : text)
        if (c == '.') c = decimal;
}

bool canonicalNumberText(std::string_view text, char decimal, std::string& buffer, std::string_view& out) {
    out = text;
    if (decimal == '.') return true;
    const std::size_t at = text.find(decimal);
    if (text.find('.') != std::string_view::npos) return false;
    if (at == std::string_view::npos) return true;
    buffer.assign(text);
    buffer[at] = '.';
    out = buffer;
    return true;
}

}  // namespace localdb
