// The records the parser makes of the statements that are neither queries, DML nor DDL:
// transaction control, ALTER SESSION, ALTER SYSTEM and ANALYZE.
#pragma once

#include <string>
#include <vector>

#include "localdb/common/ora_error.h"

namespace localdb {

// COMMIT [WORK] or ROLLBACK [WORK].
struct TransactionControlRecord {
    bool commit = true;
};

// ALTER SESSION SET NLS_DATE_FORMAT | NLS_TIMESTAMP_FORMAT | NLS_TIMESTAMP_TZ_FORMAT = 'model'
// (the model as written, checked when prepared), TIME_ZONE = 'offset' | LOCAL | DBTIMEZONE,
// NLS_LANGUAGE | NLS_TERRITORY | NLS_DATE_LANGUAGE | NLS_SORT | NLS_ISO_CURRENCY |
// NLS_CALENDAR | NLS_COMP | NLS_LENGTH_SEMANTICS = name (the name upper-cased, checked when
// prepared), NLS_NUMERIC_CHARACTERS | NLS_CURRENCY | NLS_DUAL_CURRENCY = 'text' (as written,
// checked when prepared), or CURRENT_SCHEMA = name (the name as Oracle keeps it, checked when
// it runs). Several settings in one statement: the first here, the others in `more`, in order.
struct AlterSessionRecord {
    std::string parameter = "NLS_DATE_FORMAT";
    std::string model;
    std::vector<AlterSessionRecord> more;
};

// ALTER SYSTEM SET parameter = value [SCOPE = ...].
struct AlterSystemRecord {
    std::string key;    // COMPATIBLE_VERSION or INLINE_VIEWS
    std::string value;  // as stored: a version of five numbers, TRUE or FALSE
    // A fault after SET: the server checks the DBA right first, so the error waits for it.
    OraError error;
};

// ANALYZE TABLE | INDEX [owner.]name COMPUTE | ESTIMATE | DELETE STATISTICS [SAMPLE n ROWS | PERCENT].
struct AnalyzeRecord {
    bool index = false;
    bool remove = false;  // DELETE STATISTICS
    std::string owner;    // empty: the session's schema
    std::string name;
};

}  // namespace localdb
