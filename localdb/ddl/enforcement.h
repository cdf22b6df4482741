// What DML must obey, enforced inside SQLite from the metadata of a table.
//
// The division of work with the DML translation:
//  - NOT NULL (an enabled NOT NULL constraint or a primary key column) is a NOT NULL column
//    constraint of the SQLite table; the translation names SQLite's failure as ORA-01400 or
//    ORA-01407. Changing a column's nullability rebuilds the SQLite table (RIDs and the
//    AUTOINCREMENT high-water mark kept).
//  - primary keys, unique constraints and unique indexes are unique SQLite indexes "I<id>" of
//    the index object; the translation names SQLite's failure as ORA-00001 with the key's name.
//  - CHECK constraints and foreign keys are SQLite triggers of the table that raise Oracle's
//    full text: ORA-02290 (a check FALSE, not UNKNOWN), ORA-02291 (a child without its parent
//    on INSERT or UPDATE), ORA-02292 (a parent with children on DELETE or on UPDATE of its
//    key); ON DELETE CASCADE deletes and ON DELETE SET NULL clears the children.
//  - DEFAULT values are applied by the INSERT translation from ColumnDef::defaultText; the
//    SQLite columns have no default and no type affinity (values arrive in storage form).
// The triggers are TEMP triggers of each connection, never stored in the file (SQLite parses a
// stored schema whole at every open, so stored triggers would make each logon cost the whole
// catalog): a connection makes a table's triggers before its first statement that writes the
// table (enforcement_cache.h) and drops them when the constraints of the table or of tables it
// references change. They are named "T<N>_bi", "_bu", "_bd", "_ad", "_ai" and "_au"; a table
// without checks, foreign keys and keys of several columns has none.
#pragma once

#include <cstdint>

#include "localdb/catalog/catalog.h"
#include "localdb/ddl/ddl_action.h"

namespace localdb {

// CREATE TABLE "T<N>" with RID and the columns of `table` (NOT NULL where not nullable); an
// index-organized table is WITHOUT ROWID, keyed by its organization key.
bool createDataTable(DdlRun& run, const TableDef& table, OraError& err);
// Rebuilds "T<N>" from the metadata (after a change of nullability or of a column), keeping
// its rows, RIDs and AUTOINCREMENT counter, then its indexes; the triggers around it are made
// again at the next write.
bool rebuildDataTable(DdlRun& run, std::int64_t tableId, OraError& err);
// CREATE [UNIQUE] INDEX "I<id>" from the metadata of the index.
bool createSqliteIndex(DdlRun& run, std::int64_t indexId, OraError& err);
// Makes this connection's TEMP triggers of the table from the metadata, in place of any it had
// (the lists of enforcement_cache.h must exist).
bool makeTempTriggers(DdlRun& run, std::int64_t tableId, OraError& err);
// Drops this connection's TEMP triggers of the table, its end-of-statement checks included.
bool dropTempTriggers(DdlRun& run, std::int64_t tableId, OraError& err);

}  // namespace localdb
