// INSERT statements with their line wrapping at 200 characters.
#include "ddl/insert_data_writer.h"

#include <cstdio>

#include "base/ascii_case.h"
#include "base/sql_text.h"
#include "ddl/column_options.h"

namespace ddlscript {

namespace {

constexpr std::size_t kWrapWidth = 200;
constexpr int kRowsPerStatement = 100;

enum class ValueKind { Number, Date, Timestamp, TimestampTz, IntervalDs, IntervalYm, Text };

ValueKind kindOf(std::string_view typeName) {
    if (ruko::equalsIgnoringCase(typeName, "NUMBER") || ruko::equalsIgnoringCase(typeName, "FLOAT"))
        return ValueKind::Number;
    if (ruko::equalsIgnoringCase(typeName, "DATE")) return ValueKind::Date;
    if (ruko::equalsIgnoringCase(typeName, "TIMESTAMP")) return ValueKind::Timestamp;
    if (ruko::equalsIgnoringCase(typeName, "TIMESTAMP WITH TIME ZONE")) return ValueKind::TimestampTz;
    if (ruko::equalsIgnoringCase(typeName, "INTERVAL DAY TO SECOND")) return ValueKind::IntervalDs;
    if (ruko::equalsIgnoringCase(typeName, "INTERVAL YEAR TO MONTH")) return ValueKind::IntervalYm;
    return ValueKind::Text;
}

// The timestamps are read through TO_CHAR with these models, not in the session's
// NLS_TIMESTAMP_FORMAT, and written back with the same model (a TIMESTAMP literal for the
// zoned ones), so that the script reads the same values under any session settings.
constexpr const char* kTimestampModel = "YYYY/MM/DD HH24:MI:SS.FF9";
constexpr const char* kTimestampTzModel = "YYYY-MM-DD HH24:MI:SS.FF9 TZR";

// The data query: every column, the timestamps as text in the models above; empty when the
// table has none. `kinds` gets the kind of every column of `cursor`.
std::string dataQuery(COciSession& session, COciCursor& cursor, const std::string& from,
                      std::vector<ValueKind>& kinds) {
    std::string list;
    bool converted = false;
    for (int i = 0; i < session.GetColumnCount(cursor); ++i) {
        const std::string name = ScriptContext::quoted(session.GetColumnName(cursor, i));
        const ValueKind kind = kindOf(session.GetTypeName(cursor, i));
        kinds.push_back(kind);
        if (i > 0) list += " , ";
        if (kind == ValueKind::Timestamp || kind == ValueKind::TimestampTz) {
            converted = true;
            list += "TO_CHAR( " + name + " , '" +
                    (kind == ValueKind::Timestamp ? kTimestampModel : kTimestampTzModel) + "' ) " + name;
        } else {
            list += name;
        }
    }
    return converted ? "SELECT " + list + " FROM " + from : std::string();
}

// An interval's text as the literal takes it: a positive one without its "+" (the literal's
// grammar has no sign but the one of a negative value).
std::string intervalLiteral(std::string_view text, const char* qualifier) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return "INTERVAL " + ruko::sqlLiteral(text) + " " + qualifier;
}

}  // namespace

void InsertDataWriter::writeInsertData() {
    context_.heading("データインサートする");
    const std::vector<std::string_view> tables = context_.namesOf("TABLE");
    // The script's own tables have their identity columns BY DEFAULT while the rows load.
    const ColumnOptionMap options =
        context_.options().insertOnly ? ColumnOptionMap{} : readColumnOptions(context_, tables);
    for (std::string_view table : tables) writeTable(table, options);
}

void InsertDataWriter::writeTable(std::string_view table, const ColumnOptionMap& options) {
    COciSession& session = context_.session();
    // The data query names the owner whatever the owner option says.
    const std::string from = ScriptContext::quoted(context_.owner()) + "." + ScriptContext::quoted(table);
    COciCursor cursor;
    if (session.OpenCursor("SELECT * FROM " + from, cursor) != 0) return;
    std::vector<ValueKind> kinds;
    const std::string converted = dataQuery(session, cursor, from, kinds);
    if (!converted.empty()) {
        session.CloseCursor(cursor);
        if (session.OpenCursor(converted, cursor) != 0) return;
    }

    const int columns = session.GetColumnCount(cursor);
    std::string head = "INSERT INTO " + context_.qualified(context_.owner(), table) + " ( ";
    std::size_t width = head.size();
    for (int i = 0; i < columns; ++i) {
        if (width > kWrapWidth) {
            head += "\n\t";
            width = 0;
        }
        if (i > 0) head += " , ";
        const std::string_view name = session.GetColumnName(cursor, i);
        head += ScriptContext::quoted(name);
        width += name.size() + 5;
    }
    head += " )";

    int count = 0;
    bool any = false;
    std::string text;
    while (session.Fetch(cursor) == 0) {
        if (!any) {
            text += "-- TABLE:\"";
            text += table;
            text += "\"\n" + head + "\n\tSELECT ";
            any = true;
        } else if (count < kRowsPerStatement) {
            text += "\tUNION ALL SELECT ";
        } else {
            text += ";\n";
            if (context_.options().commitEvery100) text += "COMMIT;\n";
            text += head + "\n\tSELECT ";
            count = 0;
        }
        ++count;
        std::size_t rowWidth = 0;
        for (int i = 0; i < columns; ++i) {
            if (i > 0) text += " , ";
            std::string value;
            const bool null = session.IsNull(cursor, i);
            switch (kinds[i]) {
                case ValueKind::Number:
                    // With '.' whatever the session's decimal character, as SQL writes numbers.
                    value = null ? "TO_NUMBER( NULL )" : ruko::sqlNumber(session.GetText(cursor, i));
                    break;
                case ValueKind::Date: {
                    if (null) {
                        value = "TO_DATE( NULL )";
                        break;
                    }
                    const OciDateParts d = session.GetDate(cursor, i);
                    char buffer[96];
                    std::snprintf(buffer, sizeof buffer,
                                  "TO_DATE( '%04d/%02d/%02d %02d:%02d:%02d' , 'YYYY/MM/DD HH24:MI:SS' )",
                                  d.year, d.month, d.day, d.hour, d.minute, d.second);
                    value = buffer;
                    break;
                }
                case ValueKind::Timestamp:
                    value = null ? "TO_TIMESTAMP( NULL )"
                                 : "TO_TIMESTAMP( " + ruko::sqlLiteral(session.GetText(cursor, i)) + " , '" +
                                       kTimestampModel + "' )";
                    break;
                case ValueKind::TimestampTz:
                    value = null ? "NULL" : "TIMESTAMP " + ruko::sqlLiteral(session.GetText(cursor, i));
                    break;
                case ValueKind::IntervalDs:
                    value = null ? "TO_DSINTERVAL( NULL )"
                                 : intervalLiteral(session.GetText(cursor, i), "DAY(9) TO SECOND(9)");
                    break;
                case ValueKind::IntervalYm:
                    value = null ? "TO_YMINTERVAL( NULL )"
                                 : intervalLiteral(session.GetText(cursor, i), "YEAR(9) TO MONTH");
                    break;
                case ValueKind::Text:
                    value = null ? "TO_CHAR( NULL )" : ruko::sqlLiteral(session.GetText(cursor, i));
                    break;
            }
            if (rowWidth + value.size() > kWrapWidth) {
                text += "\n\t\t";
                rowWidth = 0;
            }
            rowWidth += value.size();
            text += value;
        }
        text += " FROM DUAL\n";
        // Written in pieces so that a large table never sits in memory whole.
        if (text.size() > 1 << 16) {
            context_.write(text);
            text.clear();
        }
    }
    session.CloseCursor(cursor);
    if (any) text += ";\nCOMMIT;\n";
    // Identity columns go back to their generation type, numbering on after the rows loaded.
    for (const auto& [key, o] : options) {
        if (key.first != table || !o.identity || (!o.generated.always && !any)) continue;
        text += "ALTER TABLE " + context_.qualified(context_.owner(), table) + " MODIFY ( " +
                ScriptContext::quoted(key.second) + " " + generatedClause(o, o.generated.always) +
                (any ? " ( START WITH LIMIT VALUE )" : "") + " );\n";
    }
    context_.write(text);
}

}  // namespace ddlscript
