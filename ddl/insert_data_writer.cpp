// INSERT statements with their line wrapping at 200 characters.
#include "ddl/insert_data_writer.h"

#include <cstdio>

#include "base/ascii_case.h"
#include "base/sql_text.h"

namespace ddlscript {

namespace {

constexpr std::size_t kWrapWidth = 200;
constexpr int kRowsPerStatement = 100;

enum class ValueKind { Number, Date, Text };

ValueKind kindOf(std::string_view typeName) {
    if (ruko::equalsIgnoringCase(typeName, "NUMBER") || ruko::equalsIgnoringCase(typeName, "FLOAT"))
        return ValueKind::Number;
    if (ruko::equalsIgnoringCase(typeName, "DATE")) return ValueKind::Date;
    return ValueKind::Text;
}

}  // namespace

void InsertDataWriter::writeInsertData() {
    context_.heading("データインサートする");
    for (std::string_view table : context_.namesOf("TABLE")) writeTable(table);
}

void InsertDataWriter::writeTable(std::string_view table) {
    COciSession& session = context_.session();
    // The data query names the owner whatever the owner option says.
    const std::string sql =
        "SELECT * FROM " + ScriptContext::quoted(context_.owner()) + "." + ScriptContext::quoted(table);
    COciCursor cursor;
    if (session.OpenCursor(sql, cursor) != 0) return;

    const int columns = session.GetColumnCount(cursor);
    std::string head = "INSERT INTO " + context_.qualified(context_.owner(), table) + " ( ";
    std::size_t width = head.size();
    std::vector<ValueKind> kinds;
    for (int i = 0; i < columns; ++i) {
        if (width > kWrapWidth) {
            head += "\n\t";
            width = 0;
        }
        if (i > 0) head += " , ";
        const std::string_view name = session.GetColumnName(cursor, i);
        head += ScriptContext::quoted(name);
        width += name.size() + 5;
        kinds.push_back(kindOf(session.GetTypeName(cursor, i)));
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
    context_.write(text);
}

}  // namespace ddlscript
