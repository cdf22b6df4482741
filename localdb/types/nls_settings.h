// The national-language settings a session may take: the languages and territories whose
// every effect the engine reproduces, and the checks of an NLS_NUMERIC_CHARACTERS value.
//
// A language or territory is listed only when everything it sets is what the engine does:
// month and day names, the default date format, the decimal and group characters, the first
// day of the week (TO_CHAR's D, TRUNC(date, 'D')), the sort order and the language of the
// error messages. Oracle's other languages and territories change one of these and stay
// refused with ORA-12705.
#pragma once

#include <string_view>

namespace localdb {

struct NlsTerritory {
    std::string_view name;               // as Oracle names it, upper case
    std::string_view dateFormat;         // the NLS_DATE_FORMAT it brings
    std::string_view timestampFormat;    // NLS_TIMESTAMP_FORMAT
    std::string_view timestampTzFormat;  // NLS_TIMESTAMP_TZ_FORMAT
    std::string_view timeFormat, timeTzFormat;  // NLS_TIME_FORMAT, NLS_TIME_TZ_FORMAT (not settable)
    std::string_view numericCharacters;  // decimal character, then group separator
    std::string_view currency, isoCurrency, dualCurrency;
    int firstWeekday;  // 0 Sunday, 1 Monday
};

// The language named `upperName` (AMERICAN or ENGLISH) as stored, or empty when not supported.
std::string_view findNlsLanguage(std::string_view upperName);
// The territory named `upperName`, or null when not supported.
const NlsTerritory* findNlsTerritory(std::string_view upperName);

// The decimal character and group separator of the database (NLS_DATABASE_PARAMETERS), which a
// session has until it sets NLS_NUMERIC_CHARACTERS or NLS_TERRITORY (nls_active.h).
inline constexpr std::string_view kDatabaseNumericCharacters = ".,";

// Whether `value` is a valid NLS_NUMERIC_CHARACTERS value as Oracle checks it: two different
// single-byte characters, neither a digit nor '+', '-', '<' or '>'.
bool validNumericCharacters(std::string_view value);

}  // namespace localdb
