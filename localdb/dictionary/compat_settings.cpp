// ALTER SYSTEM SET of the compatibility settings, and reading them at logon.
#include "localdb/dictionary/compat_settings.h"

#include "localdb/catalog/metadata_writer.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/dictionary/own_transaction.h"
#include "localdb/execution/session_context.h"

namespace localdb {

namespace {

constexpr std::string_view kVersionKey = "COMPATIBLE_VERSION";
constexpr std::string_view kInlineViewsKey = "INLINE_VIEWS";

const std::vector<ColumnDesc> kNoColumns;

class AlterSystem final : public Statement {
  public:
    AlterSystem(SessionContext& ctx, std::string_view key, std::string value)
        : ctx_(ctx), key_(key), value_(std::move(value)) {}
    StatementKind kind() const override { return StatementKind::SessionControl; }
    const std::vector<ColumnDesc>& columns() const override { return kNoColumns; }

    bool execute(OraError& err) override {
        bool ok = runInOwnTransaction(
            ctx_, [this](OraError& e) { return writeSetting(ctx_.db, key_, value_, e); }, err);
        if (!ok) return false;
        if (key_ == kVersionKey)
            ctx_.serverVersion = value_;
        else
            ctx_.inlineViews = value_ == "TRUE";
        return true;
    }

  private:
    SessionContext& ctx_;
    std::string_view key_;
    std::string value_;
};

}  // namespace

std::unique_ptr<Statement> prepareAlterSystem(SessionContext& ctx, AlterSystemRecord record, OraError& err) {
    if (!ctx.dba) {
        err = oraError(1031);
        return nullptr;
    }
    if (record.error) {
        err = record.error;
        return nullptr;
    }
    std::string_view key = record.key == kVersionKey ? kVersionKey : kInlineViewsKey;
    return std::make_unique<AlterSystem>(ctx, key, std::move(record.value));
}

bool loadCompatSettings(SessionContext& ctx, OraError& err) {
    ctx.serverVersion = "19.0.0.0.0";
    ctx.inlineViews = true;
    SqliteStmt q;
    if (!q.prepare(ctx.db, "SELECT NAME, VALUE FROM md_settings WHERE NAME IN (?1, ?2)", err)) return false;
    q.bind(1, kVersionKey);
    q.bind(2, kInlineViewsKey);
    while (q.step(err)) {
        if (q.text(0) == kVersionKey)
            ctx.serverVersion = q.text(1);
        else
            ctx.inlineViews = q.text(1) != "FALSE";
    }
    return !err;
}

}  // namespace localdb
