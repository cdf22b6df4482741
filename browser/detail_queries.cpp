// The detail queries behind the column lists.
#include "browser/detail_queries.h"

#include <cstdio>

#include "base/sql_text.h"
#include "base/utf8_cut.h"
#include "browser/list_layout.h"
#include "browser/sql_template.h"
#include "db/oci_session.h"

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

const char* kTableColumns =
    "SELECT TAB.COLUMN_ID , TAB.COLUMN_NAME , TAB.DATA_TYPE , TAB.DATA_LENGTH , TAB.DATA_PRECISION, "
    "TAB.DATA_SCALE , TAB.NULLABLE , TAB.DEFAULT_LENGTH , TAB.DATA_DEFAULT , COM.COMMENTS FROM "
    "ALL_TAB_COLUMNS "
    "TAB , ALL_COL_COMMENTS COM WHERE TAB.OWNER = '%s'  AND TAB.TABLE_NAME = '%s'  AND COM.OWNER = TAB.OWNER "
    " "
    "AND COM.TABLE_NAME = TAB.TABLE_NAME  AND COM.COLUMN_NAME = TAB.COLUMN_NAME ORDER BY COLUMN_ID";

const char* kIndexColumns =
    "SELECT IND.COLUMN_POSITION , IND.TABLE_NAME , IND.COLUMN_NAME , TAB.DATA_TYPE , TAB.DATA_LENGTH , "
    "TAB.DATA_PRECISION, TAB.DATA_SCALE , TAB.DEFAULT_LENGTH , SUBSTRB( COM.COMMENTS , 1 , 80 ) COMMENTS "
    "FROM "
    "ALL_IND_COLUMNS IND , ALL_TAB_COLUMNS TAB , ALL_COL_COMMENTS COM WHERE IND.INDEX_OWNER = '%s'  AND "
    "IND.INDEX_NAME = '%s'  AND TAB.OWNER = IND.INDEX_OWNER  AND TAB.TABLE_NAME = IND.TABLE_NAME  AND "
    "TAB.COLUMN_NAME = IND.COLUMN_NAME  AND COM.OWNER = TAB.OWNER  AND COM.TABLE_NAME = IND.TABLE_NAME  AND "
    "COM.COLUMN_NAME = IND.COLUMN_NAME ORDER BY COLUMN_ID";

const char* kConstraintColumns =
    "SELECT POSITION , COLUMN_NAME FROM ALL_CONS_COLUMNS WHERE OWNER = '%s' AND CONSTRAINT_NAME = '%s' AND "
    "TABLE_NAME = '%s'";

}  // namespace

bool tableColumnRows(COciSession& session, std::string_view owner, std::string_view table,
                     std::vector<ListRow>& rows) {
    COciCursor c;
    if (session.OpenCursor(fillLiterals(kTableColumns, {owner, table}), c) != 0) return false;
    const int id = session.FindColumn(c, "COLUMN_ID"), name = session.FindColumn(c, "COLUMN_NAME"),
              type = session.FindColumn(c, "DATA_TYPE"), length = session.FindColumn(c, "DATA_LENGTH"),
              precision = session.FindColumn(c, "DATA_PRECISION"),
              scale = session.FindColumn(c, "DATA_SCALE"), nullable = session.FindColumn(c, "NULLABLE"),
              defaultLength = session.FindColumn(c, "DEFAULT_LENGTH"),
              defaultText = session.FindColumn(c, "DATA_DEFAULT"),
              comments = session.FindColumn(c, "COMMENTS");
    int item = 0;
    while (session.Fetch(c) == 0) {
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
            std::string text(ruko::utf8Prefix(session.GetText(c, defaultText), static_cast<std::size_t>(n)));
            while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos)
                text.pop_back();
            defaultCell = std::move(text);
        }
        const std::string nullCell = std::string(session.GetText(c, nullable)) == "N" ? "NOT NULL" : "";
        rows.push_back({{position(session.GetInt(c, id)), session.GetText(c, name), dataType, lengthText,
                         scaleText, defaultCell, nullCell, session.GetText(c, comments)},
                        kImageMarked,
                        item++});
    }
    session.CloseCursor(c);
    return true;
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
    COciCursor c;
    if (session.OpenCursor(fillLiterals(kIndexColumns, {owner, index}), c) != 0) return false;
    const int pos = session.FindColumn(c, "COLUMN_POSITION"), table = session.FindColumn(c, "TABLE_NAME"),
              name = session.FindColumn(c, "COLUMN_NAME"), type = session.FindColumn(c, "DATA_TYPE"),
              length = session.FindColumn(c, "DATA_LENGTH"),
              precision = session.FindColumn(c, "DATA_PRECISION"),
              scale = session.FindColumn(c, "DATA_SCALE"), comments = session.FindColumn(c, "COMMENTS");
    int item = 0;
    while (session.Fetch(c) == 0) {
        const std::string dataType = session.GetText(c, type);
        const bool number = dataType == "NUMBER";
        const std::string lengthText = std::to_string(session.GetInt(c, number ? precision : length));
        const std::string scaleText = number ? std::to_string(session.GetInt(c, scale)) : kFiveBlanks;
        rows.push_back(
            {{position(session.GetInt(c, pos)), session.GetText(c, name), session.GetText(c, table), dataType,
              lengthText, scaleText, session.GetText(c, comments)},
             kImageNoMark,
             item++});
    }
    session.CloseCursor(c);
    return true;
}

bool constraintColumnRows(COciSession& session, const NodeInfo& constraint, std::vector<ListRow>& rows) {
    COciCursor c;
    if (session.OpenCursor(
            fillLiterals(kConstraintColumns, {constraint.owner, constraint.name, constraint.attr2}), c) != 0)
        return false;
    const int pos = session.FindColumn(c, "POSITION"), column = session.FindColumn(c, "COLUMN_NAME");
    int item = 0;
    while (session.Fetch(c) == 0) {
        const std::string id = session.IsNull(c, pos) ? std::string() : position(session.GetInt(c, pos));
        rows.push_back({{id, constraint.name, constraint.attr2, constraintTypeName(constraint.attr1),
                         session.GetText(c, column)},
                        kImageNoMark,
                        item++});
    }
    session.CloseCursor(c);
    return true;
}

}  // namespace browser
