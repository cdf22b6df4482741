// CREATE USER, ALTER USER and DROP USER (grants are in grant_ddl.cpp).
//
// The DBA role (held directly or through other roles) is what DDL in other schemas, users,
// and the DBA_ and V$ views need.
#include <sqlite3.h>

#include "localdb/catalog/metadata_schema.h"
#include "localdb/catalog/metadata_writer.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/common/password_hash.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/ddl/drop_table.h"
#include "localdb/execution/session_context.h"

namespace localdb {

namespace {

class CreateUser final : public DdlAction, CreateUserRecord {
  public:
    explicit CreateUser(CreateUserRecord r) : CreateUserRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.requireDba(err)) return false;
        std::string hash = hashPassword(pass);
        if (hash.empty()) {
            err = oraError(600, "internal error code, arguments: [no randomness for a password salt]");
            return false;
        }
        return createUser(run.db, name, hash, err);
    }
};

class AlterUser final : public DdlAction, AlterUserRecord {
  public:
    explicit AlterUser(AlterUserRecord r) : AlterUserRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        // A user may change his own password; anything else needs DBA rights.
        if ((name != run.ctx.user || account != Account::Unchanged) && !run.requireDba(err)) return false;
        bool exists = false;
        if (!run.userExists(name, err, exists)) return false;
        if (!exists) {
            err = oraError(1918, "user '" + name + "' does not exist");
            return false;
        }
        if (account != Account::Unchanged && !setAccountLocked(run.db, name, account == Account::Lock, err))
            return false;
        if (pass.empty()) return true;
        std::string hash = hashPassword(pass);
        if (hash.empty()) {
            err = oraError(600, "internal error code, arguments: [no randomness for a password salt]");
            return false;
        }
        return setUserPassword(run.db, name, hash, err);
    }
};

class DropUser final : public DdlAction, DropUserRecord {
  public:
    explicit DropUser(DropUserRecord r) : DropUserRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.requireDba(err)) return false;
        bool exists = false;
        if (!run.userExists(name, err, exists)) return false;
        if (!exists) {
            err = oraError(1918, "user '" + name + "' does not exist");
            return false;
        }
        if (name == run.ctx.user) {
            err = oraError(1940, "cannot drop a user that is currently connected");
            return false;
        }
        SqliteStmt q;
        if (!q.prepare(run.db,
                       "SELECT OBJECT_ID, OBJECT_TYPE FROM md_objects WHERE OWNER = ?1 ORDER BY OBJECT_ID",
                       err))
            return false;
        q.bind(1, name);
        std::vector<std::pair<std::int64_t, std::string>> objects;
        while (q.step(err)) objects.push_back({q.int64(0), q.text(1)});
        if (err) return false;
        if (!objects.empty() && !cascade) {
            err = oraError(1922, "CASCADE must be specified to drop '" + name + "'");
            return false;
        }
        for (const auto& [id, type] : objects)
            if (type == "TABLE" && !dropTable(run, id, true, err)) return false;
        for (const auto& [id, type] : objects)
            if (type != "TABLE" && !run.removeObjectRows(id, err)) return false;
        // What is left of the user's constraints (those of his views).
        return deleteUserRows(run.db, name, err);
    }
};

}  // namespace

DdlActionPtr makeAction(CreateUserRecord record) { return std::make_unique<CreateUser>(std::move(record)); }
DdlActionPtr makeAction(AlterUserRecord record) { return std::make_unique<AlterUser>(std::move(record)); }
DdlActionPtr makeAction(DropUserRecord record) { return std::make_unique<DropUser>(std::move(record)); }

}  // namespace localdb
