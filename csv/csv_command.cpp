// Reading and running UNLOAD and LOAD.
#include "csv/csv_command.h"

#include "base/command_tokens.h"
#include "base/sql_text.h"
#include "core/catalog_queries/detail_queries.h"
#include "csv/csv_export.h"
#include "db/oci_session.h"
#include "db/row_loop.h"

namespace csv {

namespace {

using ruko::CommandToken;

// Turns the text of one UNLOAD or LOAD command into a CsvCommand and carries it out on an Oracle
// session. Parsing touches no database: it stores the options as the index numbers CsvFormat works
// with and refuses malformed text with a message. Running first sets the session's date format,
// then lists the columns of the table or view, and hands them with the options to writeCsvFile or
// loadCsvFile. The outcome that comes back becomes either the report or the error text, and the
// returned bool tells the caller which of the two to read.
constexpr const char* kUnloadUsage =
    "usage: UNLOAD [owner.]name TO 'file' [HEADER ON|OFF] [SEPARATOR COMMA|TAB] [DELIMITER "
    "DOUBLE|SINGLE|NONE] "
    "[LIMIT n] [ENCODING UTF8|UTF8BOM|CP932]";
constexpr const char* kLoadUsage =
    "usage: LOAD [owner.]name FROM 'file' [KEY col[, col ...]] [HEADER ON|OFF] [SEPARATOR COMMA|TAB] "
    "[DELIMITER DOUBLE|SINGLE|NONE] [COMMIT END|EVERY] [ENCODING UTF8|UTF8BOM|CP932]";

// The index of `word` among `choices`, or -1.
int choiceOf(const CommandToken& t, std::initializer_list<const char*> choices) {
    int i = 0;
    for (const char* c : choices) {
        if (t.isWord(c)) return i;
        ++i;
    }
    return -1;
}

// Takes plain digits only, so a sign or a decimal point is refused. The limit of nine digits keeps
// std::stoi inside the range of int: 999999999 fits, while 9999999999 would make it throw. `out`
// is left alone when the result is false.
bool readCount(const CommandToken& t, int& out) {
    if (t.kind != CommandToken::Kind::Word || t.text.empty() || t.text.size() > 9) return false;
    for (const char c : t.text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(t.text);
    return true;
}

struct ListedColumn {
    std::string name, type, comment;
};

// Succeeds only with at least one column in `out`, which exportQuery relies on for a valid select
// list.
bool listColumns(COciSession& session, const CsvCommand& c, std::vector<ListedColumn>& out,
                 std::string& error) {
    using catalog::columnIndex;
    using catalog::kTableColumns;
    const std::string sql = ruko::fillLiterals(kTableColumns.text, {c.owner, c.name});
    const int rc = ruko::db::forEachRow(session, sql, [&](COciCursor& cursor) {
        ListedColumn col;
        col.name = session.GetText(cursor, columnIndex(kTableColumns, "COLUMN_NAME"));
        col.type = session.GetText(cursor, columnIndex(kTableColumns, "DATA_TYPE"));
        col.comment = session.GetText(cursor, columnIndex(kTableColumns, "COMMENTS"));
        out.push_back(std::move(col));
    });
    if (rc != 0) {
        error = session.GetErrorText();
        return false;
    }
    // A dictionary query on an unknown name succeeds with no rows, so the empty list is what
    // reveals a wrong owner or table name.
    if (out.empty()) {
        error = std::string(c.load ? "LOAD" : "UNLOAD") + ": table or view " + c.owner + "." + c.name +
                " does not exist";
        return false;
    }
    return true;
}

}  // namespace

// Looks no further than the first word, so a LOAD with a broken remainder still counts as one and
// gets its usage message from parseCsvCommand.
bool isCsvCommand(std::string_view line) {
    ruko::CommandTokens tokens(line);
    const CommandToken first = tokens.next();
    return first.isWord("UNLOAD") || first.isWord("LOAD");
}

std::optional<CsvCommand> parseCsvCommand(std::string_view text, std::string_view user, std::string& error) {
    ruko::CommandTokens tokens(text);
    CommandToken t = tokens.next();
    CsvCommand c;
    c.load = t.isWord("LOAD");
    const char* usage = c.load ? kLoadUsage : kUnloadUsage;
    const auto bad = [&](std::string why) -> std::optional<CsvCommand> {
        error = std::move(why);
        return std::nullopt;
    };
    if (!c.load && !t.isWord("UNLOAD")) return bad(kUnloadUsage);
    CommandToken name = tokens.next();
    if (!name.isName()) return bad(usage);
    // Whether the first name is an owner or the object is known only once the next token is seen.
    // For SCOTT.EMP the point moves SCOTT to the owner and EMP is read as the name; for EMP alone
    // the user stays as owner.
    c.owner = std::string(user);
    t = tokens.next();
    if (t.kind == CommandToken::Kind::Point) {
        c.owner = name.text;
        name = tokens.next();
        if (!name.isName()) return bad(usage);
        t = tokens.next();
    }
    c.name = name.text;
    if (!t.isWord(c.load ? "FROM" : "TO")) return bad(usage);
    t = tokens.next();
    if (t.kind != CommandToken::Kind::Text || t.text.empty())
        return bad(std::string(c.load ? "LOAD: the file name must be given as a quoted text after FROM"
                                      : "UNLOAD: the file name must be given as a quoted text after TO"));
    c.file = t.text;
    t = tokens.next();
    // Options may come in any order, each a word followed by its value. The value is read before
    // the word is checked, so an option left without one at the end of the text matches no branch
    // and ends in the usage message. A repeated option overwrites the earlier choice, except KEY,
    // which is accepted once.
    while (t.kind != CommandToken::Kind::End) {
        const CommandToken value = tokens.next();
        // The position in each word list is the stored value, so the order of the words matters:
        // TAB is at index 1 of COMMA, TAB, and separatorChar turns 1 into a tab. The ENCODING
        // words must follow the order of the Encoding enum for the same reason.
        int choice = -1;
        if (t.isWord("HEADER") && (choice = choiceOf(value, {"ON", "OFF"})) >= 0) {
            c.format.header = choice;
        } else if (t.isWord("SEPARATOR") && (choice = choiceOf(value, {"COMMA", "TAB"})) >= 0) {
            c.format.separator = choice;
        } else if (t.isWord("DELIMITER") && (choice = choiceOf(value, {"DOUBLE", "SINGLE", "NONE"})) >= 0) {
            c.format.delimiter = choice;
        } else if (t.isWord("ENCODING") && (choice = choiceOf(value, {"UTF8", "UTF8BOM", "CP932"})) >= 0) {
            c.format.encoding = static_cast<Encoding>(choice);
        } else if (!c.load && t.isWord("LIMIT") && readCount(value, c.rowLimit)) {
        } else if (c.load && t.isWord("COMMIT") && (choice = choiceOf(value, {"END", "EVERY"})) >= 0) {
            c.commit = choice;
        } else if (c.load && t.isWord("KEY") && value.isName() && c.keys.empty()) {
            c.keys.push_back(value.text);
            // Reads on for as long as commas follow. For KEY A, B HEADER ON the loop ends with `t`
            // holding HEADER, the start of the next option.
            for (t = tokens.next(); t.kind == CommandToken::Kind::Comma; t = tokens.next()) {
                const CommandToken key = tokens.next();
                if (!key.isName()) return bad(usage);
                c.keys.push_back(key.text);
            }
            // runCsvCommand copies the keys into the slots of LoadOptions without a check of its
            // own, so the count has to be bounded here.
            if (c.keys.size() > static_cast<std::size_t>(kKeySlots))
                return bad("LOAD: at most " + std::to_string(kKeySlots) + " key columns");
            // `t` already holds the next option word; reading another token at the foot of the
            // loop would skip it.
            continue;
        } else {
            return bad(usage);
        }
        t = tokens.next();
    }
    return c;
}

bool runCsvCommand(COciSession& session, const CsvCommand& c, std::string& report, std::string& error) {
    // Must run before any row is read or written: exportQuery uses TO_CHAR without a format, so
    // dates take their shape from this session setting. It stays in force on the session after the
    // command ends.
    const std::string alter = ruko::fillLiterals("ALTER SESSION SET NLS_DATE_FORMAT = '%s'",
                                                 {std::string_view(kCommandDateFormat)});
    if (session.Execute(alter) != 0) {
        error = session.GetErrorText();
        return false;
    }
    std::vector<ListedColumn> listed;
    if (!listColumns(session, c, listed, error)) return false;
    if (!c.load) {
        ExportSpec spec;
        for (const ListedColumn& l : listed) spec.columns.push_back({l.name, l.type, l.comment});
        spec.query = exportQuery(spec.columns, c.owner, c.name, "");
        spec.format = c.format;
        spec.rowLimit = c.rowLimit;
        const ExportResult r = writeCsvFile(session, spec, c.file);
        switch (r.outcome) {
            case ExportResult::Outcome::Done:
                report = std::to_string(r.rows) + " rows written";
                if (r.unreadable > 0)
                    report += " (" + std::to_string(r.unreadable) +
                              " values hold the separator or a line break and cannot be read back without a "
                              "delimiter)";
                return true;
            case ExportResult::Outcome::FileNotOpened:
                error = "UNLOAD: cannot create " + c.file;
                return false;
            case ExportResult::Outcome::NotConvertible:
                // `rows` counts the lines converted before the failure, so with 41 good rows the
                // one at fault is row 42.
                error = "UNLOAD: row " + std::to_string(r.rows + 1) + " holds a character that " +
                        encodingName(c.format.encoding) + " cannot write";
                return false;
            case ExportResult::Outcome::WriteFailed:
                error = "UNLOAD: cannot write " + c.file;
                return false;
            default:
                // Covers a failed query and a failed fetch, for which writeCsvFile has already
                // saved the session's error text.
                error = r.error;
                return false;
        }
    }
    std::vector<TableColumn> list;
    for (const ListedColumn& l : listed) list.push_back({l.name, l.type, true});
    LoadOptions options;
    options.format = c.format;
    options.commit = c.commit;
    for (std::size_t i = 0; i < c.keys.size(); ++i) options.keys[i] = c.keys[i];
    const LoadResult r = loadCsvFile(session, c.owner, c.name, list, options, c.file);
    switch (r.outcome) {
        case LoadResult::Outcome::Done:
            // With COMMIT END the load becomes permanent only here, so success is reported after
            // the commit has gone through. The error text is taken before the rollback, which is
            // another call on the same session.
            if (c.commit == 0 && session.Commit() != 0) {
                error = session.GetErrorText();
                session.Rollback();
                return false;
            }
            report = std::to_string(r.rows) + " rows loaded";
            return true;
        case LoadResult::Outcome::FileNotOpened:
            error = "LOAD: cannot open " + c.file;
            return false;
        case LoadResult::Outcome::NotReadable:
            // Names the encoding the reader reports in its result, not the one requested in the
            // command.
            error = "LOAD: line " + std::to_string(r.line) + " of the file is not valid " +
                    encodingName(r.encoding);
            return false;
        default:
            error = r.error;
            if (!r.statement.empty()) error += "\n" + r.statement;
            return false;
    }
}

}  // namespace csv
