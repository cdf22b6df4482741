// ANALYZE: the statistics of ALL_TABLES and ALL_INDEXES, measured from the real rows and pages.
//
//   ANALYZE TABLE [schema.]table { COMPUTE | ESTIMATE | DELETE } STATISTICS [SAMPLE n ROWS|PERCENT]
//   ANALYZE INDEX [schema.]index { COMPUTE | ESTIMATE | DELETE } STATISTICS [SAMPLE n ROWS|PERCENT]
//
// COMPUTE (and ESTIMATE, which here reads every row too) sets, for a table, NUM_ROWS, BLOCKS
// (8 KB blocks holding rows), EMPTY_BLOCKS (the rest of its extents, the header block aside),
// AVG_SPACE, CHAIN_CNT, AVG_ROW_LEN, SAMPLE_SIZE and LAST_ANALYZED, then analyses every index
// of the table; for an index BLEVEL, LEAF_BLOCKS, DISTINCT_KEYS, the per-key averages,
// CLUSTERING_FACTOR, NUM_ROWS, SAMPLE_SIZE and LAST_ANALYZED. DELETE STATISTICS makes them
// NULL again. Like DDL it commits open work first and commits by itself. Errors: ORA-00942
// (no such table), ORA-01418 (no such index), ORA-01031 (another schema without DBA rights).
#pragma once

#include <memory>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/execution/statement.h"
#include "localdb/parser/command_records.h"

namespace localdb {

struct SessionContext;

std::unique_ptr<Statement> prepareAnalyze(SessionContext& ctx, AnalyzeRecord record, OraError& err);

}  // namespace localdb
