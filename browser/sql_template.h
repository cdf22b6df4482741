// The browser's name for the filler of its SQL templates: the one in base/sql_text.h, so the
// browser's queries and every other level fill templates the same literal-safe way.
#pragma once

#include "base/sql_text.h"

namespace browser {

using ruko::fillLiterals;

}  // namespace browser
