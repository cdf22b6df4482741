// The grammar of transaction control, ALTER SESSION, ALTER SYSTEM and ANALYZE, and the choice of
// a statement's grammar by its leading keywords.
#include "localdb/parser/command_grammar.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "base/ascii_case.h"
#include "localdb/parser/ddl_grammar.h"
#include "localdb/parser/unimplemented.h"

namespace localdb {

namespace {

constexpr std::string_view kVersionKey = "COMPATIBLE_VERSION";
constexpr std::string_view kInlineViewsKey = "INLINE_VIEWS";

// The token after `i`, or the End token.
const Token& at(const std::vector<Token>& tokens, std::size_t i) {
    return tokens[std::min(i, tokens.size() - 1)];
}

// The error for a token where the statement should have ended: a ";" is a character the
// server does not take (it ends statements only in tools such as SQL*Plus).
OraError notEnded(const Token& token, int code) {
    return token.kind == TokenKind::Semicolon ? oraError(911, token.offset) : oraError(code, token.offset);
}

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

bool transactionControl(const std::vector<Token>& tokens, TransactionControlRecord& out, OraError& err) {
    out.commit = at(tokens, 0).isKeyword("COMMIT");
    std::size_t i = 1;
    if (at(tokens, i).isKeyword("WORK")) ++i;
    if (at(tokens, i).kind != TokenKind::End) {
        err = notEnded(at(tokens, i), 933);
        return false;
    }
    return true;
}

// The `= value` of the ALTER SESSION setting whose parameter is token `p`: the value token,
// when `fits` takes it; else null with ORA-00927 (no '=') or ORA-00921/00922 (no or another value).
template <class Fits>
const Token* settingValue(const std::vector<Token>& tokens, std::size_t p, Fits fits, OraError& err) {
    const Token& eq = at(tokens, p + 1);
    if (eq.kind != TokenKind::Equal) {
        err = oraError(927, eq.offset);
        return nullptr;
    }
    const Token& value = at(tokens, p + 2);
    if (!fits(value)) {
        err = oraError(value.kind == TokenKind::End ? 921 : 922, value.offset);
        return nullptr;
    }
    return &value;
}

// Parameters whose value is a name, upper-cased (a string or an identifier), and those whose
// value is a text kept as written (a string only).
bool takesName(const Token& param) {
    for (std::string_view name : {"NLS_LANGUAGE", "NLS_TERRITORY", "NLS_DATE_LANGUAGE", "NLS_SORT", "NLS_ISO_CURRENCY",
                                  "NLS_CALENDAR", "NLS_COMP", "NLS_LENGTH_SEMANTICS"})
        if (param.isKeyword(name)) return true;
    return false;
}
bool takesText(const Token& param) {
    for (std::string_view name : {"NLS_NUMERIC_CHARACTERS", "NLS_CURRENCY", "NLS_DUAL_CURRENCY", "NLS_DATE_FORMAT",
                                  "NLS_TIMESTAMP_FORMAT", "NLS_TIMESTAMP_TZ_FORMAT"})
        if (param.isKeyword(name)) return true;
    return false;
}

// The setting whose parameter is token `p`: CURRENT_SCHEMA = name (the name as Oracle keeps
// it), TIME_ZONE = '[+|-]hh:mm' | LOCAL | DBTIMEZONE, or an NLS parameter; the values are
// checked when prepared.
bool sessionSetting(const std::vector<Token>& tokens, std::size_t p, AlterSessionRecord& out, OraError& err) {
    const Token& param = at(tokens, p);
    if (param.kind != TokenKind::Identifier) {
        err = oraError(922, param.offset);
        return false;
    }
    if (param.isKeyword("CURRENT_SCHEMA")) {
        const Token* value = settingValue(
            tokens, p, [](const Token& t) { return t.isName(); }, err);
        if (!value) return false;
        out.parameter = "CURRENT_SCHEMA";
        out.model = identifierName(*value);
        return true;
    }
    const bool named = takesName(param);
    const bool zone = param.isKeyword("TIME_ZONE");
    if (!named && !zone && !takesText(param)) {
        err = oraError(2248, "invalid option for ALTER SESSION", param.offset);
        return false;
    }
    out.parameter = ruko::asciiUpperText(param.text);
    const Token* found = settingValue(
        tokens, p,
        [&](const Token& t) {
            return t.kind == TokenKind::String || ((named || zone) && t.kind == TokenKind::Identifier);
        },
        err);
    if (!found) return false;
    const Token& value = *found;
    out.model = value.kind == TokenKind::String ? stringValue(value) : std::string(value.text);
    if (zone && value.kind == TokenKind::Identifier) out.model = ruko::asciiUpperText(out.model);
    if (named) out.model = ruko::asciiUpperText(out.model);
    return true;
}

// ALTER SESSION SET <setting> [<setting> ...], each `parameter = value`.
bool alterSession(const std::vector<Token>& tokens, AlterSessionRecord& out, OraError& err) {
    const Token& set = at(tokens, 2);
    if (!set.isKeyword("SET")) {
        err = oraError(922, set.offset);
        return false;
    }
    std::size_t p = 3;
    if (!sessionSetting(tokens, p, out, err)) return false;
    // Another setting follows when an '=' or a parameter's name does (a stray word is ORA-00922).
    auto settingAt = [&](std::size_t q) {
        const Token& t = at(tokens, q);
        return t.kind == TokenKind::Identifier &&
               (at(tokens, q + 1).kind == TokenKind::Equal || takesName(t) || takesText(t) ||
                t.isKeyword("TIME_ZONE") || t.isKeyword("CURRENT_SCHEMA"));
    };
    for (p += 3; settingAt(p); p += 3) {
        AlterSessionRecord next;
        if (!sessionSetting(tokens, p, next, err)) return false;
        out.more.push_back(std::move(next));
    }
    if (at(tokens, p).kind != TokenKind::End) {
        err = notEnded(at(tokens, p), 922);
        return false;
    }
    return true;
}

// The parameter and value after SET; false with `err` on a fault.
bool systemSetting(const std::vector<Token>& tokens, AlterSystemRecord& out, OraError& err) {
    const Token& param = at(tokens, 3);
    if (param.isKeyword(kVersionKey))
        out.key = kVersionKey;
    else if (param.isKeyword(kInlineViewsKey))
        out.key = kInlineViewsKey;
    else {
        err = oraError(2065, "illegal option for ALTER SYSTEM", param.offset);
        return false;
    }
    if (at(tokens, 4).kind != TokenKind::Equal) {
        err = oraError(927, "missing equal sign", at(tokens, 4).offset);
        return false;
    }
    const Token& value = at(tokens, 5);
    if (out.key == kVersionKey) {
        if (value.kind == TokenKind::String) out.value = normalizeVersion(stringValue(value));
    } else if (value.isKeyword("TRUE") || value.isKeyword("FALSE")) {
        out.value = value.isKeyword("TRUE") ? "TRUE" : "FALSE";
    }
    if (out.value.empty()) {
        err = value.kind == TokenKind::End ? oraError(936, value.offset) : invalidValue(value.offset);
        return false;
    }
    std::size_t i = 6;
    if (at(tokens, i).isKeyword("SCOPE")) {
        const Token& scope = at(tokens, i + 2);
        if (at(tokens, i + 1).kind != TokenKind::Equal ||
            !(scope.isKeyword("MEMORY") || scope.isKeyword("SPFILE") || scope.isKeyword("BOTH"))) {
            err = oraError(922, "missing or invalid option", scope.offset);
            return false;
        }
        i += 3;
    }
    if (at(tokens, i).kind != TokenKind::End) {
        err = oraError(933, at(tokens, i).offset);
        return false;
    }
    return true;
}

// ALTER SYSTEM SET <parameter> = <value> [SCOPE = MEMORY | SPFILE | BOTH]
bool alterSystem(const std::vector<Token>& tokens, AlterSystemRecord& out, OraError& err) {
    if (!at(tokens, 2).isKeyword("SET")) {
        err = oraError(2065, "illegal option for ALTER SYSTEM", at(tokens, 2).offset);
        return false;
    }
    systemSetting(tokens, out, out.error);
    return true;
}

bool analyze(const std::vector<Token>& tokens, AnalyzeRecord& target, OraError& err) {
    std::size_t i = 1;
    if (at(tokens, i).isKeyword("INDEX"))
        target.index = true;
    else if (!at(tokens, i).isKeyword("TABLE")) {
        err = oraError(905, at(tokens, i).offset);
        return false;
    }
    ++i;
    if (!at(tokens, i).isName()) {
        err = oraError(target.index ? 953 : 903,
                       target.index ? "missing or invalid index name" : "invalid table name",
                       at(tokens, i).offset);
        return false;
    }
    target.name = identifierName(at(tokens, i++));
    if (at(tokens, i).kind == TokenKind::Dot) {
        if (!at(tokens, i + 1).isName()) {
            err = oraError(target.index ? 953 : 903,
                           target.index ? "missing or invalid index name" : "invalid table name",
                           at(tokens, i + 1).offset);
            return false;
        }
        target.owner = target.name;
        target.name = identifierName(at(tokens, i + 1));
        i += 2;
    }
    const Token& mode = at(tokens, i);
    if (mode.isKeyword("DELETE"))
        target.remove = true;
    else if (!mode.isKeyword("COMPUTE") && !mode.isKeyword("ESTIMATE")) {
        err = oraError(905, mode.offset);
        return false;
    }
    if (!at(tokens, i + 1).isKeyword("STATISTICS")) {
        err = oraError(905, at(tokens, i + 1).offset);
        return false;
    }
    i += 2;
    if (mode.isKeyword("ESTIMATE") && at(tokens, i).isKeyword("SAMPLE")) {
        const Token& n = at(tokens, i + 1);
        const Token& unit = at(tokens, i + 2);
        if ((n.kind != TokenKind::Integer && n.kind != TokenKind::Number) ||
            !(unit.isKeyword("ROWS") || unit.isKeyword("PERCENT"))) {
            err = oraError(905, unit.offset);
            return false;
        }
        i += 3;
    }
    if (at(tokens, i).kind != TokenKind::End) {
        err = oraError(933, at(tokens, i).offset);
        return false;
    }
    return true;
}

// Runs `grammar` over the tokens once the lexer has read the whole statement.
template <class Record, class Grammar>
bool whole(const StatementTokens& statement, CommandRecord& out, OraError& err, Grammar grammar) {
    if (!lexed(statement, err)) return false;
    return grammar(statement.tokens, out.emplace<Record>(), err);
}

}  // namespace

bool parseCommand(const StatementTokens& statement, CommandRecord& out, OraError& err) {
    std::vector<std::string> words = leadingKeywords(statement, 2);
    const std::string first = words.empty() ? std::string() : words[0];
    const std::string second = words.size() > 1 ? words[1] : std::string();
    if (first == "COMMIT" || first == "ROLLBACK")
        return whole<TransactionControlRecord>(statement, out, err, transactionControl);
    if (first == "ALTER" && second == "SESSION")
        return whole<AlterSessionRecord>(statement, out, err, alterSession);
    if (first == "ALTER" && second == "SYSTEM")
        return whole<AlterSystemRecord>(statement, out, err, alterSystem);
    if (first == "ANALYZE") return whole<AnalyzeRecord>(statement, out, err, analyze);
    if (first == "CREATE" || first == "ALTER" || first == "DROP" || first == "TRUNCATE" ||
        first == "COMMENT" || first == "GRANT" || first == "REVOKE" || first == "RENAME")
        return parseDdl(statement, out.emplace<DdlRecord>(), err);
    // Stored PL/SQL is kept and listed, never run.
    if (first == "BEGIN" || first == "DECLARE" || first == "CALL" || first == "EXEC" || first == "EXECUTE") {
        err = oraError(6550, 0);
        return false;
    }
    std::string_view construct;
    err = isUnimplementedStatement(first, second, construct) ? unimplementedFeature(construct, 0)
                                                             : oraError(900, 0);
    return false;
}

}  // namespace localdb
