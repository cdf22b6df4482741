// Indexes with their columns and storage clause.
#include "ddl/index_ddl_writer.h"

#include <set>
#include <tuple>

#include "base/sql_text.h"
#include "core/catalog_queries/script_queries.h"

namespace ddlscript {

using catalog::columnIndex;
using catalog::kDdlDescendingColumns;
using catalog::kDdlIndexColumns;
using catalog::kDdlIndexes;
using catalog::kDdlUniqueIndexes;

// Builds one CREATE INDEX statement per row of the main index query. Two smaller queries run first
// and fill lookup sets, one of unique indexes and one of descending column positions, which the
// main query's callback then consults. For each index the callback runs a further query for its
// columns while the outer cursor is still open, then adds the storage clause if that option is on
// and writes the finished statement.
void IndexDdlWriter::writeIndexes() {
    context_.heading("インデックスを作成する");
    const std::vector<std::string_view> tables = context_.namesOf("TABLE");
    if (tables.empty()) return;
    COciSession& session = context_.session();

    // The key holds the owner as well as the name, since two schemas can each have an index of the
    // same name.
    std::set<std::pair<std::string, std::string>> unique;
    context_.rows(context_.listQuery(kDdlUniqueIndexes, tables), [&](COciCursor& c) {
        unique.insert({context_.text(c, columnIndex(kDdlUniqueIndexes, "OWNER")),
                       context_.text(c, columnIndex(kDdlUniqueIndexes, "INDEX_NAME"))});
    });
    std::set<std::tuple<std::string, std::string, int>> descending;
    context_.rows(context_.listQuery(kDdlDescendingColumns, tables), [&](COciCursor& c) {
        descending.insert({context_.text(c, columnIndex(kDdlDescendingColumns, "INDEX_OWNER")),
                           context_.text(c, columnIndex(kDdlDescendingColumns, "INDEX_NAME")),
                           session.GetInt(c, columnIndex(kDdlDescendingColumns, "COLUMN_POSITION"))});
    });

    context_.rows(context_.listQuery(kDdlIndexes, tables), [&](COciCursor& c) {
        auto value = [&](int column) { return context_.text(c, column); };
        const std::string constraintType = value(columnIndex(kDdlIndexes, "CONSTRAINT_TYPE"));
        // An index without a constraint is expected to give a type that starts with neither P nor
        // U, so it passes this test and depends on the set below for UNIQUE.
        if (constraintType.starts_with('P')) return;
        const std::string indexOwner = value(columnIndex(kDdlIndexes, "OWNER"));
        const std::string index = value(columnIndex(kDdlIndexes, "INDEX_NAME"));
        const std::string table = value(columnIndex(kDdlIndexes, "TABLE_NAME"));
        std::string text = "CREATE ";
        if (constraintType.starts_with('U') || unique.contains({indexOwner, index})) text += "UNIQUE ";
        text += "INDEX " + context_.qualified(indexOwner, index) + " ON " +
                context_.qualified(context_.owner(), table) + " ( ";
        // The values fill the query's placeholders by position: the index's owner and name first,
        // then the table's.
        context_.rows(
            ruko::fillLiterals(kDdlIndexColumns.text, {indexOwner, index, context_.owner(), table}),
            [&](COciCursor& col) {
                const int position = session.GetInt(col, columnIndex(kDdlIndexColumns, "COLUMN_POSITION"));
                // Positions count from 1, so the first column gets no comma. With A ascending and
                // B descending the list comes out as `( "A" , "B" DESC `, still open.
                if (position > 1) text += ", ";
                text +=
                    ScriptContext::quoted(context_.text(col, columnIndex(kDdlIndexColumns, "COLUMN_NAME")));
                text += descending.contains({indexOwner, index, position}) ? " DESC " : " ";
            });
        // The parenthesis added here closes the column list, because the one in the final `);`
        // then has to close STORAGE. Without the option that final one closes the column list
        // itself, so the two branches must stay balanced.
        if (context_.options().storage) {
            text += ")\n";
            text += "\tPCTFREE\t\t" + value(columnIndex(kDdlIndexes, "PCT_FREE")) + "\n";
            text += "\tINITRANS\t" + value(columnIndex(kDdlIndexes, "INI_TRANS")) + "\n";
            text += "\tMAXTRANS\t" + value(columnIndex(kDdlIndexes, "MAX_TRANS")) + "\n";
            // The tablespace is an identifier and is quoted; the other values are numbers and go
            // in as they are read.
            text += "\tTABLESPACE\t" +
                    ScriptContext::quoted(value(columnIndex(kDdlIndexes, "TABLESPACE_NAME"))) + "\n";
            text += "\tSTORAGE\t(\n";
            text += "\t\tINITIAL\t\t" + value(columnIndex(kDdlIndexes, "INITIAL_EXTENT")) + "\n";
            text += "\t\tNEXT\t\t" + value(columnIndex(kDdlIndexes, "NEXT_EXTENT")) + "\n";
            text += "\t\tMINEXTENTS\t" + value(columnIndex(kDdlIndexes, "MIN_EXTENTS")) + "\n";
            text += "\t\tMAXEXTENTS\t" + value(columnIndex(kDdlIndexes, "MAX_EXTENTS")) + "\n";
            text += "\t\tPCTINCREASE\t" + value(columnIndex(kDdlIndexes, "PCT_INCREASE")) + "\n";
            text += "\t";
        }
        text += ");\n";
        context_.write(text);
    });
}

}  // namespace ddlscript
