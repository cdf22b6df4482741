// The export's lines and its streaming writer: see the header.
#include "csv/csv_export.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/ascii_case.h"
#include "base/sql_text.h"
#include "csv/text_converter.h"
#include "db/oci_session.h"

namespace csv {

namespace {

// Streams the rows of a query into a CSV file without holding the whole result in memory. Each
// fetched row is built as one line of text, converted to the file's encoding and added to a chunk,
// which goes to the file when it is large enough and once more at the end. Query text, heading
// line and data fields come from separate functions that depend only on their arguments, while
// writeCsvFile alone deals with the session and the file. The columns given to exportQuery must be
// the ones in the ExportSpec, in the same order, because each field is formatted by the type at
// its position.
constexpr int kProgressEvery = 1000;
constexpr std::size_t kWriteChunk = 1 << 16;

// A text as it stands in the file: an LF written as CR LF, as every line end is (the reader
// reads CR LF back as LF, so the value returns exactly), a delimiter doubled.
void appendEnclosed(std::string& line, std::string_view text, std::optional<char> delimiter) {
    // With a double quote as delimiter, a"b becomes "a""b". Without a delimiter only the line
    // feeds are changed.
    if (delimiter) line += *delimiter;
    for (const char c : text) {
        if (c == '\n')
            line += '\r';
        else if (delimiter && c == *delimiter)
            line += c;
        line += c;
    }
    if (delimiter) line += *delimiter;
}

// Closes the file on the early returns, where the result of fclose is not looked at.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

// Returns a view into `text`, so it is valid only as long as the text is. A value made only of
// blanks gives an empty view.
std::string_view trimTrailingSpace(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0) {
        const char c = text[n - 1];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') break;
        --n;
    }
    return text.substr(0, n);
}

// NUMBER ID and VARCHAR2 NAME of SCOTT.EMP give SELECT TO_CHAR( "ID" ) , "NAME" FROM
// "SCOTT"."EMP". `tail` is appended as it stands and has to bring its own leading space. `columns`
// must not be empty.
std::string exportQuery(const std::vector<CsvColumn>& columns, std::string_view owner,
                        std::string_view object, std::string_view tail) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) sql += " , ";
        const CsvColumn& c = columns[i];
        if (c.type == "DATE" || c.type == "NUMBER")
            sql += "TO_CHAR( " + ruko::sqlIdentifier(c.name) + " )";
        else
            sql += ruko::sqlIdentifier(c.name);
    }
    sql += " FROM " + ruko::sqlIdentifier(owner) + "." + ruko::sqlIdentifier(object);
    sql += tail;
    return sql;
}

std::string headerLine(const std::vector<CsvColumn>& columns, const CsvFormat& format, bool preferComments) {
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) line += separatorChar(format);
        const CsvColumn& c = columns[i];
        appendEnclosed(line, preferComments && !c.comment.empty() ? c.comment : c.name,
                       delimiterChar(format));
    }
    line += "\r\n";
    return line;
}

void appendDataField(std::string& line, std::string_view value, bool isNull, std::string_view type,
                     const CsvFormat& format, bool rtrim, int& unreadable) {
    // A NULL leaves nothing between the separators, whereas an empty value that is not NULL still
    // gets its pair of delimiters.
    if (isNull) return;
    const std::optional<char> delimiter = delimiterChar(format);
    if (!delimiter &&
        value.find_first_of(std::string{separatorChar(format), '\r', '\n'}) != std::string_view::npos)
        ++unreadable;
    // A number is never enclosed, unless the session's decimal character is the separator
    // (NLS_NUMERIC_CHARACTERS = ',.' in a comma-separated file): enclosed, it reads back.
    if (ruko::equalsIgnoringCase(type, "NUMBER") &&
        (!delimiter || value.find(separatorChar(format)) == std::string_view::npos)) {
        line.append(value);
        return;
    }
    appendEnclosed(line, rtrim && type == "VARCHAR2" ? trimTrailingSpace(value) : value, delimiter);
}

ExportResult writeCsvFile(COciSession& session, const ExportSpec& spec, const std::string& path,
                          const Progress& progress) {
    ExportResult result;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        result.outcome = ExportResult::Outcome::FileNotOpened;
        return result;
    }
    TextConverter converter(spec.format.encoding, TextConverter::Direction::ToFile);
    std::string chunk;
    // A chunk passes the flush threshold by up to one line before it is emptied, so the spare room
    // avoids most reallocations.
    chunk.reserve(kWriteChunk * 2);
    bool writeFailed = false;
    // A failure is only remembered here, since the lambda cannot end the export; the row loop
    // checks the flag after each line.
    const auto flush = [&] {
        if (!chunk.empty() && std::fwrite(chunk.data(), 1, chunk.size(), file.get()) != chunk.size())
            writeFailed = true;
        chunk.clear();
    };
    // The mark has to be the first bytes of the file, so it enters the chunk ahead of the heading.
    if (spec.format.encoding == Encoding::Utf8Bom) chunk.append(kByteOrderMark);
    if (spec.format.header == 0 &&
        !converter.convert(headerLine(spec.columns, spec.format, spec.preferComments), chunk)) {
        result.outcome = ExportResult::Outcome::NotConvertible;
        return result;
    }

    COciCursor cursor;
    if (session.OpenCursor(spec.query, cursor) != 0) {
        flush();
        result.outcome = ExportResult::Outcome::QueryFailed;
        result.error = session.GetErrorText();
        return result;
    }
    // The smaller count keeps the index into spec.columns in range if the query returns more
    // columns than the spec lists.
    const int columns = std::min<int>(session.GetColumnCount(cursor), static_cast<int>(spec.columns.size()));
    std::string line;
    bool fetchFailed = false;
    bool notConvertible = false;
    // The limit is tested before the fetch, so a limit of 0 fetches nothing and leaves just the
    // heading.
    while (spec.rowLimit < 0 || result.rows < spec.rowLimit) {
        if (session.Fetch(cursor) != 0) {
            // Fetch returns nonzero both at the end of the rows and on an error; the status tells
            // them apart.
            fetchFailed = session.GetStatus() != oci::OCI_NO_DATA;
            break;
        }
        line.clear();
        for (int c = 0; c < columns; ++c) {
            if (c > 0) line += separatorChar(spec.format);
            const bool isNull = session.IsNull(cursor, c);
            appendDataField(line, isNull ? std::string_view() : session.GetText(cursor, c), isNull,
                            spec.columns[static_cast<std::size_t>(c)].type, spec.format, spec.rtrim,
                            result.unreadable);
        }
        line += "\r\n";
        // A failed conversion may already have added part of the line, so the chunk is cut back to
        // this size.
        const std::size_t before = chunk.size();
        if (!converter.convert(line, chunk)) {
            chunk.resize(before);
            notConvertible = true;
            break;
        }
        ++result.rows;
        if (chunk.size() >= kWriteChunk) flush();
        if (progress && result.rows % kProgressEvery == 0) progress(result.rows);
        if (writeFailed) break;
    }
    if (fetchFailed) {
        result.outcome = ExportResult::Outcome::FetchFailed;
        // The text is copied before the cursor is closed, as closing is a further call on the
        // session.
        result.error = session.GetErrorText();
        session.CloseCursorKeepingStatus(cursor);
    } else {
        session.CloseCursor(cursor);
    }
    // The line that could not be converted is not written, nor any part of it.
    if (notConvertible) result.outcome = ExportResult::Outcome::NotConvertible;
    // Runs after a failed fetch or conversion as well, so the complete rows before it reach the
    // file.
    flush();
    // Buffered data may meet a full disk only at the close, so its result counts. Releasing the
    // pointer first prevents a second close by FileCloser.
    if (std::fclose(file.release()) != 0) writeFailed = true;
    // Comes last so that a write failure replaces any other outcome.
    if (writeFailed) result.outcome = ExportResult::Outcome::WriteFailed;
    return result;
}

}  // namespace csv
