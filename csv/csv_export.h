// The CSV export without a window: the column table, the query, the header and data lines,
// and the writer that streams the rows of the query from the cursor into the file.
//
// Line rules: every line ends with CR LF; fields are separated by the separator; a NULL is an
// empty field without delimiters; a NUMBER value is never enclosed; any other value (and
// every heading) is enclosed in the delimiter, with every delimiter character inside it
// doubled, so the load reads it back as one. An LF inside a value is written as CR LF like
// every line end, and the load reads a CR LF as an LF, so the value comes back exactly. With the delimiter
// "none" a value holding the separator or a line break is still written, and counted: it cannot be read back.
//
// The writer holds one line at a time (memory does not grow with the rows) and stops
// fetching once the row limit is reached.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_format.h"

class COciSession;

namespace csv {

struct CsvColumn {
    std::string name;
    std::string type;     // the list's data type name: "VARCHAR2", "NUMBER", "DATE", ...
    std::string comment;  // empty for views and saved queries
};

// "SELECT ... FROM "owner"."object"" and `tail` (the condition clause): DATE and NUMBER
// columns through TO_CHAR, every name as a quoted identifier.
std::string exportQuery(const std::vector<CsvColumn>& columns, std::string_view owner,
                        std::string_view object, std::string_view tail);

// The header line with its CR LF: the comment as heading when `preferComments` and the
// column has one, else the name.
std::string headerLine(const std::vector<CsvColumn>& columns, const CsvFormat& format, bool preferComments);

// Appends one data field (without the separator before it) to `line`: a NUMBER as it is,
// enclosed only when it holds the separator (a decimal comma). `unreadable` counts a value that
// the delimiter "none" cannot carry.
void appendDataField(std::string& line, std::string_view value, bool isNull, std::string_view type,
                     const CsvFormat& format, bool rtrim, int& unreadable);

// Trailing blanks, TAB, CR, LF, VT and FF removed.
std::string_view trimTrailingSpace(std::string_view text);

struct ExportSpec {
    std::vector<CsvColumn> columns;
    std::string query;
    CsvFormat format;
    bool preferComments = false;
    int rowLimit = -1;  // -1: every row
    bool rtrim = true;
};

struct ExportResult {
    enum class Outcome {
        Done,
        FileNotOpened,   // nothing written
        QueryFailed,     // the header line (if any) written; `error` is the session's text
        FetchFailed,     // the rows before the failure written; `error` is the session's text
        NotConvertible,  // the value of data line `rows + 1` has a character the encoding lacks
        WriteFailed,     // the file could not take what was written (a full disk)
    };
    Outcome outcome = Outcome::Done;
    int rows = 0;
    int unreadable = 0;
    std::string error;
};

// Called now and then with the data lines written so far.
using Progress = std::function<void(int rows)>;

// Creates (or empties) the file at `path` and writes the export of `spec` into it, running
// the query on `session`.
ExportResult writeCsvFile(COciSession& session, const ExportSpec& spec, const std::string& path,
                          const Progress& progress = {});

}  // namespace csv
