// Reading a CSV file: its physical lines, converted to UTF-8, and the fields of its header
// and data lines.
//
// Lines. The file is read as Windows reads a text file: a CR LF pair is one line end (an LF),
// so a line is the text up to an LF; its LF, and then a CR before it, are removed and noted
// (a record's continuation lines join it with what was removed). A UTF-8 byte-order mark at
// the start is skipped, and the file is then read as UTF-8 whatever encoding was asked for.
// A line whose bytes are not valid in the encoding stops the reading: failed() tells, with
// the line's number; nothing is replaced or dropped.
//
// Fields. A field runs to the next separator; a delimiter with a further delimiter after it
// in the record jumps the scan past that one, so the text between two delimiters
// (separators and line breaks included) belongs to the field. A delimiter at the field's
// first position and then one at its last position are dropped, and in a field that began
// with a delimiter a doubled delimiter stands for one (a file that never doubled reads as
// before: an undoubled inner delimiter stays as it is). The data reader joins the next lines
// to a record while an opening delimiter has no closing one, to the end of the file if need
// be: a record is never cut, whatever its length. Fields missing at the end are empty.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_format.h"
#include "csv/text_converter.h"

namespace csv {

class LineSource {
  public:
    LineSource(std::istream& in, Encoding encoding);

    // The next line without its line end; false at the end of the file or after a failure.
    bool next(std::string& line);
    // What next() removed from the end of the last line: "", "\n", "\r" or "\r\n".
    const std::string& removed() const { return removed_; }
    // The 1-based number of the last line read.
    int lineNumber() const { return lineNumber_; }
    // A line could not be converted (see the file comment); lineNumber() is that line.
    bool failed() const { return failed_; }
    Encoding encoding() const { return encoding_; }

  private:
    std::istream& in_;
    Encoding encoding_;
    std::optional<TextConverter> converter_;
    std::string raw_;
    std::string removed_;
    int lineNumber_ = 0;
    bool failed_ = false;
};

// The headings of a header line (its line end removed): at most `maxFields`, ending before
// the first empty heading.
std::vector<std::string> splitHeader(std::string_view line, const CsvFormat& format, std::size_t maxFields);

// The fields of one data record after another.
class DataRecordReader {
  public:
    DataRecordReader(LineSource& lines, const CsvFormat& format);

    // Starts the next record; false at the end of the file (or after a reading failure).
    bool nextRecord();
    // The line number where the current record starts.
    int recordLine() const { return recordLine_; }
    // The record's next field; empty when it is empty or missing.
    std::string nextField();

  private:
    LineSource& lines_;
    char separator_;
    std::optional<char> delimiter_;
    std::string record_;
    std::string more_;
    std::size_t start_ = 0;
    int recordLine_ = 0;
};

}  // namespace csv
