// The catalog queries of the CREATE script's section writers: table columns and storage,
// comments, views, sequences, synonyms, stored code, triggers, indexes, constraints and the
// foreign keys that depend on the chosen tables. Each "%s" between quotes takes the owner or
// an object name; each "IN ( %s )" the name list of the chosen objects of one type (see
// withNameLists); the order of the placeholders is the order of the names in the query.
#pragma once

#include <string_view>

#include "core/catalog_queries/catalog_query.h"

namespace catalog {

// Reads from the Oracle dictionary what is needed to write CREATE statements again. Some queries
// take a name list and cover several objects in one run; others take a single object and return
// its parts, such as the columns of one constraint. Names returned by the first kind, like a
// constraint's owner and name, are the inputs the second kind asks for. Later queries in the file
// return small sets of exceptions, keyed by names or positions that match the rows of the main
// ones. Each column array mirrors its SELECT list and must change with it.
inline constexpr std::string_view kDdlTableColumnsColumns[] = {
    "COLUMN_ID",  "COLUMN_NAME",    "DATA_TYPE",    "DATA_LENGTH", "DATA_PRECISION",
    "DATA_SCALE", "DEFAULT_LENGTH", "DATA_DEFAULT", "NULLABLE"};
// COLUMN_ID order reproduces the column order of the table. DATA_LENGTH is in bytes; for columns
// declared in characters, kDdlCharSemantics gives the length to write.
inline constexpr CatalogQuery kDdlTableColumns{
    "DdlTableColumns",
    "SELECT COLUMN_ID , COLUMN_NAME , DATA_TYPE , DATA_LENGTH , DATA_PRECISION , DATA_SCALE , DEFAULT_LENGTH "
    ", DATA_DEFAULT , NULLABLE FROM ALL_TAB_COLUMNS WHERE OWNER = '%s'  AND TABLE_NAME = '%s' ORDER BY "
    "COLUMN_ID",
    kDdlTableColumnsColumns};

inline constexpr std::string_view kDdlTableStorageColumns[] = {
    "TABLESPACE_NAME", "PCT_FREE",    "PCT_USED",    "INI_TRANS",   "MAX_TRANS",
    "INITIAL_EXTENT",  "NEXT_EXTENT", "MIN_EXTENTS", "MAX_EXTENTS", "PCT_INCREASE"};
// Gives at most one row, as a table name is unique within its owner. Values can be null where the
// table has no segment of its own, for example when it is partitioned.
inline constexpr CatalogQuery kDdlTableStorage{
    "DdlTableStorage",
    "SELECT TABLESPACE_NAME , PCT_FREE , PCT_USED , INI_TRANS , MAX_TRANS , INITIAL_EXTENT , NEXT_EXTENT , "
    "MIN_EXTENTS , MAX_EXTENTS , PCT_INCREASE FROM ALL_TABLES WHERE OWNER = '%s'  AND TABLE_NAME = '%s'",
    kDdlTableStorageColumns};

inline constexpr std::string_view kDdlTableCommentsColumns[] = {"TABLE_TYPE", "TABLE_NAME", "COMMENTS"};
// Has no ORDER BY, so match rows by TABLE_NAME, not by their place in the list. A table without a
// comment comes back with a null COMMENTS.
inline constexpr CatalogQuery kDdlTableComments{
    "DdlTableComments",
    "SELECT TABLE_TYPE , TABLE_NAME , COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = '%s' AND TABLE_NAME IN ( "
    "%s ) AND TABLE_TYPE = 'TABLE'",
    kDdlTableCommentsColumns};

inline constexpr std::string_view kDdlViewCommentsColumns[] = {"TABLE_TYPE", "TABLE_NAME", "COMMENTS"};
// The same as kDdlTableComments but for views, which share ALL_TAB_COMMENTS with tables and are
// told apart by TABLE_TYPE.
inline constexpr CatalogQuery kDdlViewComments{
    "DdlViewComments",
    "SELECT TABLE_TYPE , TABLE_NAME , COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = '%s' AND TABLE_NAME IN ( "
    "%s ) AND TABLE_TYPE = 'VIEW'",
    kDdlViewCommentsColumns};

inline constexpr std::string_view kDdlColumnCommentsColumns[] = {"COLUMN_NAME", "COMMENTS"};
// ALL_TAB_COLUMNS is joined for its COLUMN_ID alone, which ALL_COL_COMMENTS does not have; without
// it the comments could not follow the table's column order.
inline constexpr CatalogQuery kDdlColumnComments{
    "DdlColumnComments",
    "SELECT COM.COLUMN_NAME , COM.COMMENTS  FROM ALL_TAB_COLUMNS COL , ALL_COL_COMMENTS COM  WHERE COL.OWNER "
    "= '%s'   AND COL.TABLE_NAME = '%s'   AND COM.OWNER = COL.OWNER   AND COM.TABLE_NAME = COL.TABLE_NAME   "
    "AND COM.COLUMN_NAME = COL.COLUMN_NAME  ORDER BY COL.COLUMN_ID",
    kDdlColumnCommentsColumns};

inline constexpr std::string_view kDdlViewsColumns[] = {"VIEW_NAME", "TEXT"};
// TEXT is the view's query without the CREATE VIEW head, and a LONG column. The order is by name,
// not by dependency, so a view can come before another that it reads from.
inline constexpr CatalogQuery kDdlViews{
    "DdlViews",
    "SELECT VIEW_NAME , TEXT FROM ALL_VIEWS WHERE OWNER = '%s' AND VIEW_NAME IN ( %s ) ORDER BY VIEW_NAME",
    kDdlViewsColumns};

inline constexpr std::string_view kDdlSequencesColumns[] = {"SEQUENCE_NAME", "MIN_VALUE",  "MAX_VALUE",
                                                            "INCREMENT_BY",  "CYCLE_FLAG", "ORDER_FLAG",
                                                            "CACHE_SIZE",    "LAST_NUMBER"};
// With a cache, LAST_NUMBER runs ahead of the values handed out: a sequence starting at 1 with
// cache 20 shows 21 after its first NEXTVAL.
inline constexpr CatalogQuery kDdlSequences{
    "DdlSequences",
    "SELECT SEQUENCE_NAME , MIN_VALUE , MAX_VALUE , INCREMENT_BY , CYCLE_FLAG , ORDER_FLAG , CACHE_SIZE , "
    "LAST_NUMBER  FROM ALL_SEQUENCES  WHERE SEQUENCE_OWNER = '%s'   AND SEQUENCE_NAME IN ( %s ) ORDER BY "
    "SEQUENCE_NAME",
    kDdlSequencesColumns};

inline constexpr std::string_view kDdlSynonymsColumns[] = {"SYNONYM_NAME", "TABLE_OWNER", "TABLE_NAME",
                                                           "DB_LINK"};
// TABLE_OWNER and TABLE_NAME name the target, which need not be a table. DB_LINK is null for a
// target in the same database.
inline constexpr CatalogQuery kDdlSynonyms{
    "DdlSynonyms",
    "SELECT SYNONYM_NAME , TABLE_OWNER , TABLE_NAME , DB_LINK  FROM ALL_SYNONYMS  WHERE OWNER = '%s'   AND "
    "SYNONYM_NAME IN ( %s ) ORDER BY SYNONYM_NAME",
    kDdlSynonymsColumns};

inline constexpr std::string_view kDdlSourceColumns[] = {"TEXT"};
// Fits names that have one stored unit. A package and its body share a name and both count LINE
// from 1, so telling them apart takes the TYPE condition of kDdlSourceOfType.
inline constexpr CatalogQuery kDdlSource{
    "DdlSource", "SELECT TEXT FROM ALL_SOURCE WHERE OWNER = '%s' AND NAME = '%s' ORDER BY LINE",
    kDdlSourceColumns};

inline constexpr std::string_view kDdlTriggersColumns[] = {"WHEN_CLAUSE", "DESCRIPTION", "TRIGGER_BODY"};
// Filters by the table's owner, so triggers that another user created on the chosen tables are
// included. DESCRIPTION holds the trigger's name, event and table as written after CREATE TRIGGER;
// the result has no separate name column. WHEN_CLAUSE is null for a trigger without a condition.
inline constexpr CatalogQuery kDdlTriggers{
    "DdlTriggers",
    "SELECT WHEN_CLAUSE , DESCRIPTION , TRIGGER_BODY  FROM ALL_TRIGGERS  WHERE TABLE_OWNER = '%s'   AND "
    "TABLE_NAME IN ( %s ) ORDER BY TABLE_NAME , TRIGGER_NAME",
    kDdlTriggersColumns};

inline constexpr std::string_view kDdlDropDependentColumns[] = {"OWNER", "CONSTRAINT_NAME", "TABLE_NAME"};
// CON1 is a constraint of a chosen table and CON2 a foreign key that refers to it, so the returned
// owner and table belong to the referring side. Foreign keys between two chosen tables and from a
// table to itself are included.
inline constexpr CatalogQuery kDdlDropDependent{
    "DdlDropDependent",
    "SELECT CON2.OWNER , CON2.CONSTRAINT_NAME , CON2.TABLE_NAME  FROM ALL_CONSTRAINTS CON1 , ALL_CONSTRAINTS "
    "CON2 WHERE CON1.OWNER = '%s'   AND CON1.TABLE_NAME IN ( %s )   AND CON2.R_OWNER = CON1.OWNER   AND "
    "CON2.R_CONSTRAINT_NAME = CON1.CONSTRAINT_NAME ORDER BY CON2.TABLE_NAME , CON2.CONSTRAINT_NAME",
    kDdlDropDependentColumns};

inline constexpr std::string_view kDdlIndexesColumns[] = {
    "OWNER",           "INDEX_NAME",  "TABLE_NAME",  "CONSTRAINT_TYPE", "PCT_FREE",
    "TABLESPACE_NAME", "INI_TRANS",   "MAX_TRANS",   "INITIAL_EXTENT",  "NEXT_EXTENT",
    "MIN_EXTENTS",     "MAX_EXTENTS", "PCT_INCREASE"};
// GENERATED = 'N' leaves out indexes whose names the system made up. CONSTRAINT_TYPE is null when
// the index owner has no constraint of the index's name; the (+) on both CON conditions keeps such
// indexes in the result. Constraint names are unique per owner, so the join does not repeat an
// index.
inline constexpr CatalogQuery kDdlIndexes{
    "DdlIndexes",
    "SELECT IND.OWNER , IND.INDEX_NAME , IND.TABLE_NAME , CON.CONSTRAINT_TYPE , IND.PCT_FREE , "
    "IND.TABLESPACE_NAME , IND.INI_TRANS , IND.MAX_TRANS , IND.INITIAL_EXTENT , IND.NEXT_EXTENT , "
    "IND.MIN_EXTENTS , IND.MAX_EXTENTS , IND.PCT_INCREASE  FROM ALL_INDEXES IND , ALL_CONSTRAINTS CON  WHERE "
    "IND.TABLE_OWNER = '%s'   AND IND.TABLE_NAME IN ( %s )   AND IND.GENERATED = 'N'   AND CON.OWNER(+) = "
    "IND.OWNER   AND CON.CONSTRAINT_NAME(+) = IND.INDEX_NAME ORDER BY IND.INDEX_NAME",
    kDdlIndexesColumns};

inline constexpr std::string_view kDdlIndexColumnsColumns[] = {"COLUMN_POSITION", "COLUMN_NAME"};
// Takes the index owner, the index, the table owner and the table, in that order; the two owners
// can differ.
inline constexpr CatalogQuery kDdlIndexColumns{
    "DdlIndexColumns",
    "SELECT COLUMN_POSITION , COLUMN_NAME  FROM ALL_IND_COLUMNS WHERE INDEX_OWNER = '%s'   AND INDEX_NAME = "
    "'%s'   AND TABLE_OWNER = '%s'   AND TABLE_NAME = '%s' ORDER BY COLUMN_POSITION",
    kDdlIndexColumnsColumns};

inline constexpr std::string_view kDdlConstraintsColumns[] = {
    "TABLE_NAME", "CONSTRAINT_NAME",   "CONSTRAINT_TYPE", "SEARCH_CONDITION",
    "R_OWNER",    "R_CONSTRAINT_NAME", "GENERATED"};
// Foreign keys, type 'R', are left to kDdlForeignKeys, which also looks up the referenced table.
// NOT NULL columns appear here as type 'C', with a condition like "NAME" IS NOT NULL. GENERATED
// reads 'GENERATED NAME' or 'USER NAME' in this view, unlike the 'Y' or 'N' of ALL_INDEXES.
inline constexpr CatalogQuery kDdlConstraints{
    "DdlConstraints",
    "SELECT TABLE_NAME , CONSTRAINT_NAME , CONSTRAINT_TYPE , SEARCH_CONDITION , R_OWNER , R_CONSTRAINT_NAME "
    ", GENERATED  FROM ALL_CONSTRAINTS WHERE OWNER = '%s'   AND TABLE_NAME IN ( %s )   AND CONSTRAINT_TYPE "
    "IN ( 'C' , 'P' , 'U' ) ORDER BY TABLE_NAME , CONSTRAINT_NAME",
    kDdlConstraintsColumns};

inline constexpr std::string_view kDdlConsColumnsColumns[] = {"POSITION", "COLUMN_NAME"};
// The order is part of the result: a key on (A, B) must be written back in that order, since its
// index depends on it.
inline constexpr CatalogQuery kDdlConsColumns{
    "DdlConsColumns",
    "SELECT POSITION , COLUMN_NAME FROM ALL_CONS_COLUMNS WHERE OWNER = '%s' AND CONSTRAINT_NAME = '%s' ORDER "
    "BY POSITION",
    kDdlConsColumnsColumns};

inline constexpr std::string_view kDdlConstraintIndexColumns[] = {
    "OWNER",          "INDEX_NAME",  "PCT_FREE",    "TABLESPACE_NAME", "INI_TRANS",   "MAX_TRANS",
    "INITIAL_EXTENT", "NEXT_EXTENT", "MIN_EXTENTS", "MAX_EXTENTS",     "PCT_INCREASE"};
// Reads the same storage values as kDdlIndexes for one index, without the GENERATED filter, so a
// system-named index is found too. There is no row when the table has no index of that name.
inline constexpr CatalogQuery kDdlConstraintIndex{
    "DdlConstraintIndex",
    "SELECT OWNER , INDEX_NAME , PCT_FREE , TABLESPACE_NAME , INI_TRANS , MAX_TRANS , INITIAL_EXTENT , "
    "NEXT_EXTENT , MIN_EXTENTS , MAX_EXTENTS , PCT_INCREASE  FROM ALL_INDEXES WHERE OWNER = '%s'   AND "
    "INDEX_NAME = '%s'   AND TABLE_OWNER = '%s'   AND TABLE_NAME = '%s'",
    kDdlConstraintIndexColumns};

inline constexpr std::string_view kDdlDependentConstraintsColumns[] = {"TABLE1", "NAME1",  "OWNER",
                                                                       "NAME2",  "TABLE2", "GENERATED"};
// TABLE1 and NAME1 are the referenced side, TABLE2 and NAME2 the foreign key. The same list fills
// both placeholders: with CUSTOMERS and ORDERS chosen, a key from ORDERS to CUSTOMERS is left out
// and one from INVOICES to CUSTOMERS is returned. The NOT IN list must hold all chosen tables, or
// a key between two of them would show up here.
inline constexpr CatalogQuery kDdlDependentConstraints{
    "DdlDependentConstraints",
    "SELECT CON1.TABLE_NAME TABLE1 , CON1.CONSTRAINT_NAME NAME1 , CON2.OWNER , CON2.CONSTRAINT_NAME NAME2 , "
    "CON2.TABLE_NAME TABLE2 , CON2.GENERATED  FROM ALL_CONSTRAINTS CON1 , ALL_CONSTRAINTS CON2 WHERE "
    "CON1.OWNER = '%s'   AND CON1.TABLE_NAME IN ( %s )   AND CON2.R_OWNER = CON1.OWNER   AND "
    "CON2.R_CONSTRAINT_NAME = CON1.CONSTRAINT_NAME   AND CON2.TABLE_NAME NOT IN ( %s ) ORDER BY "
    "CON2.TABLE_NAME , CON2.CONSTRAINT_NAME",
    kDdlDependentConstraintsColumns};

inline constexpr std::string_view kDdlConsColumnsOfTableColumns[] = {"POSITION", "COLUMN_NAME"};
// Like kDdlConsColumns, with the table as a third condition.
inline constexpr CatalogQuery kDdlConsColumnsOfTable{
    "DdlConsColumnsOfTable",
    "SELECT POSITION , COLUMN_NAME  FROM ALL_CONS_COLUMNS WHERE OWNER = '%s'   AND CONSTRAINT_NAME = '%s'   "
    "AND TABLE_NAME = '%s' ORDER BY POSITION",
    kDdlConsColumnsOfTableColumns};

inline constexpr std::string_view kDdlForeignKeysColumns[] = {
    "TABLE1",  "CONSTRAINT_NAME",   "CONSTRAINT_TYPE", "SEARCH_CONDITION",
    "R_OWNER", "R_CONSTRAINT_NAME", "GENERATED",       "TABLE2"};
// Here CON1 is the foreign key and CON2 the key it refers to, the reverse of
// kDdlDependentConstraints. The join is inner, so a foreign key whose referenced constraint the
// user cannot see gives no row.
inline constexpr CatalogQuery kDdlForeignKeys{
    "DdlForeignKeys",
    "SELECT CON1.TABLE_NAME TABLE1 , CON1.CONSTRAINT_NAME , CON1.CONSTRAINT_TYPE , CON1.SEARCH_CONDITION , "
    "CON1.R_OWNER , CON1.R_CONSTRAINT_NAME , CON1.GENERATED , CON2.TABLE_NAME TABLE2  FROM ALL_CONSTRAINTS "
    "CON1 , ALL_CONSTRAINTS CON2  WHERE CON1.OWNER = '%s'   AND CON1.TABLE_NAME IN ( %s )   AND "
    "CON1.CONSTRAINT_TYPE = 'R'   AND CON2.OWNER = CON1.R_OWNER   AND CON2.CONSTRAINT_NAME = "
    "CON1.R_CONSTRAINT_NAME  ORDER BY CON1.TABLE_NAME , CON1.CONSTRAINT_NAME",
    kDdlForeignKeysColumns};

inline constexpr std::string_view kDdlReferencedColumnsColumns[] = {"POSITION", "COLUMN_NAME"};
// Takes the owner and name of the referenced constraint, as in R_OWNER and R_CONSTRAINT_NAME of
// kDdlForeignKeys. Sorting by POSITION lets its rows pair one to one with the foreign key's own
// columns.
inline constexpr CatalogQuery kDdlReferencedColumns{
    "DdlReferencedColumns",
    "SELECT POSITION , COLUMN_NAME  FROM ALL_CONS_COLUMNS WHERE OWNER = '%s'   AND CONSTRAINT_NAME = '%s' "
    "ORDER BY POSITION",
    kDdlReferencedColumnsColumns};

// What the queries above leave out and a copy of the objects needs: the length semantics of
// character columns, the uniqueness of indexes without a constraint of their name, descending
// index columns, a package's specification and body apart, the delete rules of foreign keys,
// and the foreign keys of other owners' tables of the same names as the chosen ones.

inline constexpr std::string_view kDdlCharSemanticsColumns[] = {"TABLE_NAME", "COLUMN_NAME", "CHAR_LENGTH"};
// Returns just the columns measured in characters; one that is missing here keeps its byte length.
// In a UTF-8 database with up to 4 bytes per character, VARCHAR2(10 CHAR) has DATA_LENGTH 40 and
// CHAR_LENGTH 10.
inline constexpr CatalogQuery kDdlCharSemantics{
    "DdlCharSemantics",
    "SELECT TABLE_NAME , COLUMN_NAME , CHAR_LENGTH FROM ALL_TAB_COLUMNS WHERE OWNER = '%s' AND TABLE_NAME IN ( "
    "%s ) AND CHAR_USED = 'C'",
    kDdlCharSemanticsColumns};

inline constexpr std::string_view kDdlUniqueIndexesColumns[] = {"OWNER", "INDEX_NAME"};
// Supplies the uniqueness that kDdlIndexes does not select; its rows match on OWNER and INDEX_NAME
// together.
inline constexpr CatalogQuery kDdlUniqueIndexes{
    "DdlUniqueIndexes",
    "SELECT OWNER , INDEX_NAME FROM ALL_INDEXES WHERE TABLE_OWNER = '%s' AND TABLE_NAME IN ( %s ) AND "
    "UNIQUENESS = 'UNIQUE'",
    kDdlUniqueIndexesColumns};

inline constexpr std::string_view kDdlDescendingColumnsColumns[] = {"INDEX_OWNER", "INDEX_NAME",
                                                                    "COLUMN_POSITION"};
// Identifies columns by position because Oracle stores a descending column under a system-made
// name. COLUMN_POSITION matches the one in kDdlIndexColumns.
inline constexpr CatalogQuery kDdlDescendingColumns{
    "DdlDescendingColumns",
    "SELECT INDEX_OWNER , INDEX_NAME , COLUMN_POSITION FROM ALL_IND_COLUMNS WHERE TABLE_OWNER = '%s' AND "
    "TABLE_NAME IN ( %s ) AND DESCEND = 'DESC'",
    kDdlDescendingColumnsColumns};

inline constexpr std::string_view kDdlSourceOfTypeColumns[] = {"TEXT"};
// The third value is the type as ALL_SOURCE spells it, for example 'PACKAGE' or 'PACKAGE BODY'.
inline constexpr CatalogQuery kDdlSourceOfType{
    "DdlSourceOfType",
    "SELECT TEXT FROM ALL_SOURCE WHERE OWNER = '%s' AND NAME = '%s' AND TYPE = '%s' ORDER BY LINE",
    kDdlSourceOfTypeColumns};

inline constexpr std::string_view kDdlDeleteRulesColumns[] = {"OWNER", "CONSTRAINT_NAME", "DELETE_RULE"};
// Takes the same owner twice, to cover foreign keys on the owner's tables and those elsewhere that
// refer to them. A key that is missing from the result has the default rule and needs no ON DELETE
// clause. The rows are not limited to chosen tables, so look them up by owner and constraint name.
inline constexpr CatalogQuery kDdlDeleteRules{
    "DdlDeleteRules",
    "SELECT OWNER , CONSTRAINT_NAME , DELETE_RULE FROM ALL_CONSTRAINTS WHERE CONSTRAINT_TYPE = 'R' AND "
    "DELETE_RULE <> 'NO ACTION' AND ( OWNER = '%s' OR R_OWNER = '%s' )",
    kDdlDeleteRulesColumns};

// Fills the gap left by kDdlDependentConstraints, whose NOT IN compares table names without
// owners: with A.ORDERS chosen, a key on B.ORDERS is skipped there and found here. One query wants
// names outside the list and the other names inside it, so no key comes back from both. It shares
// the other query's column array, so their SELECT lists must stay alike.
inline constexpr CatalogQuery kDdlDependentConstraintsOfOthers{
    "DdlDependentConstraintsOfOthers",
    "SELECT CON1.TABLE_NAME TABLE1 , CON1.CONSTRAINT_NAME NAME1 , CON2.OWNER , CON2.CONSTRAINT_NAME NAME2 , "
    "CON2.TABLE_NAME TABLE2 , CON2.GENERATED  FROM ALL_CONSTRAINTS CON1 , ALL_CONSTRAINTS CON2 WHERE "
    "CON1.OWNER = '%s'   AND CON1.TABLE_NAME IN ( %s )   AND CON2.R_OWNER = CON1.OWNER   AND "
    "CON2.R_CONSTRAINT_NAME = CON1.CONSTRAINT_NAME   AND CON2.OWNER <> CON1.OWNER   AND CON2.TABLE_NAME IN ( "
    "%s ) ORDER BY CON2.TABLE_NAME , CON2.CONSTRAINT_NAME",
    kDdlDependentConstraintsColumns};

inline constexpr std::string_view kDdlObjectTypesColumns[] = {"OBJECT_NAME", "OBJECT_TYPE"};
// One name can give several rows, such as PACKAGE and PACKAGE BODY; the sort by type puts the
// specification before the body.
inline constexpr CatalogQuery kDdlObjectTypes{
    "DdlObjectTypes",
    "SELECT OBJECT_NAME , OBJECT_TYPE FROM ALL_OBJECTS WHERE OWNER = '%s' AND OBJECT_NAME IN ( %s ) AND "
    "OBJECT_TYPE NOT IN ( 'INDEX' , 'TRIGGER' ) ORDER BY OBJECT_NAME , OBJECT_TYPE",
    kDdlObjectTypesColumns};

// Columns of Oracle 12c and later: DEFAULT ON NULL, and identity columns with their sequence's
// options. On an older server the queries fail and the script writes the columns as before.
inline constexpr std::string_view kDdlDefaultOnNullColumns[] = {"TABLE_NAME", "COLUMN_NAME"};
// Kept apart from kDdlTableColumns because naming DEFAULT_ON_NULL there would make the whole
// column query fail on an older server.
inline constexpr CatalogQuery kDdlDefaultOnNull{
    "DdlDefaultOnNull",
    "SELECT TABLE_NAME , COLUMN_NAME FROM ALL_TAB_COLUMNS WHERE OWNER = '%s' AND TABLE_NAME IN ( %s ) AND "
    "DEFAULT_ON_NULL = 'YES'",
    kDdlDefaultOnNullColumns};

inline constexpr std::string_view kDdlIdentityColumnsColumns[] = {
    "TABLE_NAME", "COLUMN_NAME",  "GENERATION_TYPE", "IDENTITY_OPTIONS", "MIN_VALUE",
    "MAX_VALUE",  "INCREMENT_BY", "CYCLE_FLAG",      "ORDER_FLAG",       "CACHE_SIZE"};
// IDENTITY_OPTIONS is one text, so the single options are read from the sequence behind the
// column, joined by its name. GENERATION_TYPE is 'ALWAYS' or 'BY DEFAULT'.
inline constexpr CatalogQuery kDdlIdentityColumns{
    "DdlIdentityColumns",
    "SELECT IDN.TABLE_NAME , IDN.COLUMN_NAME , IDN.GENERATION_TYPE , IDN.IDENTITY_OPTIONS , SEQ.MIN_VALUE , "
    "SEQ.MAX_VALUE , SEQ.INCREMENT_BY , SEQ.CYCLE_FLAG , SEQ.ORDER_FLAG , SEQ.CACHE_SIZE  FROM "
    "ALL_TAB_IDENTITY_COLS IDN , ALL_SEQUENCES SEQ WHERE IDN.OWNER = '%s'   AND IDN.TABLE_NAME IN ( %s )   "
    "AND SEQ.SEQUENCE_OWNER = IDN.OWNER   AND SEQ.SEQUENCE_NAME = IDN.SEQUENCE_NAME",
    kDdlIdentityColumnsColumns};

}  // namespace catalog
