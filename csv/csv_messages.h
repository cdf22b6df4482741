// The texts the CSV export and load show the user, in the program's language (UTF-8).
#pragma once

#include <string>

#include "csv/csv_format.h"

namespace csv {

// The export's completion; `unreadable` values could not be read back (delimiter "none").
std::string exportDoneText(int rows, int unreadable);
// Data line `line` holds a character that `encoding` cannot write.
std::string notWritableText(int line, Encoding encoding);
std::string writeFailedText();

std::string loadCommitQuestionText(int rows);
std::string loadFailedText();
std::string loadDoneText(int rows);
std::string loadFailedAfterText(int rows);
// File line `line` is not valid in `encoding`.
std::string notReadableText(int line, Encoding encoding);

}  // namespace csv
