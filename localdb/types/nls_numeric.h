// The decimal character and group separator (NLS_NUMERIC_CHARACTERS) that the implicit
// conversions between NUMBER and text, and the D and G elements of number format models, use.
//
// The engine's own number texts (numberText, decimalText, parseDecimal, SQL literals) always
// write and read '.'; the session's characters apply only where Oracle converts for the user:
// TO_CHAR and TO_NUMBER, a text in a NUMBER context, a number in a text context, the text a
// query gives its client. SQL functions run inside SQLite's calls and reach no session, so
// the function layer sets the session's pair for the thread for the length of each call
// (NumericCharactersScope); without one the pair is the database's '.,'.
#pragma once

#include <string>
#include <string_view>

namespace localdb {

struct NumericCharacters {
    char decimal = '.';
    char group = ',';
};

// The pair in force on this thread.
NumericCharacters activeNumericCharacters();

// Sets the pair from an NLS_NUMERIC_CHARACTERS value (two characters, checked by
// validNumericCharacters) for its lifetime, then restores the one before.
class NumericCharactersScope {
  public:
    explicit NumericCharactersScope(std::string_view pair);
    ~NumericCharactersScope();
    NumericCharactersScope(const NumericCharactersScope&) = delete;
    NumericCharactersScope& operator=(const NumericCharactersScope&) = delete;

  private:
    NumericCharacters saved_;
};

// The engine's text of a number (with '.') as the user sees it: each '.' becomes `decimal`.
void localizeNumberText(std::string& text, char decimal);
inline void localizeNumberText(std::string& text) { localizeNumberText(text, activeNumericCharacters().decimal); }

// A user's number text as the engine reads it: `decimal` becomes '.'. False when the text has a
// '.' that is not the decimal character (Oracle then fails the conversion with ORA-01722).
// `out` views `text` itself when nothing changes, else `buffer`.
bool canonicalNumberText(std::string_view text, char decimal, std::string& buffer, std::string_view& out);
inline bool canonicalNumberText(std::string_view text, std::string& buffer, std::string_view& out) {
    return canonicalNumberText(text, activeNumericCharacters().decimal, buffer, out);
}

}  // namespace localdb
