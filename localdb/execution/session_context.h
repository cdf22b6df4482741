// The state of one session of the local database, shared by the engine's stages.
//
// The context sits below the stages that use it: it holds the types of the stages beneath it
// (the catalog copy) and the interfaces of this folder (row locks, the metadata watch); the one
// part that belongs to a stage above, the compiler's statement cache, it owns only by name,
// with the deleter that the compiler hands in when it makes the cache.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "localdb/execution/row_locks.h"

struct sqlite3;

namespace localdb {

class Catalog;
class MetadataWatch;
class StatementCache;

struct SessionContext {
    sqlite3* db = nullptr;  // the session's own connection
    std::string path;       // the database file
    std::string user;       // upper-case; the session user, whose privileges count
    // ALTER SESSION SET CURRENT_SCHEMA: where unqualified names resolve and DDL without a
    // schema creates; empty: the user's own.
    std::string schema;
    bool dba = false;
    std::int64_t sid = 0;  // V$SESSION.SID
    std::string nlsDateFormat = "RR-MM-DD";
    // NLS_LANGUAGE and NLS_TERRITORY (localdb/types/nls_settings.h lists the values taken).
    std::string nlsLanguage = "AMERICAN";
    std::string nlsDateLanguage = "AMERICAN";  // NLS_DATE_LANGUAGE, set with the language too
    std::string nlsSort = "BINARY";            // NLS_SORT
    // NLS_CURRENCY, NLS_ISO_CURRENCY, NLS_DUAL_CURRENCY once set; empty: the territory's.
    std::string nlsCurrency, nlsIsoCurrency, nlsDualCurrency;
    std::string nlsTerritory = "AMERICA";
    // NLS_NUMERIC_CHARACTERS: the decimal character, then the group separator.
    std::string nlsNumericCharacters = ".,";
    int nlsFirstWeekday = 0;  // the territory's first day of the week: 0 Sunday, 1 Monday
    std::string nlsTimestampFormat = "DD-MON-RR HH.MI.SSXFF AM";
    std::string nlsTimestampTzFormat = "DD-MON-RR HH.MI.SSXFF AM TZR";
    // TIME_ZONE: minutes east of UTC once ALTER SESSION has set it; until then the system's.
    // With a region (the time zone database's spelling) the offset follows the region's rules.
    bool timeZoneSet = false;
    int timeZoneMinutes = 0;
    std::string timeZoneRegion;

    std::unique_ptr<Catalog> catalog;
    std::unique_ptr<RowLocks> locks;
    // Shared translations (cursor sharing, localdb/translate/statement_cache.h).
    std::unique_ptr<StatementCache, void (*)(StatementCache*)> statements{nullptr, nullptr};
    std::unique_ptr<MetadataWatch> metadataWatch;  // when `catalog` needs a refresh
    std::map<std::string, std::string> currval;    // "OWNER.NAME" -> CURRVAL of this session

    // The moment SYSDATE gives, set while a statement runs (read once per statement, as in
    // Oracle); 0: none runs, SYSDATE is the current time.
    std::int64_t statementTime = 0;
    std::int64_t statementMicros = 0;  // the same moment to the microsecond (SYSTIMESTAMP)

    bool inTransaction = false;       // the connection holds uncommitted changes
    std::int64_t changesAtBegin = 0;  // sqlite3_total_changes64 when the transaction began

    // Compatibility settings of the database (ALTER SYSTEM SET), read at logon.
    std::string serverVersion = "19.0.0.0.0";  // what PRODUCT_COMPONENT_VERSION reports
    bool inlineViews = true;                   // false: a subquery in FROM fails as on old servers

    const std::string& currentSchema() const { return schema.empty() ? user : schema; }

    SessionContext();
    ~SessionContext();
};

}  // namespace localdb
