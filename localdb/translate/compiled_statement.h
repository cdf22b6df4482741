// The translation of one query or DML statement: what cursor sharing keeps and shares.
//
// A CompiledStatement is immutable once made and shared by every statement text that differs
// from it only in literals. Its SQLite text numbers its parameters ?1..?n; `params` says where
// each one's value comes from: a literal of the statement text (by its position among the
// text's literals) or a placeholder the caller binds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "localdb/common/ora_error.h"
#include "localdb/common/ora_types.h"

namespace localdb {

struct ParamRef {
    bool literal = true;  // true: literal number `index`; false: placeholder number `index`
    int index = 0;        // 0-based
};

// How fetch prints a result column whose storage form alone does not tell.
enum class OutputKind : std::uint8_t {
    Plain,      // an encoded NUMBER BLOB, INTEGER and REAL as Oracle prints a NUMBER, TEXT as stored
    Date,       // TEXT 'YYYY-MM-DD HH24:MI:SS' printed in the session's NLS_DATE_FORMAT
    Raw,        // BLOB in upper-case hexadecimal
    Timestamp,  // TEXT 'YYYY-MM-DD HH24:MI:SS.FFFFFFFFF' in NLS_TIMESTAMP_FORMAT, FF to the column's scale;
                // with ' +HH:MM' after it in NLS_TIMESTAMP_TZ_FORMAT
    // TEXT of a UTC timestamp, printed as the session's local time in NLS_TIMESTAMP_FORMAT
    TimestampLtz,
    Interval,   // TEXT of an INTERVAL's storage (ora_interval.h), printed to the column's precisions
    Binary,     // BINARY_FLOAT / BINARY_DOUBLE: REAL or TEXT 'NaN' as TO_CHAR prints them (binary_float.h)
};

enum class DmlKind : std::uint8_t { None, Insert, Update, Delete };

// Kept apart from the engine's StatementKind so that this header stays free of engine.h: the
// translation's sources include the syntax tree, whose node names overlap the facade's.
enum class PlanKind : std::uint8_t { Query, Dml };

struct CompiledStatement {
    PlanKind kind = PlanKind::Query;
    std::string sql;               // the SQLite statement
    std::vector<ParamRef> params;  // one per SQLite parameter, in order
    int bindCount = 0;             // placeholders of the statement text

    // Queries.
    std::vector<ColumnDesc> columns;  // the visible columns, as Oracle describes them
    std::vector<OutputKind> outputs;  // one per visible column
    struct LockTarget {
        std::int64_t objectId = 0;
        int column = 0;  // the SQLite result column holding the row's RID
    };
    std::vector<LockTarget> forUpdate;  // rows locked at execute (FOR UPDATE)

    // DML.
    DmlKind dml = DmlKind::None;
    std::int64_t targetObjectId = 0;
    std::string lockSql;               // UPDATE, DELETE: selects the RIDs of the rows it changes
    std::vector<ParamRef> lockParams;  // parameters of lockSql
    int returningBind = -1;            // placeholder (0-based) that receives the new ROWID
    bool endChecks = false;            // the target has foreign keys checked at the statement's end
    // A statement of every row of its table: lockSql gives one row, the lowest and the highest
    // RID, and the one run between them locks every row without reading them. The run's holes
    // are RIDs no row has: none is given again, and while the statement's transaction holds
    // the write lock no other session inserts.
    bool lockSpan = false;
    // UPDATE: the SET's values that are the same on every row, one column each, computed before
    // `sql`, which takes them in the parameters from presetFirstSlot on; when computing them
    // fails, presetFallbackSql (the UPDATE with every value computed on its rows) runs instead.
    std::string presetSql;
    std::string presetFallbackSql;
    int presetFirstSlot = 0;
    // MERGE: `sql` finds a target row that two source rows match (ORA-30926); these statements
    // follow in order, all under one savepoint, each bound with `params`. The row count adds
    // up the changes of the counted ones.
    struct Step {
        std::string sql;
        bool counted = false;
    };
    std::vector<Step> steps;
    std::string stepsSetup;  // run before the steps are prepared (the table of matched rows)
};

}  // namespace localdb
