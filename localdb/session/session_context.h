// The state of one session of the local database, shared by the engine's layers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "localdb/common/ora_error.h"

struct sqlite3;

namespace localdb {

class Catalog;
class MetadataWatch;
class Registry;
class RowLocks;
class StatementCache;

struct SessionContext {
    sqlite3* db = nullptr;  // the session's own connection
    std::string path;       // the database file
    std::string user;       // upper-case; also the current schema
    bool dba = false;
    std::int64_t sid = 0;  // V$SESSION.SID
    std::string nlsDateFormat = "RR-MM-DD";

    // Declared before `locks`, which refers to it, so that it is destroyed after them.
    std::unique_ptr<Registry> registry;  // the session registry (localdb/session/registry.h)

    std::unique_ptr<Catalog> catalog;
    std::unique_ptr<RowLocks> locks;
    std::unique_ptr<StatementCache> statements;    // shared translations (cursor sharing)
    std::unique_ptr<MetadataWatch> metadataWatch;  // when `catalog` needs a refresh
    std::map<std::string, std::string> currval;    // "OWNER.NAME" -> CURRVAL of this session

    bool inTransaction = false;       // the connection holds uncommitted changes
    std::int64_t changesAtBegin = 0;  // sqlite3_total_changes64 when the transaction began

    // Compatibility settings of the database (ALTER SYSTEM SET), read at logon.
    std::string serverVersion = "19.0.0.0.0";  // what PRODUCT_COMPONENT_VERSION reports
    bool inlineViews = true;                   // false: a subquery in FROM fails as on old servers

    SessionContext();
    ~SessionContext();
};

// Row locks held by sessions of one database, visible to every process. Rows are named by
// their table's object id and "RID".
class RowLocks {
  public:
    virtual ~RowLocks() = default;
    // Locks the rows for this session. When another live session holds one of them it fails
    // at once with ORA-00054 and locks none of them.
    virtual bool lock(std::int64_t objectId, const std::int64_t* rids, std::size_t count, OraError& err) = 0;
    // Releases every lock of this session (at commit and rollback).
    virtual void releaseAll() = 0;
};

}  // namespace localdb
