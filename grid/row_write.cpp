// The write-back statements: see the header.
#include "grid/row_write.h"

#include "base/sql_text.h"

namespace grid {

namespace {

// Turns a row's cell texts into UPDATE, INSERT and DELETE statements. The first two pass each cell
// through writtenValue, which trims, maps empty to none and asks isPlainNumber whether the text
// may go unquoted. Cells match columns by index, and a cell missing at the end counts as empty.
// The character tests are fixed ASCII ones, so the locale has no influence.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string qualified(const WriteTarget& t) {
    return ruko::sqlIdentifier(t.owner) + "." + ruko::sqlIdentifier(t.object);
}

}  // namespace

bool isPlainNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Refuses "", "-" and ".", while "5." and ".5" pass.
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        // An exponent needs a digit of its own: "1E" and "1E+" are refused, "1E+3" passes.
        if (i == start) return false;
    }
    // The whole text must be used up, because it goes into the statement unquoted: "1,5", "1.2.3"
    // and "5 " all stop early and are refused.
    return i == text.size();
}

std::string_view trimTrailing(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && isSpace(text[end - 1])) --end;
    return text.substr(0, end);
}

std::optional<std::string> writtenValue(const WriteColumn& column, std::string_view cell, bool trimValues) {
    const std::string_view value = trimValues ? trimTrailing(cell) : cell;
    // Tested after trimming, so a value of three blanks is written as NULL when trimming and as a
    // literal of three blanks otherwise.
    if (value.empty()) return std::nullopt;
    // A numeric column's other texts, such as "1,5", go as literals and leave the conversion to
    // the server.
    if (column.numeric && isPlainNumber(value)) return std::string(value);
    return ruko::sqlLiteral(value);
}

std::string updateStatement(const WriteTarget& target, std::span<const std::string> cells,
                            std::string_view rowid) {
    std::string sql = "UPDATE " + qualified(target) + " SET ";
    for (std::size_t i = 0; i < target.columns.size(); ++i) {
        if (i > 0) sql += " , ";
        sql += ruko::sqlIdentifier(target.columns[i].name);
        // The cell text may be a temporary here; writtenValue returns a string of its own, so
        // nothing points to it afterwards.
        const auto value =
            writtenValue(target.columns[i], i < cells.size() ? cells[i] : "", target.trimValues);
        sql += value ? " = " + *value : std::string(" = NULL ");
    }
    sql += " WHERE ROWID = " + ruko::sqlLiteral(rowid);
    return sql;
}

std::string insertStatement(const WriteTarget& target, std::span<const std::string> cells) {
    std::string sql = "INSERT INTO " + qualified(target) + " VALUES ( ";
    for (std::size_t i = 0; i < target.columns.size(); ++i) {
        if (i > 0) sql += " , ";
        // An empty cell still writes NULL: with no column list, leaving it out would shift the
        // later values into the wrong columns.
        sql += writtenValue(target.columns[i], i < cells.size() ? cells[i] : "", target.trimValues)
                   .value_or("NULL");
    }
    sql += " )";
    return sql;
}

std::string deleteStatement(const WriteTarget& target, std::string_view rowid) {
    return "DELETE FROM " + qualified(target) + " WHERE ROWID = " + ruko::sqlLiteral(rowid);
}

}  // namespace grid
