// The NLS parameter argument of TO_CHAR, TO_DATE and TO_NUMBER: settings "NAME = value"
// separated by blanks, any case, a value either a name or a text in single quotes
// ("NLS_NUMERIC_CHARACTERS = ',.'"). A date takes NLS_DATE_LANGUAGE, a number
// NLS_NUMERIC_CHARACTERS, NLS_CURRENCY and NLS_ISO_CURRENCY; anything else, and a value the
// engine does not take, is ORA-12702.
#pragma once

#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"

namespace localdb {

// The date settings: NLS_DATE_LANGUAGE of a language nls_settings.h lists, whose names are the
// ones the engine writes and reads already.
bool checkDateNlsParams(std::string_view text, OraError& err);

// The number settings; `numericCharacters` is left empty when the text does not set them.
// NLS_CURRENCY (any text) and NLS_ISO_CURRENCY (a territory nls_settings.h lists) are checked
// only: no element of the engine's number models writes a currency of the session.
bool parseNumberNlsParams(std::string_view text, std::string& numericCharacters, OraError& err);

}  // namespace localdb
