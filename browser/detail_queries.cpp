// The detail queries behind the column lists.
#include "browser/detail_queries.h"

#include <cstdio>
#include <iterator>

#include "base/sql_text.h"
#include "base/utf8_cut.h"
#include "browser/list_layout.h"
#include "core/catalog_queries/detail_queries.h"
#include "db/oci_session.h"
#include "db/row_loop.h"

namespace browser {

namespace {

constexpr const char* kFiveBlanks = "     ";

std::string position(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "% 3d", value);
    return text;
}

// Rows of a described (not fetched) query: one per result column.
bool describedColumnRows(COciSession& session, const std::string& sql, std::vector<ListRow>& rows) {
    COciCursor cursor;
    if (session.OpenCursor(sql, cursor) != 0) return false;
    for (int i = 0; i < session.GetColumnCount(cursor); ++i)
        rows.push_back({{position(i + 1), session.GetColumnName(cursor, i), session.GetTypeName(cursor, i)},
                        kImageMarked,
                        i});
    session.CloseCursor(cursor);
    return true;
}

// Appends `found` to `rows` when the loop read every row: a list is filled whole or not at all.
bool keepWhole(int loop, std::vector<ListRow>& found, std::vector<ListRow>& rows) {
    if (loop != 0) return false;
    rows.insert(rows.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return true;
}

}  // namespace

bool tableColumnRows(COciSession& session, std::string_view owner, std::string_view table,
                     std::vector<ListRow>& rows) {
    using catalog::kTableColumns;
    constexpr int id = catalog::columnIndex(kTableColumns, "COLUMN_ID"),
                  name = catalog::columnIndex(kTableColumns, "COLUMN_NAME"),
                  type = catalog::columnIndex(kTableColumns, "DATA_TYPE"),
                  length = catalog::columnIndex(kTableColumns, "DATA_LENGTH"),
                  precision = catalog::columnIndex(kTableColumns, "DATA_PRECISION"),
                  scale = catalog::columnIndex(kTableColumns, "DATA_SCALE"),
                  nullable = catalog::columnIndex(kTableColumns, "NULLABLE"),
                  defaultLength = catalog::columnIndex(kTableColumns, "DEFAULT_LENGTH"),
                  defaultText = catalog::columnIndex(kTableColumns, "DATA_DEFAULT"),
                  comments = catalog::columnIndex(kTableColumns, "COMMENTS");
    std::vector<ListRow> found;
    const int loop =
        ruko::db::forEachRow(session, ruko::fillLiterals(kTableColumns.text, {owner, table}), [&](COciCursor& c) {
            const std::string dataType = session.GetText(c, type);
            std::string lengthText, scaleText;
            if (dataType != "NUMBER") {
                if (session.GetInt(c, length) > 0) {
                    lengthText = std::to_string(session.GetInt(c, length));
                    scaleText = kFiveBlanks;
                }
            } else if (session.GetInt(c, precision) > 0) {
                lengthText = std::to_string(session.GetInt(c, precision));
                scaleText = std::to_string(session.GetInt(c, scale));
            }
            std::string defaultCell;
            if (const int n = session.GetInt(c, defaultLength); n > 0) {
                // The stored default keeps the blank or line break that ended it in the DDL, which
                // the list leaves out. Only such a character is dropped: a default written right
                // before its comma ("DEFAULT SYSDATE,") has none, and must show whole.
                std::string text(
                    ruko::utf8Prefix(session.GetText(c, defaultText), static_cast<std::size_t>(n)));
                while (!text.empty() &&
                       std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos)
                    text.pop_back();
                defaultCell = std::move(text);
            }
            const std::string nullCell = std::string(session.GetText(c, nullable)) == "N" ? "NOT NULL" : "";
            const int item = static_cast<int>(found.size());
            found.push_back({{position(session.GetInt(c, id)), session.GetText(c, name), dataType, lengthText,
                              scaleText, defaultCell, nullCell, session.GetText(c, comments)},
                             kImageMarked,
                             item});
        });
    return keepWhole(loop, found, rows);
}

bool viewColumnRows(COciSession& session, std::string_view owner, std::string_view view,
                    std::vector<ListRow>& rows) {
    return describedColumnRows(
        session, "SELECT * FROM " + ruko::sqlIdentifier(owner) + "." + ruko::sqlIdentifier(view), rows);
}

bool queryColumnRows(COciSession& session, const std::string& sql, std::vector<ListRow>& rows) {
    return describedColumnRows(session, sql, rows);
}

bool indexColumnRows(COciSession& session, std::string_view owner, std::string_view index,
                     std::vector<ListRow>& rows) {
    using catalog::kIndexColumns;
    constexpr int pos = catalog::columnIndex(kIndexColumns, "COLUMN_POSITION"),
                  table = catalog::columnIndex(kIndexColumns, "TABLE_NAME"),
                  name = catalog::columnIndex(kIndexColumns, "COLUMN_NAME"),
                  type = catalog::columnIndex(kIndexColumns, "DATA_TYPE"),
                  length = catalog::columnIndex(kIndexColumns, "DATA_LENGTH"),
                  precision = catalog::columnIndex(kIndexColumns, "DATA_PRECISION"),
                  scale = catalog::columnIndex(kIndexColumns, "DATA_SCALE"),
                  comments = catalog::columnIndex(kIndexColumns, "COMMENTS");
    std::vector<ListRow> found;
    const int loop =
        ruko::db::forEachRow(session, ruko::fillLiterals(kIndexColumns.text, {owner, index}), [&](COciCursor& c) {
            const std::string dataType = session.GetText(c, type);
            const bool number = dataType == "NUMBER";
            const std::string lengthText = std::to_string(session.GetInt(c, number ? precision : length));
            const std::string scaleText = number ? std::to_string(session.GetInt(c, scale)) : kFiveBlanks;
            const int item = static_cast<int>(found.size());
            found.push_back(
                {{position(session.GetInt(c, pos)), session.GetText(c, name), session.GetText(c, table),
                  dataType, lengthText, scaleText, session.GetText(c, comments)},
                 kImageNoMark,
                 item});
        });
    return keepWhole(loop, found, rows);
}

bool constraintColumnRows(COciSession& session, const NodeInfo& constraint, std::vector<ListRow>& rows) {
    using catalog::kConstraintColumns;
    constexpr int pos = catalog::columnIndex(kConstraintColumns, "POSITION"),
                  column = catalog::columnIndex(kConstraintColumns, "COLUMN_NAME");
    const std::string sql =
        ruko::fillLiterals(kConstraintColumns.text, {constraint.owner, constraint.name, constraint.attr2});
    std::vector<ListRow> found;
    const int loop = ruko::db::forEachRow(session, sql, [&](COciCursor& c) {
        const std::string id = session.IsNull(c, pos) ? std::string() : position(session.GetInt(c, pos));
        const int item = static_cast<int>(found.size());
        found.push_back({{id, constraint.name, constraint.attr2, constraintTypeName(constraint.attr1),
                          session.GetText(c, column)},
                         kImageNoMark,
                         item});
    });
    return keepWhole(loop, found, rows);
}

}  // namespace browser
