// rukosql's UNLOAD and LOAD commands, in the manner of SQLcl's, over the export writer and the
// load reader:
//   UNLOAD [owner.]name TO 'file' [HEADER ON|OFF] [SEPARATOR COMMA|TAB]
//          [DELIMITER DOUBLE|SINGLE|NONE] [LIMIT n] [ENCODING UTF8|UTF8BOM|CP932]
//   LOAD [owner.]name FROM 'file' [KEY col[, col ...]] [HEADER ON|OFF] [SEPARATOR COMMA|TAB]
//        [DELIMITER DOUBLE|SINGLE|NONE] [COMMIT END|EVERY] [ENCODING UTF8|UTF8BOM|CP932]
// Defaults: header on, comma, double quote, every row, UTF-8, one commit at the end (made
// without asking). Every column of the table or view is exported, in column order; the load
// takes its columns from the first line (HEADER ON) or every column in column order (OFF).
// Names without double quotes are taken in capitals; the owner defaults to the user. Dates
// are written and read in the format YYYY/MM/DD HH24:MI:SS; VARCHAR2 values lose their
// trailing blanks on export, text values on load (the program's default).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_format.h"
#include "csv/csv_load.h"

class COciSession;

namespace csv {

struct CsvCommand {
    bool load = false;
    std::string owner;
    std::string name;
    std::string file;
    CsvFormat format;
    int rowLimit = -1;
    int commit = 0;
    std::vector<std::string> keys;
};

inline constexpr const char* kCommandDateFormat = "YYYY/MM/DD HH24:MI:SS";

// Whether `line` is an UNLOAD or a LOAD command (by its first word).
bool isCsvCommand(std::string_view line);
// The command of `text`; on a malformed one nothing, and `error` says what is wrong.
std::optional<CsvCommand> parseCsvCommand(std::string_view text, std::string_view user, std::string& error);
// Runs `command` on `session`; on success `report` is the line to print ("n rows written",
// "n rows loaded"), on failure `error` is the session's error or the reader's message.
bool runCsvCommand(COciSession& session, const CsvCommand& command, std::string& report, std::string& error);

}  // namespace csv
