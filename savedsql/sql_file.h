// The saved-query SQL file: one saved query per file, as text lines.
//
// The file, in its logical form (line feed only), in this order:
//   "--Name : " name                 always
//   "--DtFm : " date format          when the date format is not empty
//   "--Head : ", "--Sepa : ",        header, separator, delimiter, limit as decimal integers,
//   "--Enc : ", "--Lim : "           each when it is not its run-time choice (2, 2, 3, 2)
//   "--LimCnt : " limit count        when it is not 999999999
//   the SQL text, a line feed
//   "/"
// On disk every line feed is CR LF, those inside the SQL text included, so a text whose lines
// the dialogs separated with CR LF is written with CR CR LF between them; reading turns each
// CR LF back into one line feed, so an exported file reads back into the same record.
//
// Reading compares the option prefixes without regard to ASCII letter case, in the order
// above; any other line that begins with neither "/" nor "--" is appended to the SQL text with
// its line end, and the rest are dropped. The whole file makes one record (several queries
// ended by "/" run together, the last option lines win); the end of the SQL text loses one CR,
// then one line feed, then one CR. A line is read whole, however long. Values are not checked.
//
// These functions work on UTF-8 text; the bytes of a file pass through text_encoding.h.
#pragma once

#include <string>
#include <string_view>

#include "savedsql/saved_query.h"

namespace savedsql {

// The file's content for `query`, with CR LF line ends.
std::string sqlFileText(const SavedQuery& query);

// The record read from a file's content, as imported into `slot`: without a name line the
// name is "SQL" and the slot number; options without a line keep their run-time choices.
SavedQuery parseSqlFile(std::string_view text, int slot);

}  // namespace savedsql
