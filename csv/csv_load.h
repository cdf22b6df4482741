// The CSV load without a window: the columns a file's fields go to, the statements built for
// each record, and the run that reads the file into a table on the main session.
//
// Every value reaches the statements bound to a placeholder (the server converts it as it
// would a literal: a number column's text to a number, a date's in the session's format), or,
// in the key test of a CHAR column, as a literal with its quotes doubled; every column name is
// a quoted identifier. So no text of the file can become part of a statement, and the
// statements' texts repeat from record to record, which lets the server keep them prepared.
// A failed UPDATE is shown with its values written as literals.
//
// Each record: without a key, an INSERT. With keys (the first key slot names a loaded column,
// matched ignoring case), the rows with the record's key values are counted first (an empty
// key value is tested with IS NULL): none, an INSERT; else an UPDATE of the other columns;
// when every loaded column is a key, a matching row is left as it is and counted.
//
// Transaction: with commit every 100 the load commits after each 100th row and at the end;
// with commit once at the end the work of a load that succeeded stays open for the caller
// (who asks the user or commits). A load that fails rolls back what is not committed.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_format.h"

class COciSession;

namespace csv {

inline constexpr int kKeySlots = 5;
inline constexpr int kCommitEvery = 100;

// One item of the table's column list, in list order.
struct TableColumn {
    std::string name;
    std::string type;  // the list's data type name
    bool marked = false;
};

struct LoadOptions {
    CsvFormat format;  // header 0: the first line holds names; 1: it is data
    int priority = 0;  // 0: columns named by the first line; 1: the marked list columns
    int commit = 0;    // 0: once at the end; 1: every 100 rows
    bool rtrim = true;
    std::array<std::string, kKeySlots> keys;
};

// A file's column as the load maps it.
struct LoadColumn {
    std::string name;
    bool number = false;
    // A CHAR column: its key test compares with a literal, which the server compares blank-padded
    // (a bound text would be compared unpadded and miss 'AB  ' for 'AB').
    bool fixedChar = false;
};

// The columns of the load: the headings (header 0 and priority 0) or the marked list columns,
// with their number and CHAR flags (exact name, type exactly "NUMBER" or "CHAR").
std::vector<LoadColumn> loadColumns(const std::vector<std::string>& headings,
                                    const std::vector<TableColumn>& list, bool fromHeadings);

using Value = std::optional<std::string>;

// A field as a value of the statements: nothing (NULL) for an empty field; trailing white
// space removed from a text column's value when `rtrim`.
Value loadValue(std::string_view field, bool number, bool rtrim);

struct BoundStatement {
    std::string sql;  // empty: no such statement
    std::vector<Value> values;
};

// The statements of one record, from its values in column order.
struct RecordStatements {
    BoundStatement insert;
    BoundStatement count;   // none without a key check
    BoundStatement update;  // none when every column is a key
};

class StatementBuilder {
  public:
    StatementBuilder(std::string_view owner, std::string_view table, std::vector<LoadColumn> columns,
                     const std::array<std::string, kKeySlots>& keys);
    bool keyCheck() const { return keyPositions_[0] >= 0; }
    const std::vector<LoadColumn>& columns() const { return columns_; }
    RecordStatements build(const std::vector<Value>& values) const;
    // The UPDATE of `values` with each value written as a literal, to show.
    std::string shownUpdate(const std::vector<Value>& values) const;

  private:
    bool isKey(std::size_t column) const;
    std::string target_;
    std::string insertHead_;
    std::vector<LoadColumn> columns_;
    std::array<int, kKeySlots> keyPositions_{-1, -1, -1, -1, -1};
};

struct LoadResult {
    enum class Outcome {
        Done,
        FileNotOpened,
        StatementFailed,  // `error`: the session's text; for an UPDATE `statement` holds it
        CommitFailed,     // `error`: the session's text
        NotReadable,      // line `line` is not valid in the file's encoding
    };
    Outcome outcome = Outcome::Done;
    int rows = 0;       // records loaded (inserted, updated or left as they were)
    int committed = 0;  // of those, committed by the load itself
    int line = 0;       // the file line of the record that failed
    std::string error;
    std::string statement;
    Encoding encoding = Encoding::Utf8;  // the encoding the file was read in
};

using LoadProgress = std::function<void(int rows)>;

// Loads the file at `path` into "owner"."table" (whose column list is `list`) on `session`.
LoadResult loadCsvFile(COciSession& session, std::string_view owner, std::string_view table,
                       const std::vector<TableColumn>& list, const LoadOptions& options,
                       const std::string& path, const LoadProgress& progress = {});

}  // namespace csv
