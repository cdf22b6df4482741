// ALTER SYSTEM SET of the compatibility settings, and reading them at logon.
#include "localdb/dictionary/compat_settings.h"

#include <cctype>

#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/dictionary/own_transaction.h"
#include "localdb/parser/statement_tokens.h"
#include "localdb/session/session_context.h"

namespace localdb {

namespace {

constexpr std::string_view kVersionKey = "COMPATIBLE_VERSION";
constexpr std::string_view kInlineViewsKey = "INLINE_VIEWS";

const std::vector<ColumnDesc> kNoColumns;

OraError invalidValue(int offset) {
    return oraError(2097, "parameter cannot be modified because specified value is invalid", offset);
}

// '8.1.7' -> '8.1.7.0.0'; empty when the text is not a release number Oracle had (7 to 23).
std::string normalizeVersion(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '.') {
            parts.emplace_back();
        } else if (std::isdigit(static_cast<unsigned char>(c)) && parts.back().size() < 4) {
            parts.back() += c;
        } else {
            return {};
        }
    }
    if (parts.size() > 5) return {};
    for (const std::string& p : parts) {
        if (p.empty()) return {};
    }
    const int major = std::stoi(parts[0]);
    if (major < 7 || major > 23) return {};
    while (parts.size() < 5) parts.emplace_back("0");
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ".") + std::to_string(std::stoi(p));
    return out;
}

class AlterSystem final : public Statement {
  public:
    AlterSystem(SessionContext& ctx, std::string_view key, std::string value)
        : ctx_(ctx), key_(key), value_(std::move(value)) {}
    StatementKind kind() const override { return StatementKind::SessionControl; }
    const std::vector<ColumnDesc>& columns() const override { return kNoColumns; }

    bool execute(OraError& err) override {
        bool ok = runInOwnTransaction(
            ctx_,
            [this](OraError& e) {
                SqliteStmt q;
                if (!q.prepare(ctx_.db, "INSERT OR REPLACE INTO md_settings (NAME, VALUE) VALUES (?1, ?2)",
                               e))
                    return false;
                q.bind(1, key_);
                q.bind(2, value_);
                return q.run(e);
            },
            err);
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

const Token& at(const std::vector<Token>& tokens, std::size_t i) {
    return tokens[std::min(i, tokens.size() - 1)];
}

}  // namespace

std::unique_ptr<Statement> prepareAlterSystem(SessionContext& ctx, const StatementTokens& statement,
                                              OraError& err) {
    if (!lexed(statement, err)) return nullptr;
    const std::vector<Token>& tokens = statement.tokens;
    // ALTER SYSTEM SET <parameter> = <value> [SCOPE = MEMORY | SPFILE | BOTH]
    if (!at(tokens, 2).isKeyword("SET")) {
        err = oraError(2065, "illegal option for ALTER SYSTEM", at(tokens, 2).offset);
        return nullptr;
    }
    if (!ctx.dba) {
        err = oraError(1031);
        return nullptr;
    }
    const Token& param = at(tokens, 3);
    std::string_view key;
    if (param.isKeyword(kVersionKey))
        key = kVersionKey;
    else if (param.isKeyword(kInlineViewsKey))
        key = kInlineViewsKey;
    else {
        err = oraError(2065, "illegal option for ALTER SYSTEM", param.offset);
        return nullptr;
    }
    if (at(tokens, 4).kind != TokenKind::Equal) {
        err = oraError(927, "missing equal sign", at(tokens, 4).offset);
        return nullptr;
    }
    const Token& value = at(tokens, 5);
    std::string stored;
    if (key == kVersionKey) {
        if (value.kind == TokenKind::String) stored = normalizeVersion(stringValue(value));
    } else if (value.isKeyword("TRUE") || value.isKeyword("FALSE")) {
        stored = value.isKeyword("TRUE") ? "TRUE" : "FALSE";
    }
    if (stored.empty()) {
        err = value.kind == TokenKind::End ? oraError(936, value.offset) : invalidValue(value.offset);
        return nullptr;
    }
    std::size_t i = 6;
    if (at(tokens, i).isKeyword("SCOPE")) {
        const Token& scope = at(tokens, i + 2);
        if (at(tokens, i + 1).kind != TokenKind::Equal ||
            !(scope.isKeyword("MEMORY") || scope.isKeyword("SPFILE") || scope.isKeyword("BOTH"))) {
            err = oraError(922, "missing or invalid option", scope.offset);
            return nullptr;
        }
        i += 3;
    }
    if (at(tokens, i).kind != TokenKind::End) {
        err = oraError(933, at(tokens, i).offset);
        return nullptr;
    }
    return std::make_unique<AlterSystem>(ctx, key, std::move(stored));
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
