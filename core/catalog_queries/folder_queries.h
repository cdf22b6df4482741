// The browser tree's folder queries: per object kind, the query that finds the owners and the
// variants of the query that lists one owner's objects.
//
// Every owner query returns the owner name in column 0. Every list query returns the twelve
// columns of kListColumns, which the tree stores by position in the object's node: their
// meaning differs by kind (a sequence's figures are its MIN_VALUE, MAX_VALUE...), so they
// are named by role. Variant A needs inline views and a readable DBA_EXTENTS, B inline views
// only, C a readable DBA_EXTENTS only, D neither; each "%s" takes the owner name. Comments
// come whole: a byte limit would cut UTF-8 text inside a character.
#pragma once

#include <iterator>
#include <string_view>

#include "core/catalog_queries/catalog_query.h"

namespace catalog {

// Lists database objects for a tree in two steps: an owner query gives the folder names, then a
// list query with one of those owners filled in gives the objects below it. The list queries share
// one result shape, so a kind that lacks a value selects 0 or '' in its place to keep the later
// positions fixed. The variants for one kind return the same columns by different joins, so a
// change to one usually belongs in its siblings too. They differ in how often the owner must be
// supplied, from one to three times.
inline constexpr std::string_view kOwnerColumns[] = {"OWNER"};
inline constexpr int kOwnerColumn = 0;

// These names, the ListColumn values and the SELECT list of each list query describe the same
// twelve positions; moving one means moving all three.
inline constexpr std::string_view kListColumns[] = {"NAME",    "EXTENTS", "COMMENT", "FIGURE1",
                                                    "FIGURE2", "FIGURE3", "FIGURE4", "FIGURE5",
                                                    "ATTR1",   "ATTR2",   "ATTR3",   "ATTR4"};
// The roles of the list columns by position.
enum ListColumn : int {
    kListName,
    kListExtents,
    kListComment,
    kListFigure1,
    // Skips the five figures, of which just the first has an enumerator: kListFigure1 is 3, so the
    // attributes start at 3 + 5 = 8. FIGURE2 to FIGURE5 are reached as kListFigure1 + 1 to + 4.
    kListAttr1 = kListFigure1 + 5,
    kListAttr2,
    kListAttr3,
    kListAttr4,
    // Follows kListAttr4, which is 11, and so equals the number of columns, 12.
    kListColumnCount
};
// Stops the build when a column is added to the names but not to the enum, or the reverse. It
// compares counts, not order, and does not look at the SQL texts.
static_assert(std::size(kListColumns) == kListColumnCount);

inline constexpr CatalogQuery kTableOwners{"TableOwners",
                                           "SELECT DISTINCT OWNER FROM ALL_TABLES ORDER BY OWNER",
                                           kOwnerColumns, ColumnNaming::Roles};

// Takes the owner three times: for the comments, the extents and the tables. Extents are counted
// per segment name inside EXT before the join, so the outer query needs no GROUP BY. The join to
// EXT is inner, so a table comes back when it has at least one extent.
inline constexpr CatalogQuery kTableListA{
    "TableListA",
    "SELECT TAB.TABLE_NAME , EXT.CNT , COM.COMMENTS , TAB.NUM_ROWS , TAB.BLOCKS , "
    "TAB.EMPTY_BLOCKS , 0 , 0 , '' , '' , '' , ''  FROM ALL_TABLES TAB  , ( SELECT TABLE_NAME , TABLE_TYPE , "
    "COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = '%s' ) COM  , ( SELECT COUNT( * ) CNT , SEGMENT_NAME FROM "
    "DBA_EXTENTS WHERE OWNER = '%s' GROUP BY SEGMENT_NAME ) EXT WHERE TAB.OWNER = '%s'   AND COM.TABLE_NAME "
    "= TAB.TABLE_NAME   AND COM.TABLE_TYPE = 'TABLE'   AND EXT.SEGMENT_NAME = TAB.TABLE_NAME ORDER BY "
    "TAB.TABLE_NAME",
    kListColumns, ColumnNaming::Roles};

// Takes the owner twice. The literal 0 stands where variant A has the extent count, so the comment
// stays at position 2.
inline constexpr CatalogQuery kTableListB{
    "TableListB",
    "SELECT TAB.TABLE_NAME , 0 , COM.COMMENTS , TAB.NUM_ROWS , TAB.BLOCKS , "
    "TAB.EMPTY_BLOCKS , 0 , 0 , '' , '' , '' , ''  FROM ALL_TABLES TAB  , ( SELECT TABLE_NAME , TABLE_TYPE , "
    "COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = '%s' ) COM WHERE TAB.OWNER = '%s'   AND COM.TABLE_NAME = "
    "TAB.TABLE_NAME   AND COM.TABLE_TYPE = 'TABLE' ORDER BY TAB.TABLE_NAME",
    kListColumns, ColumnNaming::Roles};

// Without inline views the extents are joined row by row and then counted: a table with 3 extents
// gives 3 joined rows, which GROUP BY folds into one row with count 3. Any plain column added to
// the SELECT list must be added to GROUP BY as well, or Oracle rejects the query.
inline constexpr CatalogQuery kTableListC{
    "TableListC",
    "SELECT TAB.TABLE_NAME , COUNT( EXT.OWNER ) , COM.COMMENTS , TAB.NUM_ROWS , "
    "TAB.BLOCKS , TAB.EMPTY_BLOCKS , 0 , 0 , '' , '' , '' , ''  FROM ALL_TABLES TAB , ALL_TAB_COMMENTS COM , "
    "DBA_EXTENTS EXT WHERE TAB.OWNER = '%s'   AND COM.OWNER = TAB.OWNER   AND COM.TABLE_NAME = "
    "TAB.TABLE_NAME   AND COM.TABLE_TYPE = 'TABLE'   AND EXT.OWNER = TAB.OWNER   AND EXT.SEGMENT_NAME = "
    "TAB.TABLE_NAME GROUP BY TAB.TABLE_NAME , COM.COMMENTS , TAB.BLOCKS , TAB.EMPTY_BLOCKS , TAB.AVG_SPACE , "
    "TAB.NUM_ROWS ORDER BY TAB.TABLE_NAME",
    kListColumns, ColumnNaming::Roles};

// Takes the owner once. There is no aggregate here, so GROUP BY merely folds equal rows; a newly
// selected column still has to be named in it.
inline constexpr CatalogQuery kTableListD{
    "TableListD",
    "SELECT TAB.TABLE_NAME , 0 , COM.COMMENTS , TAB.NUM_ROWS , TAB.BLOCKS , "
    "TAB.EMPTY_BLOCKS , 0 , 0 , '' , '' , '' , ''  FROM ALL_TABLES TAB , ALL_TAB_COMMENTS COM WHERE "
    "TAB.OWNER = '%s'   AND COM.OWNER = TAB.OWNER   AND COM.TABLE_NAME = TAB.TABLE_NAME   AND COM.TABLE_TYPE "
    "= 'TABLE' GROUP BY TAB.TABLE_NAME , COM.COMMENTS , TAB.BLOCKS , TAB.EMPTY_BLOCKS , TAB.AVG_SPACE , "
    "TAB.NUM_ROWS ORDER BY TAB.TABLE_NAME",
    kListColumns, ColumnNaming::Roles};

inline constexpr CatalogQuery kViewOwners{"ViewOwners", "SELECT DISTINCT OWNER FROM ALL_VIEWS ORDER BY OWNER",
                                          kOwnerColumns, ColumnNaming::Roles};

// Views own no extents, so the kind has no variant that reads DBA_EXTENTS and the figures stay 0.
// Takes the owner twice, for the comments and for the views.
inline constexpr CatalogQuery kViewListA{
    "ViewListA",
    "SELECT VIW.VIEW_NAME , 0 , COM.COMMENTS , 0 , 0 , 0 , 0 , 0 , '' , '' , '' , ''  "
    "FROM ALL_VIEWS VIW  , ( SELECT TABLE_NAME , COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = '%s' AND "
    "TABLE_TYPE = 'VIEW' ) COM WHERE VIW.OWNER = '%s'   AND COM.TABLE_NAME = VIW.VIEW_NAME ORDER BY "
    "VIW.VIEW_NAME",
    kListColumns, ColumnNaming::Roles};

// The same rows as kViewListA without an inline view. COM.OWNER has to be compared here, or a
// same-named view of another owner would add its comment as a second row.
inline constexpr CatalogQuery kViewListC{
    "ViewListC",
    "SELECT VIW.VIEW_NAME , 0 , COM.COMMENTS , 0 , 0 , 0 , 0 , 0 , '' , '' , '' , ''  "
    "FROM ALL_VIEWS VIW , ALL_TAB_COMMENTS COM WHERE VIW.OWNER = '%s'   AND COM.OWNER = VIW.OWNER   AND "
    "COM.TABLE_NAME = VIW.VIEW_NAME   AND COM.TABLE_TYPE = 'VIEW' ORDER BY VIW.VIEW_NAME",
    kListColumns, ColumnNaming::Roles};

inline constexpr CatalogQuery kIndexOwners{"IndexOwners",
                                           "SELECT DISTINCT OWNER FROM ALL_INDEXES ORDER BY OWNER",
                                           kOwnerColumns, ColumnNaming::Roles};

// An index that carries the name of a constraint on its table, as a primary key's index often
// does, gets that constraint's type in ATTR3; for other indexes it is null. The (+) must stay on
// both CON conditions, since one plain condition would drop the indexes without a constraint.
// Takes the owner three times.
inline constexpr CatalogQuery kIndexListA{
    "IndexListA",
    "SELECT IND.INDEX_NAME , EXT.CNT , '' , 0 , 0 , 0 , 0 , 0 , IND.UNIQUENESS , IND.TABLE_NAME , "
    "CON.CONSTRAINT_TYPE , '' FROM ALL_INDEXES IND , ( SELECT CONSTRAINT_NAME , TABLE_NAME , CONSTRAINT_TYPE "
    "FROM ALL_CONSTRAINTS WHERE OWNER = '%s' ) CON , ( SELECT COUNT( * ) CNT , SEGMENT_NAME FROM DBA_EXTENTS "
    "WHERE OWNER = '%s' GROUP BY SEGMENT_NAME ) EXT WHERE IND.OWNER = '%s'   AND CON.CONSTRAINT_NAME(+) = "
    "IND.INDEX_NAME   AND CON.TABLE_NAME(+) = IND.TABLE_NAME   AND EXT.SEGMENT_NAME = IND.INDEX_NAME ORDER "
    "BY IND.INDEX_NAME",
    kListColumns, ColumnNaming::Roles};

// Takes the owner twice, for the constraints and for the indexes. With no join to extents, an
// index is listed whether or not it has a segment.
inline constexpr CatalogQuery kIndexListB{
    "IndexListB",
    "SELECT IND.INDEX_NAME , 0 , '' , 0 , 0 , 0 , 0 , 0 , IND.UNIQUENESS , IND.TABLE_NAME , "
    "CON.CONSTRAINT_TYPE , '' FROM ALL_INDEXES IND , ( SELECT * FROM ALL_CONSTRAINTS WHERE OWNER = '%s' ) "
    "CON WHERE IND.OWNER = '%s'   AND CON.CONSTRAINT_NAME(+) = IND.INDEX_NAME   AND CON.TABLE_NAME(+) = "
    "IND.TABLE_NAME ORDER BY IND.INDEX_NAME",
    kListColumns, ColumnNaming::Roles};

// CON is the whole view here, so its owner is matched in the join, also with (+). A constraint
// name is unique within an owner, so CON adds at most one row per index and does not inflate the
// extent count.
inline constexpr CatalogQuery kIndexListC{
    "IndexListC",
    "SELECT IND.INDEX_NAME , COUNT( EXT.OWNER ) , '' , 0 , 0 , 0 , 0 , 0 , IND.UNIQUENESS , IND.TABLE_NAME , "
    "CON.CONSTRAINT_TYPE , '' FROM ALL_INDEXES IND , ALL_CONSTRAINTS CON , DBA_EXTENTS EXT WHERE IND.OWNER = "
    "'%s'   AND CON.OWNER(+) = IND.OWNER   AND CON.CONSTRAINT_NAME(+) = IND.INDEX_NAME   AND "
    "CON.TABLE_NAME(+) = IND.TABLE_NAME   AND EXT.OWNER = IND.OWNER   AND EXT.SEGMENT_NAME = IND.INDEX_NAME "
    "GROUP BY IND.INDEX_NAME , IND.TABLE_NAME , IND.AVG_DATA_BLOCKS_PER_KEY , IND.UNIQUENESS , "
    "CON.CONSTRAINT_TYPE ORDER BY IND.INDEX_NAME",
    kListColumns, ColumnNaming::Roles};

// Keeps the outer join of variant C but leaves out the extents, so the count is a literal 0 and
// the owner is taken once.
inline constexpr CatalogQuery kIndexListD{
    "IndexListD",
    "SELECT IND.INDEX_NAME , 0 , '' , 0 , 0 , 0 , 0 , 0 , IND.UNIQUENESS , IND.TABLE_NAME , "
    "CON.CONSTRAINT_TYPE , '' FROM ALL_INDEXES IND , ALL_CONSTRAINTS CON WHERE IND.OWNER = '%s'   AND "
    "CON.OWNER(+) = IND.OWNER   AND CON.CONSTRAINT_NAME(+) = IND.INDEX_NAME   AND CON.TABLE_NAME(+) = "
    "IND.TABLE_NAME GROUP BY IND.INDEX_NAME , IND.TABLE_NAME , IND.AVG_DATA_BLOCKS_PER_KEY , IND.UNIQUENESS "
    ", CON.CONSTRAINT_TYPE ORDER BY IND.INDEX_NAME",
    kListColumns, ColumnNaming::Roles};

inline constexpr CatalogQuery kConstraintOwners{"ConstraintOwners",
                                                "SELECT DISTINCT OWNER FROM ALL_CONSTRAINTS ORDER BY OWNER",
                                                kOwnerColumns, ColumnNaming::Roles};

// The comment position carries SEARCH_CONDITION, which is filled for check constraints. ATTR3 and
// ATTR4 name the referenced constraint and are null unless the row is a foreign key.
// SEARCH_CONDITION is a LONG, which Oracle does not allow in GROUP BY, DISTINCT or ORDER BY.
inline constexpr CatalogQuery kConstraintListA{
    "ConstraintListA",
    "SELECT CONSTRAINT_NAME , 0 , SEARCH_CONDITION , 0 , 0 , 0 , 0 , 0 , CONSTRAINT_TYPE , TABLE_NAME , "
    "R_OWNER , R_CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE OWNER = '%s' ORDER BY CONSTRAINT_NAME",
    kListColumns, ColumnNaming::Roles};

// The type filter must match the one in kObjectListA; otherwise an owner with nothing but indexes
// or triggers would get an empty folder.
inline constexpr CatalogQuery kObjectOwners{
    "ObjectOwners",
    "SELECT DISTINCT OWNER FROM ALL_OBJECTS WHERE OBJECT_TYPE NOT IN ( 'INDEX' , 'TRIGGER' ) ORDER BY OWNER",
    kOwnerColumns, ColumnNaming::Roles};

// The object type travels in the comment position and the status in ATTR1. A name can come twice,
// as a package and its body do, so the name alone does not identify a row.
inline constexpr CatalogQuery kObjectListA{
    "ObjectListA",
    "SELECT OBJECT_NAME , 0 , OBJECT_TYPE , 0 , 0 , 0 , 0 , 0 , STATUS , '' , '' , ''  FROM ALL_OBJECTS "
    "WHERE OBJECT_TYPE NOT IN ( 'INDEX' , 'TRIGGER' )   AND OWNER = '%s' ORDER BY OBJECT_NAME",
    kListColumns, ColumnNaming::Roles};

// The server calls this column SEQUENCE_OWNER, while kOwnerColumns says OWNER: the role name
// counts here, not the name in the SQL.
inline constexpr CatalogQuery kSequenceOwners{
    "SequenceOwners", "SELECT DISTINCT SEQUENCE_OWNER FROM ALL_SEQUENCES ORDER BY SEQUENCE_OWNER",
    kOwnerColumns, ColumnNaming::Roles};

// Uses all five figures, in the order minimum, maximum, increment, cache size and last number;
// ATTR1 and ATTR2 are the cycle and order flags.
inline constexpr CatalogQuery kSequenceListA{
    "SequenceListA",
    "SELECT SEQUENCE_NAME , 0 , '' , MIN_VALUE , MAX_VALUE , INCREMENT_BY , CACHE_SIZE , LAST_NUMBER , "
    "CYCLE_FLAG , ORDER_FLAG , '' , ''  FROM ALL_SEQUENCES WHERE SEQUENCE_OWNER = '%s' ORDER BY "
    "SEQUENCE_NAME",
    kListColumns, ColumnNaming::Roles};

// The "owner" is an operating system user, not a schema. Users with a session are listed whether
// or not they hold locks, so a folder can turn out empty.
inline constexpr CatalogQuery kLockOwners{"LockOwners",
                                          "SELECT DISTINCT OSUSER FROM V$SESSION ORDER BY OSUSER",
                                          kOwnerColumns, ColumnNaming::Roles};

// The comment position holds the Oracle user name. Rows are per locking transaction, so an object
// locked from two sessions of the same OS user appears twice.
inline constexpr CatalogQuery kLockListA{
    "LockListA",
    "SELECT OBJ.OBJECT_NAME , 0 , LCK.ORACLE_USERNAME , 0 , 0 , 0 , 0 , 0 , '' , '' , '' , ''  FROM "
    "V$LOCKED_OBJECT LCK , ALL_OBJECTS OBJ WHERE LCK.OS_USER_NAME = '%s'   AND OBJ.OBJECT_ID = LCK.OBJECT_ID "
    "ORDER BY OBJ.OBJECT_NAME",
    kListColumns, ColumnNaming::Roles};

}  // namespace catalog
