// Tables and comments, in the layout of the CREATE script.
#include "ddl/table_ddl_writer.h"

#include <map>
#include <utility>

#include "base/sql_text.h"
#include "core/catalog_queries/script_queries.h"
#include "ddl/column_options.h"

namespace ddlscript {

namespace {

using catalog::columnIndex;
using catalog::kDdlCharSemantics;
using catalog::kDdlColumnComments;
using catalog::kDdlTableColumns;
using catalog::kDdlTableComments;
using catalog::kDdlTableStorage;
using catalog::kDdlViewComments;

// The columns declared with a length in characters: (table, column) to that length.
using CharLengths = std::map<std::pair<std::string, std::string>, std::string>;

// Collects the lengths for all chosen tables with one list query, so the column loop needs no
// further query per column. A column that is not in the map has no character length, and typeSize
// then falls back on what the column row itself says.
CharLengths charLengths(ScriptContext& context, std::span<const std::string_view> tables) {
    constexpr int kTable = columnIndex(kDdlCharSemantics, "TABLE_NAME");
    constexpr int kColumn = columnIndex(kDdlCharSemantics, "COLUMN_NAME");
    constexpr int kLength = columnIndex(kDdlCharSemantics, "CHAR_LENGTH");
    CharLengths lengths;
    context.rows(context.listQuery(kDdlCharSemantics, tables), [&](COciCursor& c) {
        lengths[{context.text(c, kTable), context.text(c, kColumn)}] = context.text(c, kLength);
    });
    return lengths;
}

// The type's size as the table was declared with it, directly after the type name.
std::string typeSize(ScriptContext& context, COciCursor& c, const std::string* charLength) {
    constexpr int kType = columnIndex(kDdlTableColumns, "DATA_TYPE");
    constexpr int kLength = columnIndex(kDdlTableColumns, "DATA_LENGTH");
    constexpr int kPrecision = columnIndex(kDdlTableColumns, "DATA_PRECISION");
    constexpr int kScale = columnIndex(kDdlTableColumns, "DATA_SCALE");
    const std::string type = context.text(c, kType);
    // Precision decides first. NUMBER with precision 10 and scale 2 gives "( 10 , 2 )", and
    // precision 5 with a NULL scale gives "( 5 , 0 )". Without a precision, scale 0 gives "( * , 0
    // )", which is how Oracle stores INTEGER. With both NULL the bare word NUMBER remains.
    if (type == "NUMBER") {
        const std::string scale = context.isNull(c, kScale) ? "0" : context.text(c, kScale);
        if (!context.isNull(c, kPrecision)) return "( " + context.text(c, kPrecision) + " , " + scale + " )";
        if (!context.isNull(c, kScale)) return "( * , " + scale + " )";
        return {};
    }
    // FLOAT has a precision but no scale, so it must not go through the NUMBER form: precision 126
    // gives "( 126 )".
    if (type == "FLOAT")
        return context.isNull(c, kPrecision) ? std::string() : "( " + context.text(c, kPrecision) + " )";
    // The national types count characters and take no BYTE or CHAR word.
    if ((type == "NCHAR" || type == "NVARCHAR2") && charLength != nullptr) return "( " + *charLength + " )";
    // DATA_LENGTH counts bytes, so the character length has to win where there is one. A column
    // declared with 10 characters in a character set of up to 4 bytes each has DATA_LENGTH 40 and
    // must come out as "( 10 CHAR )", not as "( 40 )".
    if (type == "CHAR" || type == "VARCHAR2" || type == "RAW") {
        if (charLength != nullptr) return "( " + *charLength + " CHAR )";
        if (!context.isNull(c, kLength)) return "( " + context.text(c, kLength) + " )";
    }
    // Types such as DATE and CLOB take no size, and Oracle's catalog already carries the digits of
    // TIMESTAMP(6) inside DATA_TYPE, so nothing may be added here.
    return {};
}

}  // namespace

// Fetches the character lengths and column options of all chosen tables first, then runs one
// column query per table and, with the storage option on, one storage query. Each statement is
// gathered in memory and handed to the output in a single write. With no table chosen the section
// consists of its heading alone.
void TableDdlWriter::writeCreateTables() {
    constexpr int kId = columnIndex(kDdlTableColumns, "COLUMN_ID");
    constexpr int kName = columnIndex(kDdlTableColumns, "COLUMN_NAME");
    constexpr int kType = columnIndex(kDdlTableColumns, "DATA_TYPE");
    constexpr int kDefaultLength = columnIndex(kDdlTableColumns, "DEFAULT_LENGTH");
    constexpr int kDefault = columnIndex(kDdlTableColumns, "DATA_DEFAULT");
    constexpr int kNullable = columnIndex(kDdlTableColumns, "NULLABLE");

    context_.heading("テーブルを作成する");
    const std::vector<std::string_view> tables = context_.namesOf("TABLE");
    if (tables.empty()) return;
    const CharLengths lengths = charLengths(context_, tables);
    const ColumnOptionMap options = readColumnOptions(context_, tables);
    COciSession& session = context_.session();
    for (std::string_view table : tables) {
        std::string text = "CREATE TABLE " + context_.qualified(context_.owner(), table) + " (\n";
        // Each row of the column query becomes one line of the column list, in the order the query
        // returns them.
        const int rc = context_.rows(
            ruko::fillLiterals(kDdlTableColumns.text, {context_.owner(), table}), [&](COciCursor& c) {
                const std::string column = context_.text(c, kName);
                // The comma leads the line instead of ending it, so no row has to know whether
                // another follows. The first column is recognised by COLUMN_ID 1, not by a
                // counter, so the row with that ID has to arrive first.
                text += session.GetInt(c, kId) == 1 ? "\t\t" : "\t\t , ";
                text += ScriptContext::quoted(column) + "\t" + context_.text(c, kType);
                const auto length = lengths.find({std::string(table), column});
                text += typeSize(context_, c, length == lengths.end() ? nullptr : &length->second);
                const auto found = options.find({std::string(table), column});
                // A null pointer means that no options were read for the column; it is then
                // written as an ordinary column with a plain DEFAULT. The pointer refers into the
                // map, which stays unchanged during the loop.
                const ColumnOptions* o = found == options.end() ? nullptr : &found->second;
                if (o != nullptr && o->identity) {
                    // An ALWAYS column takes the rows' own values only while it is BY DEFAULT:
                    // the data section makes it ALWAYS again after its rows.
                    const bool always = o->generated.always && !context_.options().insertData;
                    text += "\t" + generatedClause(*o, always) + " " + identityOptions(o->generated);
                } else if (session.GetInt(c, kDefaultLength) > 0) {
                    const std::string value = context_.text(c, kDefault);
                    // The view points into value, so value has to remain a named variable for as
                    // long as trimmed is used. A default of nothing but white space writes no
                    // clause, since DEFAULT without an expression does not parse.
                    const std::string_view trimmed = trimRight(value);
                    if (!trimmed.empty())
                        (text += o != nullptr && o->defaultOnNull ? "\tDEFAULT ON NULL\t" : "\tDEFAULT\t") +=
                            trimmed;
                }
                // NOT NULL comes last because Oracle's column syntax wants the DEFAULT or identity
                // clause ahead of the constraints.
                if (context_.text(c, kNullable) == "N") text += "\tNOT NULL";
                text += "\n";
            });
        // Nothing of this table has reached the output yet, so skipping the write drops the
        // half-built statement and goes on with the next table.
        if (rc != 0) continue;
        if (context_.options().storage) {
            context_.rows(
                ruko::fillLiterals(kDdlTableStorage.text, {context_.owner(), table}), [&](COciCursor& c) {
                    // This parenthesis ends the column list, and the one written after the query
                    // then ends STORAGE. When the storage option is off or the query returns no
                    // row, that later parenthesis ends the column list instead, so the statement
                    // is balanced either way.
                    text += "\t)\n";
                    text +=
                        "\tPCTFREE\t\t" + context_.text(c, columnIndex(kDdlTableStorage, "PCT_FREE")) + "\n";
                    text +=
                        "\tPCTUSED\t\t" + context_.text(c, columnIndex(kDdlTableStorage, "PCT_USED")) + "\n";
                    text += "\tTABLESPACE\t" +
                            ScriptContext::quoted(
                                context_.text(c, columnIndex(kDdlTableStorage, "TABLESPACE_NAME"))) +
                            "\n";
                    text += "\tSTORAGE\t(\n";
                    text += "\t\tINITIAL\t\t" +
                            context_.text(c, columnIndex(kDdlTableStorage, "INITIAL_EXTENT")) + "\n";
                    text += "\t\tNEXT\t\t" + context_.text(c, columnIndex(kDdlTableStorage, "NEXT_EXTENT")) +
                            "\n";
                    text += "\t\tMINEXTENTS\t" +
                            context_.text(c, columnIndex(kDdlTableStorage, "MIN_EXTENTS")) + "\n";
                    text += "\t\tMAXEXTENTS\t" +
                            context_.text(c, columnIndex(kDdlTableStorage, "MAX_EXTENTS")) + "\n";
                    text += "\t\tPCTINCREASE\t" +
                            context_.text(c, columnIndex(kDdlTableStorage, "PCT_INCREASE")) + "\n";
                });
        }
        text += "\t);\n";
        context_.write(text);
    }
}

// One query lists the chosen tables and views together, and for each table among them a second
// query reads its columns. That inner query runs while the outer cursor is still being fetched, so
// the session has to carry two open cursors at once.
void TableDdlWriter::writeComments() {
    constexpr int kType = columnIndex(kDdlTableComments, "TABLE_TYPE");
    constexpr int kName = columnIndex(kDdlTableComments, "TABLE_NAME");
    constexpr int kComments = columnIndex(kDdlTableComments, "COMMENTS");
    constexpr int kColumn = columnIndex(kDdlColumnComments, "COLUMN_NAME");
    constexpr int kColumnComments = columnIndex(kDdlColumnComments, "COMMENTS");

    context_.heading("コメントの作成");
    const std::vector<std::string_view> tables = context_.namesOf("TABLE");
    const std::vector<std::string_view> views = context_.namesOf("VIEW");
    if (tables.empty() && views.empty()) return;
    std::string sql;
    if (!tables.empty()) sql = context_.listQuery(kDdlTableComments, tables);
    if (!views.empty()) {
        if (!sql.empty()) sql += " UNION ALL ";
        // The rows of both halves are read with the column positions of kDdlTableComments, so the
        // view query has to select the same columns in the same order.
        sql += context_.listQuery(kDdlViewComments, views);
    }
    // Sorting by position works for one half alone as well as for the union. It is added last
    // because an ORDER BY applies to the whole union, so neither query text may bring its own.
    sql += " ORDER BY 1 , 2";
    context_.rows(sql, [&](COciCursor& row) {
        const std::string table = context_.text(row, kName);
        // Oracle has no COMMENT ON VIEW; the TABLE form is used for views too.
        std::string text = "COMMENT ON TABLE " + context_.qualified(context_.owner(), table) + " IS '" +
                           ruko::sqlLiteralBody(context_.text(row, kComments)) + "';\n";
        if (context_.text(row, kType) == "TABLE") {
            context_.rows(ruko::fillLiterals(kDdlColumnComments.text, {context_.owner(), table}),
                          [&](COciCursor& c) {
                              // NULL marks a column without a comment, which needs no statement.
                              if (context_.isNull(c, kColumnComments)) return;
                              text += "COMMENT ON COLUMN " + context_.qualified(context_.owner(), table) +
                                      "." + ScriptContext::quoted(context_.text(c, kColumn)) + " IS '" +
                                      ruko::sqlLiteralBody(context_.text(c, kColumnComments)) + "';\n";
                          });
        }
        // Written after the inner query ends, so the column comments follow directly on their
        // table's comment. If that query fails, the table comment and the column comments gathered
        // so far are still written.
        context_.write(text);
    });
}

}  // namespace ddlscript
