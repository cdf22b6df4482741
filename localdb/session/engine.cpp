// The Session facade: logon, the dispatch of statements to their executors, and logoff.
//
// A statement is tokenized once here; a query or DML goes with its tokens to the compiler, any
// other statement to the parser's command grammar, whose record chooses its executor.
//
// A session owns its SQLite connection, its registry connection and row locks, its catalog
// copy and its shared translations (all but the registry in its SessionContext; the compiler
// makes the translations' cache at the first query or DML). Logon sets up every new
// connection alike: the engine's SQL functions, the sequence functions, the registry attached
// as "reg", the dictionary views, and the database's compatibility settings.
#include "localdb/engine.h"

#include <sqlite3.h>

#include "base/ascii_case.h"
#include "localdb/catalog/catalog.h"
#include "localdb/catalog/metadata_schema.h"
#include "localdb/catalog/metadata_writer.h"
#include "localdb/catalog/privileges.h"
#include "localdb/common/password_hash.h"
#include "localdb/ddl/ddl_statement.h"
#include "localdb/ddl/enforcement_cache.h"
#include "localdb/ddl/sequences.h"
#include "localdb/dictionary/analyze.h"
#include "localdb/dictionary/compat_settings.h"
#include "localdb/dictionary/dictionary.h"
#include "localdb/dictionary/privilege_views.h"
#include "localdb/execution/metadata_watch.h"
#include "localdb/execution/session_context.h"
#include "localdb/execution/transaction.h"
#include "localdb/functions/register_functions.h"
#include "localdb/parser/command_grammar.h"
#include "localdb/parser/statement_tokens.h"
#include "localdb/session/database_file.h"
#include "localdb/session/dml_targets.h"
#include "localdb/session/enforcement_checks.h"
#include "localdb/session/format_upgrade.h"
#include "localdb/session/registry.h"
#include "localdb/session/registry_row_locks.h"
#include "localdb/session/session_statements.h"
#include "localdb/session/statement_guards.h"
#include "localdb/translate/compile_statement.h"

namespace localdb {

namespace {

// The user name as Oracle keeps it: a quoted name as written, an unquoted one upper-cased.
// Empty when the text cannot name a user.
std::string userName(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string_view inner = text.substr(1, text.size() - 2);
        if (inner.empty() || inner.find('"') != std::string_view::npos) return {};
        return std::string(inner);
    }
    if (text.empty() || text.size() > 128) return {};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
        if (!letter && !(other && i > 0)) return {};
        out += ruko::asciiUpper(c);
    }
    return out;
}

// Checks a password against nothing in the same time a real check takes, so that the time of
// a failed logon does not tell whether the user exists.
void spendVerifyTime(std::string_view password) {
    static const std::string dummy = hashPassword("no user");
    verifyPassword(password, dummy);
}

// The password check of an existing user under the DEFAULT profile: a locked account answers
// ORA-28000 whatever the password (after the time a check takes); failed logons in a row are
// counted and lock the account at the limit; a good one starts the count again and replaces a
// hash of an older kind or cost. The writes are best effort: a database that cannot be
// written (read-only, full, busy) still lets a user with the right password in.
bool checkPassword(sqlite3* db, const std::string& name, std::string_view password, const UserLogon& logon,
                   OraError& err) {
    OraError ignored;
    if (logon.locked) {
        spendVerifyTime(password);
        err = oraError(28000, "the account is locked");
        return false;
    }
    if (!verifyPassword(password, logon.passwordHash)) {
        recordFailedLogon(db, name, ignored);
        err = oraError(1017);
        return false;
    }
    if (logon.failedLogins > 0) clearFailedLogons(db, name, ignored);
    if (passwordNeedsRehash(logon.passwordHash)) {
        std::string fresh = hashPassword(password);
        if (!fresh.empty()) setUserPassword(db, name, fresh, ignored);
    }
    return true;
}

}  // namespace

Session::Session(std::unique_ptr<SessionContext> ctx) : ctx_(std::move(ctx)) {}

std::unique_ptr<Session> Session::logon(const std::string& path, std::string_view user,
                                        std::string_view password, OraError& err) {
    err = {};
    std::string name = userName(user);
    if (name.empty()) {
        spendVerifyTime(password);
        err = oraError(1017);
        return nullptr;
    }
    if (password.empty()) {
        err = oraError(1005, "null password given; logon denied");
        return nullptr;
    }
    auto ctx = std::make_unique<SessionContext>();
    ctx->path = path;
    ctx->user = name;
    if (!openDatabaseFile(path, ctx->db, err)) return nullptr;
    // From here on the session's destructor closes what logon has opened.
    std::unique_ptr<Session> session(new Session(std::move(ctx)));
    SessionContext& c = *session->ctx_;

    bool created = false;
    if (!bootstrapDatabase(c.db, name, password, created, err)) return nullptr;
    UserLogon logon;
    OraError readErr;
    if (!readUserLogon(c.db, name, logon, readErr)) {
        if (readErr) {
            err = readErr;
            return nullptr;
        }
        spendVerifyTime(password);
        err = oraError(1017);
        return nullptr;
    }
    if (!created && !checkPassword(c.db, name, password, logon, err)) return nullptr;
    bool maySession = false;
    if (!readHoldsSystem(c.db, name, "CREATE SESSION", maySession, err)) return nullptr;
    if (!maySession) {
        err = oraError(1045, "user " + name + " lacks CREATE SESSION privilege; logon denied");
        return nullptr;
    }
    c.dba = logon.dba;

    if (!registerOracleFunctions(c.db, &c, err)) return nullptr;
    if (!registerSequenceFunctions(c.db, &c, err)) return nullptr;
    session->registry_ = Registry::open(path, err);
    Registry* registry = session->registry_.get();
    if (!registry || !registry->addSession(logon.userId, name, c.sid, err)) return nullptr;
    if (!registry->attachTo(c.db, c.sid, err)) return nullptr;
    if (!installDictionaryViews(c.db, err)) return nullptr;
    if (!registerPrivilegeFunctions(c.db, &c, err)) return nullptr;
    c.locks = std::make_unique<RegistryRowLocks>(*registry, c.sid);
    c.catalog = std::make_unique<Catalog>(c.db, &findDictionaryView);
    c.metadataWatch = std::make_unique<MetadataWatch>(c.db);
    if (!c.metadataWatch->refreshCatalog(c, err)) return nullptr;
    if (!loadCompatSettings(c, err)) return nullptr;
    if (!upgradeDatabaseFormat(c, err)) return nullptr;
    if (!prepareEnforcementLists(c.db, err)) return nullptr;
    return session;
}

Session::~Session() {
    SessionContext& c = *ctx_;
    if (c.db) {
        OraError ignored;
        rollbackWork(c, ignored);
    }
    if (c.locks) c.locks->releaseAll();
    if (registry_ && c.sid != 0) registry_->removeSession(c.sid);
    // Prepared statements and the catalog go before the connection they belong to.
    forgetEnforcementOf(c);
    c.statements.reset();
    c.metadataWatch.reset();
    c.catalog.reset();
    c.locks.reset();
    if (c.db) sqlite3_close_v2(c.db);
    c.db = nullptr;
}

std::unique_ptr<Statement> Session::prepare(std::string_view sql, OraError& err) {
    SessionContext& c = *ctx_;
    // Callers may hand in the error of an earlier statement; the layers below read a set
    // error as their own failure.
    err = {};
    // The one lexer run over the text: every stage below reads these tokens.
    StatementTokens statement;
    statement.assign(sql);
    std::vector<std::string> words = leadingKeywords(statement, 2);
    if (words.empty()) {
        // A lexical fault is named at its place; otherwise there is no statement.
        if (lexed(statement, err)) err = oraError(900, 0);
        return nullptr;
    }
    const std::string& first = words[0];
    const std::string second = words.size() > 1 ? words[1] : std::string();
    bool ownStatement = first == "COMMIT" || first == "ROLLBACK" || (first == "ALTER" && second == "SESSION");
    // Names are bound against the metadata as committed now: another session's DDL counts.
    if (!ownStatement && !c.metadataWatch->refreshCatalog(c, err)) return nullptr;
    if (first == "SELECT" || first == "WITH" || first == "(" || first == "INSERT" || first == "UPDATE" ||
        first == "DELETE" || first == "MERGE") {
        std::unique_ptr<Statement> compiled = compileStatement(c, statement, err);
        if (!compiled || compiled->kind() != StatementKind::Dml) return compiled;
        std::vector<std::int64_t> targets;
        const bool known = dmlTargets(c, statement, targets);
        return guardDml(c, std::move(compiled), known ? std::optional(std::move(targets)) : std::nullopt);
    }
    CommandRecord record;
    if (!parseCommand(statement, record, err)) return nullptr;
    struct Dispatch {
        SessionContext& c;
        OraError& err;
        std::unique_ptr<Statement> operator()(TransactionControlRecord& r) {
            return prepareTransactionControl(c, r);
        }
        std::unique_ptr<Statement> operator()(AlterSessionRecord& r) {
            return prepareAlterSession(c, std::move(r), err);
        }
        std::unique_ptr<Statement> operator()(AlterSystemRecord& r) {
            return watchMetadata(c, prepareAlterSystem(c, std::move(r), err));
        }
        std::unique_ptr<Statement> operator()(AnalyzeRecord& r) {
            return watchMetadata(c, prepareAnalyze(c, std::move(r), err));
        }
        std::unique_ptr<Statement> operator()(DdlRecord& r) {
            return watchMetadata(c, prepareDdl(c, std::move(r)));
        }
    };
    return std::visit(Dispatch{c, err}, record);
}

bool Session::execute(std::string_view sql, OraError& err) {
    std::unique_ptr<Statement> stmt = prepare(sql, err);
    return stmt && stmt->execute(err);
}

bool Session::commit(OraError& err) {
    err = {};
    return commitWork(*ctx_, err);
}

bool Session::rollback(OraError& err) {
    err = {};
    return rollbackWork(*ctx_, err);
}

const std::string& Session::user() const { return ctx_->user; }

SessionContext& Session::context() { return *ctx_; }

}  // namespace localdb
