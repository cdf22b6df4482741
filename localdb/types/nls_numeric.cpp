// The thread's numeric characters and the conversions of number texts between the engine's
// '.' and the session's decimal character.
#include "localdb/types/nls_numeric.h"

namespace localdb {

namespace {

thread_local NumericCharacters active;

}  // namespace

NumericCharacters activeNumericCharacters() { return active; }

NumericCharactersScope::NumericCharactersScope(std::string_view pair) : saved_(active) {
    if (pair.size() == 2) active = NumericCharacters{pair[0], pair[1]};
}

NumericCharactersScope::~NumericCharactersScope() { active = saved_; }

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
