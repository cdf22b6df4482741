// The detail queries behind the browser's column lists: the columns of a table, of an index
// and of a constraint. Each "%s" takes, in order, the owner, the object name and (for a
// constraint) its table.
#pragma once

#include <string_view>

#include "core/catalog_queries/catalog_query.h"

namespace catalog {

// Pairs fixed Oracle dictionary queries with the names of the columns they return, for showing the
// columns of one object. Each name array follows its SELECT list item by item, so the two must
// change together. The placeholders are filled in text order, which makes the order of the
// conditions part of the contract with the caller.
inline constexpr std::string_view kTableColumnsColumns[] = {
    "COLUMN_ID",  "COLUMN_NAME", "DATA_TYPE",      "DATA_LENGTH",  "DATA_PRECISION",
    "DATA_SCALE", "NULLABLE",    "DEFAULT_LENGTH", "DATA_DEFAULT", "COMMENTS"};
// The join to ALL_COL_COMMENTS is inner and matches owner, table and column, so a column gives one
// row and an uncommented one has a null COMMENTS.
inline constexpr CatalogQuery kTableColumns{
    "TableColumns",
    "SELECT TAB.COLUMN_ID , TAB.COLUMN_NAME , TAB.DATA_TYPE , TAB.DATA_LENGTH , TAB.DATA_PRECISION, "
    "TAB.DATA_SCALE , TAB.NULLABLE , TAB.DEFAULT_LENGTH , TAB.DATA_DEFAULT , COM.COMMENTS FROM "
    "ALL_TAB_COLUMNS TAB , ALL_COL_COMMENTS COM WHERE TAB.OWNER = '%s'  AND TAB.TABLE_NAME = '%s'  AND "
    "COM.OWNER = TAB.OWNER  AND COM.TABLE_NAME = TAB.TABLE_NAME  AND COM.COLUMN_NAME = TAB.COLUMN_NAME ORDER "
    "BY COLUMN_ID",
    kTableColumnsColumns};

inline constexpr std::string_view kIndexColumnsColumns[] = {
    "COLUMN_POSITION", "TABLE_NAME", "COLUMN_NAME",    "DATA_TYPE", "DATA_LENGTH",
    "DATA_PRECISION",  "DATA_SCALE", "DEFAULT_LENGTH", "COMMENTS"};
// The table name comes from ALL_IND_COLUMNS, so the index owner and name are enough as input.
inline constexpr CatalogQuery kIndexColumns{
    "IndexColumns",
    "SELECT IND.COLUMN_POSITION , IND.TABLE_NAME , IND.COLUMN_NAME , TAB.DATA_TYPE , TAB.DATA_LENGTH , "
    "TAB.DATA_PRECISION, TAB.DATA_SCALE , TAB.DEFAULT_LENGTH , COM.COMMENTS COMMENTS "
    "FROM ALL_IND_COLUMNS IND , ALL_TAB_COLUMNS TAB , ALL_COL_COMMENTS COM WHERE IND.INDEX_OWNER = '%s'  AND "
    "IND.INDEX_NAME = '%s'  AND TAB.OWNER = IND.INDEX_OWNER  AND TAB.TABLE_NAME = IND.TABLE_NAME  AND "
    "TAB.COLUMN_NAME = IND.COLUMN_NAME  AND COM.OWNER = TAB.OWNER  AND COM.TABLE_NAME = IND.TABLE_NAME  AND "
    "COM.COLUMN_NAME = IND.COLUMN_NAME ORDER BY COLUMN_ID",
    kIndexColumnsColumns};

inline constexpr std::string_view kConstraintColumnsColumns[] = {"POSITION", "COLUMN_NAME"};
// Has no ORDER BY: take a column's place from POSITION, which is null for check constraints.
inline constexpr CatalogQuery kConstraintColumns{
    "ConstraintColumns",
    "SELECT POSITION , COLUMN_NAME FROM ALL_CONS_COLUMNS WHERE OWNER = '%s' AND CONSTRAINT_NAME = '%s' AND "
    "TABLE_NAME = '%s'",
    kConstraintColumnsColumns};

}  // namespace catalog
