// The NLS settings of the session whose statement runs on this thread, for the conversions that
// follow them: the decimal character and group separator (NLS_NUMERIC_CHARACTERS) of the
// implicit conversions between NUMBER and text and of the D and G elements of number format
// models, and the territory's first day of the week (TO_CHAR's D, TRUNC and ROUND by 'D').
//
// The engine's own number texts (numberText, decimalText, parseDecimal, SQL literals) always
// write and read '.'; the session's characters apply only where Oracle converts for the user:
// TO_CHAR and TO_NUMBER, a text in a NUMBER context, a number in a text context, the text a
// query gives its client. SQL functions run inside SQLite's calls and reach no session, so
// the function layer sets the session's settings for the thread for the length of each call
// (ActiveNlsScope); without one they are the database's: '.,' and Sunday.
#pragma once

#include <string>
#include <string_view>

namespace localdb {

struct ActiveNls {
    char decimal = '.';
    char group = ',';
    int firstWeekday = 0;  // 0 Sunday, 1 Monday
};

// The settings in force on this thread.
ActiveNls activeNls();

// Sets the settings from an NLS_NUMERIC_CHARACTERS value (two characters, checked by
// validNumericCharacters; empty keeps the characters in force) and a first day of the week for
// its lifetime, then restores the ones before.
class ActiveNlsScope {
  public:
    ActiveNlsScope(std::string_view numericCharacters, int firstWeekday);
    ~ActiveNlsScope();
    ActiveNlsScope(const ActiveNlsScope&) = delete;
    ActiveNlsScope& operator=(const ActiveNlsScope&) = delete;

  private:
    ActiveNls saved_;
};

// The engine's text of a number (with '.') as the user sees it: each '.' becomes `decimal`.
void localizeNumberText(std::string& text, char decimal);
inline void localizeNumberText(std::string& text) { localizeNumberText(text, activeNls().decimal); }

// A user's number text as the engine reads it: `decimal` becomes '.'. False when the text has a
// '.' that is not the decimal character (Oracle then fails the conversion with ORA-01722).
// `out` views `text` itself when nothing changes, else `buffer`.
bool canonicalNumberText(std::string_view text, char decimal, std::string& buffer, std::string_view& out);
inline bool canonicalNumberText(std::string_view text, std::string& buffer, std::string_view& out) {
    return canonicalNumberText(text, activeNls().decimal, buffer, out);
}

}  // namespace localdb
