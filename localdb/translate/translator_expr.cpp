// The translator's expressions: names, types, Oracle's comparison and conversion rules.
#include <algorithm>
#include <cstdio>

#include "base/ascii_case.h"
#include "localdb/catalog/catalog.h"
#include "localdb/catalog/privileges.h"
#include "localdb/execution/session_context.h"
#include "localdb/functions/register_functions.h"
#include "localdb/parser/unimplemented.h"
#include "localdb/translate/cast_targets.h"
#include "localdb/translate/statement_cache.h"
#include "localdb/translate/translator_internal.h"
#include "localdb/types/nls_params.h"
#include "localdb/types/number_arith.h"
#include "localdb/types/number_bytes.h"
#include "localdb/types/ora_number.h"
#include "localdb/types/ora_timestamp.h"

namespace localdb {

namespace {

// A text literal in SQLite's SQL; one that holds a NUL character, which would end the SQL text
// there, as its bytes cast to text.
std::string textLiteral(std::string_view text) {
    // The NUL test matters because SQLite stops reading SQL text at that byte. A text of the two
    // bytes 'A' and NUL takes the other way and comes out as CAST(X'4100' AS TEXT), with both
    // bytes kept.
    if (text.find('\0') == std::string_view::npos) return ruko::sqlLiteral(text);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out = "CAST(X'";
    for (unsigned char c : text) {
        // The loop reads each byte as unsigned char: with a signed char, a byte of 0x80 or more
        // would shift to a negative index into kDigits. The high half comes first, so the byte
        // 0x4A gives 4 and then A.
        out += kDigits[c >> 4];
        out += kDigits[c & 0x0F];
    }
    return out + "' AS TEXT)";
}

// The functions of the clock that Oracle calls without parentheses.
bool isClockName(std::string_view upperName) {
    // The comparison is exact, so the name must come in upper case. Whether it was quoted is the
    // caller's to check: column() and function() both test that before they treat the name as the
    // clock.
    return upperName == "LOCALTIMESTAMP" || upperName == "SYSTIMESTAMP" || upperName == "CURRENT_TIMESTAMP" ||
           upperName == "SESSIONTIMEZONE" || upperName == "DBTIMEZONE";
}

// The name of a datetime type in ORA-00932.
const char* datetimeName(const SqlType& t) {
    // Call this for datetime types only: whatever fails the first three tests is named TIMESTAMP
    // WITH TIME ZONE. The callers test isDatetime() first.
    return t.isDate()           ? "DATE"
           : t.isTimestamp()    ? "TIMESTAMP"
           : t.isTimestampLtz() ? "TIMESTAMP WITH LOCAL TIME ZONE"
                                : "TIMESTAMP WITH TIME ZONE";
}

// A value WITH TIME ZONE or WITH LOCAL TIME ZONE where a TIMESTAMP is needed: the same instant
// in the session's time zone, as Oracle converts it; any other value as it is.
Value zoneLocal(const Value& v) {
    // The result starts as a copy, so flags such as aggregate and ungrouped survive and only the
    // SQL and the type change. The precision is carried over, because timestampAsText() later
    // takes the number of fraction digits from it.
    if (!v.type.isTimestampTz() && !v.type.isTimestampLtz()) return v;
    Value local = v;
    local.sql = (v.type.isTimestampLtz() ? "ora_ltz_at(" : "ora_tstz_at(") + v.sql + ")";
    local.type = SqlType::timestamp(v.type.scale);
    return local;
}

// A value WITH TIME ZONE cast or assigned to a TIMESTAMP or DATE, or computed with: its own
// local time, the zone dropped, as Oracle converts it (WITH LOCAL TIME ZONE: the session's).
Value zoneDropped(const Value& v) {
    if (v.type.isTimestampLtz()) return zoneLocal(v);
    if (!v.type.isTimestampTz()) return v;
    Value local = v;
    // The local time fills the first 29 characters of the stored text: 19 for 'YYYY-MM-DD
    // HH24:MI:SS', one for the point and nine for the fraction. What follows them is the zone, so
    // cutting there drops it without shifting the time.
    local.sql = "substr(" + v.sql + ", 1, 29)";
    local.type = SqlType::timestamp(v.type.scale);
    return local;
}

// A timestamp's text through NLS_TIMESTAMP_FORMAT, FF to the value's precision.
std::string timestampAsText(const Value& v) {
    return "ora_to_char_ts(" + v.sql + ", " + std::to_string(v.type.scale) + ")";
}

// A timestamp where a DATE is needed: the fractional seconds dropped (the storage text's first
// 19 characters are the DATE's).
std::string timestampAsDate(const std::string& sql) { return "substr(" + sql + ", 1, 19)"; }

// A value where a timestamp is needed: a DATE widened, a text read through NLS_TIMESTAMP_FORMAT.
std::string asTimestamp(const Value& v) {
    // Stored timestamps carry nine fraction digits and compare as text, so a DATE must get the
    // same length. '2024-01-31 10:00:00' becomes '2024-01-31 10:00:00.000000000', which equals the
    // timestamp of that second; unpadded, it would sort before it.
    if (v.type.isDate()) return "(" + v.sql + " || '.000000000')";
    if (v.type.isCharacter() && !v.type.isNull) return "ora_text_to_ts(" + v.sql + ")";
    return v.sql;
}

// The name Oracle gives a type group in ORA-00932, or null for a type outside the groups
// (RAW, ROWID) and for the NULL literal, which fits every group.
const char* typeGroupName(const SqlType& t) {
    // NULL is tested first, so that whatever type the NULL literal carries cannot put it in a
    // group. The callers take a null result as "no opinion" and skip the value, so it must not
    // reach a std::string unchecked.
    if (t.isNull) return nullptr;
    if (t.isNumber()) return "NUMBER";
    if (t.isDate()) return "DATE";
    if (t.isTimestamp()) return "TIMESTAMP";
    if (t.isTimestampTz()) return "TIMESTAMP WITH TIME ZONE";
    if (t.isTimestampLtz()) return "TIMESTAMP WITH LOCAL TIME ZONE";
    if (t.isIntervalDs()) return "INTERVAL DAY TO SECOND";
    if (t.isIntervalYm()) return "INTERVAL YEAR TO MONTH";
    if (t.isCharacter()) return "CHAR";
    return nullptr;
}

// Fails with ORA-00932 unless every alternative (COALESCE arguments, CASE results) is in the
// group of the first one that has a group.
bool sameTypeGroup(const std::vector<SqlType>& types, const std::vector<int>& offsets, OraError& err) {
    // The two vectors run in parallel, offsets[i] being where types[i] stands in the statement.
    // For COALESCE(NULL, 1, 'a') the NULL is skipped, 1 sets the expected group NUMBER, and 'a'
    // fails as "expected NUMBER got CHAR" at its own offset.
    const char* expected = nullptr;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const char* g = typeGroupName(types[i]);
        if (!g) continue;
        if (!expected) {
            expected = g;
        } else if (std::string_view(g) != expected) {
            // The names are compared by content, through string_view, and not by pointer: equal
            // literals need not share an address.
            err = oraError(932, std::string("inconsistent datatypes: expected ") + expected + " got " + g,
                           offsets[i]);
            return false;
        }
    }
    // Alternatives that are all NULL, or all outside the groups, never set an expected group and
    // so pass.
    return true;
}

}  // namespace

// Gives the SQL of a value as the UTC text in which values WITH LOCAL TIME ZONE are stored, so
// that two results compare directly as instants. compare(), convertedTo(), cast() and inSubquery()
// all come here for it. NULL passes as it is.
std::string ltzOperand(const Value& v) {
    if (v.type.isTimestampLtz() || v.type.isNull) return v.sql;
    if (v.type.isDatetime() || v.type.isCharacter())
        return "ora_ltz_of(" + v.sql + ", " + std::to_string(v.type.code) + ")";
    const char* group = typeGroupName(v.type);
    // There is no error parameter here, so a type that does not convert is reported by the
    // statement itself: the SQL becomes a call that carries the whole ORA-00932 message. The
    // mismatch shows when SQLite evaluates the expression and not while it is translated.
    return "ora_not_null(NULL, " +
           ruko::sqlLiteral(
               std::string("ORA-00932: inconsistent datatypes: expected TIMESTAMP WITH LOCAL TIME "
                           "ZONE got ") +
               (v.type.isBinary() ? (v.type.code == kOraBinaryFloat ? "BINARY_FLOAT" : "BINARY_DOUBLE")
                : group           ? group
                                  : "BINARY")) +
           ")";
}

// The SQL of `v` converted to `target` as Oracle converts the later arguments of NVL, NVL2 and
// DECODE to the type of the first: text to a number (ORA-01722) or to a date (NLS_DATE_FORMAT),
// a number or a date to text; a number and a date do not convert (ORA-00932).
bool convertedTo(const Value& v, const SqlType& target, int offset, std::string& sql, OraError& err) {
    // The unchanged SQL is the default, so a path that returns true without assigning `sql` means
    // that no conversion is needed. The tests below run from the special to the general, and later
    // ones rely on the types already taken out by earlier ones; keep the order when adding a type.
    sql = v.sql;
    if (!v.type.isNull && !target.isNull && v.type.isBinary() != target.isBinary()) {
        auto named = [](const SqlType& t) {
            const char* g = typeGroupName(t);
            return t.code == kOraBinaryFloat ? "BINARY_FLOAT"
                   : t.isBinary()            ? "BINARY_DOUBLE"
                   : g                       ? g
                                             : "RAW";
        };
        // A binary floating-point value against any other type is refused by name before the
        // groups are looked at. NULL on either side is let through, since it needs no conversion.
        err = unimplementedFeature(std::string("conversion of ") + named(v.type) + " to " + named(target),
                                   offset);
        return false;
    }
    const char* from = typeGroupName(v.type);
    const char* to = typeGroupName(target);
    // Equal groups need no rewriting, and a type without a group passes as it is, with no check. A
    // VARCHAR2 beside a CHAR, for example, keeps its SQL.
    if (!from || !to || std::string_view(from) == to) return true;
    // WITH LOCAL TIME ZONE: to another type as the session's local time (WITH TIME ZONE: in the
    // session's time zone); a datetime or text into it through ora_ltz_of.
    if (v.type.isTimestampLtz() && target.isTimestampTz()) {
        sql = "ora_ltz_tstz(" + v.sql + ")";
        return true;
    }
    // The second call sees a plain TIMESTAMP, so it cannot come back to this branch. It then ends
    // as that type does: unchanged for a TIMESTAMP target, cut to 19 characters for a DATE,
    // formatted for text.
    if (v.type.isTimestampLtz() && (target.isDatetime() || target.isCharacter()))
        return convertedTo(zoneLocal(v), target, offset, sql, err);
    if (target.isTimestampLtz() && (v.type.isDatetime() || v.type.isCharacter())) {
        sql = ltzOperand(v);
        return true;
    }
    if (v.type.isInterval() && target.isCharacter()) {
        sql = intervalAsText(v);
        return true;
    }
    if (target.isInterval() && v.type.isCharacter()) {
        sql = intervalOperand(v, target);
        return true;
    }
    // Text has been handled in both directions by now, so an interval that gets here faces a
    // number, a datetime or an interval of the other kind. None of these convert.
    if (v.type.isInterval() || target.isInterval()) {
        err = oraError(932, std::string("inconsistent datatypes: expected ") + to + " got " + from, offset);
        return false;
    }
    if (v.type.isTimestampTz() && target.isTimestamp()) {
        sql = zoneDropped(v).sql;
        return true;
    }
    if ((v.type.isTimestamp() || v.type.isTimestampTz()) && target.isCharacter()) {
        sql = timestampAsText(v);
        return true;
    }
    if (target.isTimestamp() && (v.type.isDate() || v.type.isCharacter())) {
        sql = asTimestamp(v);
        return true;
    }
    if (v.type.isTimestamp() && target.isDate()) {
        sql = timestampAsDate(v.sql);
        return true;
    }
    // Values of the other groups have returned above, so a value on its way to text is a number or
    // a DATE here, and the choice between two functions is enough.
    if (target.isCharacter()) {
        sql = (v.type.isNumber() ? "ora_to_char_number(" : "ora_to_char_date(") + v.sql + ")";
        return true;
    }
    if (v.type.isCharacter()) {
        sql = (target.isNumber() ? "ora_num(" : "ora_text_to_date(") + v.sql + ")";
        return true;
    }
    err = oraError(932, std::string("inconsistent datatypes: expected ") + to + " got " + from, offset);
    return false;
}

namespace {

// Calls `f` on the direct children alone; going deeper is left to the visitor, which calls itself.
// `f` can be given null, for a CASE without operand or ELSE and a LIKE without ESCAPE, so each
// visitor must accept it.
template <class F>
void forEachChild(const Expr& e, F&& f) {
    switch (e.kind) {
        case ExprKind::Unary:
            f(e.as<UnaryExpr>().operand);
            break;
        case ExprKind::Binary:
            f(e.as<BinaryExpr>().left);
            f(e.as<BinaryExpr>().right);
            break;
        case ExprKind::Function: {
            const auto& fn = e.as<FunctionExpr>();
            for (Expr* a : fn.args) f(a);
            for (OrderItem* o : fn.groupOrder) f(o->expr);
            // The window's expressions count as children too. In RANK() OVER (ORDER BY SUM(x)) the
            // call itself is no aggregate, but the visit reaches SUM(x) and containsAggregate()
            // finds it.
            if (fn.over) {
                for (Expr* p : fn.over->partitionBy) f(p);
                for (OrderItem* o : fn.over->orderBy) f(o->expr);
            }
            break;
        }
        case ExprKind::Case: {
            const auto& c = e.as<CaseExpr>();
            f(c.operand);
            for (WhenClause* w : c.whens) {
                f(w->when);
                f(w->then);
            }
            f(c.elseExpr);
            break;
        }
        case ExprKind::InList:
            f(e.as<InListExpr>().left);
            for (Expr* a : e.as<InListExpr>().items) f(a);
            break;
        // The subquery itself is not entered, here or for scalar subqueries, EXISTS and quantified
        // comparisons. An aggregate or ROWNUM inside one belongs to that inner block and must not
        // mark the outer expression.
        case ExprKind::InSubquery:
            f(e.as<InSubqueryExpr>().left);
            break;
        case ExprKind::Between:
            f(e.as<BetweenExpr>().operand);
            f(e.as<BetweenExpr>().low);
            f(e.as<BetweenExpr>().high);
            break;
        case ExprKind::Like:
            f(e.as<LikeExpr>().operand);
            f(e.as<LikeExpr>().pattern);
            f(e.as<LikeExpr>().escape);
            break;
        case ExprKind::IsNull:
            f(e.as<IsNullExpr>().operand);
            break;
        case ExprKind::Quantified:
            f(e.as<QuantifiedExpr>().left);
            for (Expr* a : e.as<QuantifiedExpr>().items) f(a);
            break;
        case ExprKind::Row:
            for (Expr* a : e.as<RowExpr>().items) f(a);
            break;
        default:
            break;
    }
}

// The NLS parameter of TO_TIMESTAMP and of a timestamp's TO_CHAR, checked here: the languages
// it may name write and read the names the engine has, so that the call goes on without it.
// Only a literal can be checked before the statement runs; another is unimplemented.
bool literalDateNlsParams(std::string_view name, const Expr& param, OraError& err) {
    // The caller drops the parameter from the SQL once this succeeds. That is why a bind cannot be
    // accepted: its value is unknown now and would go unchecked.
    if (param.kind != ExprKind::Literal || param.as<LiteralExpr>().literal != LiteralKind::String) {
        err = unimplementedFeature(std::string(name) + " with NLS parameters other than a literal", param.offset);
        return false;
    }
    return checkDateNlsParams(param.as<LiteralExpr>().value, err);
}

// A number literal as the SQLite literal of its encoded NUMBER (X'C102').
std::string numberLiteralSql(std::string_view text, OraError& err) {
    // An empty result means failure, with `err` set by parseDecimal(); a success is never empty,
    // as it holds at least X''. literal() relies on that to tell the two apart.
    Decimal d;
    if (!parseDecimal(text, d, err)) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    const NumberBytes b = encodeNumber(d);
    std::string sql = "X'";
    for (int k = 0; k < b.size; ++k) {
        sql.push_back(kHex[b.bytes[k] >> 4]);
        sql.push_back(kHex[b.bytes[k] & 15]);
    }
    sql.push_back('\'');
    return sql;
}

}  // namespace

void forEachChildExpr(const Expr& e, const std::function<void(const Expr*)>& f) { forEachChild(e, f); }

// containsAggregate() and function() both go by this list, and aggregate() translates what it
// admits. A name added here is sent to SQLite under its lower-case form with a NUMBER result
// unless aggregate() is given a branch for it.
bool isAggregateName(std::string_view n) {
    return n == "COUNT" || n == "SUM" || n == "AVG" || n == "MIN" || n == "MAX" || n == "LISTAGG";
}

bool containsAggregate(const Expr* e) {
    if (!e) return false;
    if (e->kind == ExprKind::Function) {
        const auto& f = e->as<FunctionExpr>();
        // Four things make an aggregate: a single unqualified name, no quotes, a listed name and
        // no OVER. SUM(x) OVER () is therefore not one by itself, but its arguments and window are
        // still searched below.
        if (f.count == 1 && isAggregateName(f.name().value) && !f.name().quoted && !f.over) return true;
    }
    bool found = false;
    // Once one child has answered yes, the || skips the descent into the remaining ones, though
    // they are still visited.
    forEachChild(*e, [&](const Expr* c) { found = found || containsAggregate(c); });
    return found;
}

// Looks for the pseudocolumn as the parser marked it, not for the spelling of the name. A ROWNUM
// inside a subquery is not found, since forEachChild() does not enter one.
bool containsRownum(const Expr* e) {
    if (!e) return false;
    if (e->kind == ExprKind::Column && e->as<ColumnExpr>().pseudo == PseudoColumn::Rownum) return true;
    bool found = false;
    forEachChild(*e, [&](const Expr* c) { found = found || containsRownum(c); });
    return found;
}

// A null expression counts as constant, so an absent optional child does not spoil its parent. The
// answer errs towards false: a CASE or an IN list is not constant here even when all its parts are
// literals, and a subquery is not either.
bool isConstantExpr(const Expr* e) {
    if (!e) return true;
    switch (e->kind) {
        case ExprKind::Literal:
        case ExprKind::Bind:
            return true;
        case ExprKind::Unary:
        case ExprKind::Binary:
        case ExprKind::Function: {
            bool constant = true;
            forEachChild(*e, [&](const Expr* c) { constant = constant && isConstantExpr(c); });
            return constant;
        }
        default:
            return false;
    }
}

// The offsets must be in ascending order for the binary search. With literalOffsets {7, 15, 22},
// offset 15 gives index 1, while 16 finds 22, which is not equal, and gives -1. Without a key
// nothing is shared, and each literal gets -1.
int Translator::literalIndex(int offset) const {
    if (!key_) return -1;
    const auto& offs = key_->literalOffsets;
    auto it = std::lower_bound(offs.begin(), offs.end(), offset);
    if (it == offs.end() || *it != offset) return -1;
    return static_cast<int>(it - offs.begin());
}

// Parameters are numbered (?1, ?2, ...) because the SQL built around them is moved and repeated:
// BETWEEN writes its operand twice, NULLIF its first argument. A bare ? would count each copy as a
// new parameter. The entry is pushed before the number is written, since SQLite counts from 1.
void Translator::param(const ParamRef& p, std::string& sql) {
    out_.params.push_back(p);
    sql += '?';
    sql += std::to_string(out_.params.size());
}

bool Translator::literal(const LiteralExpr& e, Context& c, Value& out, OraError& err) {
    // Each literal goes one of two ways: as a parameter filled from the statement's own text, or
    // written into the SQL. In the second case its index goes into inlined_, because the
    // translation then holds for that one value and must not be shared with statements that have
    // another.
    int index = literalIndex(e.offset);
    bool inPlace = index < 0 || inlineAll_;
    switch (e.literal) {
        case LiteralKind::Null:
            out.sql = "NULL";
            out.type = SqlType::null();
            return true;
        case LiteralKind::String:
            if (e.value.empty()) {
                // '' is NULL; kept in place so that texts with '' never share with others.
                out.sql = "NULL";
                out.type = SqlType::null();
                if (index >= 0) inlined_.push_back(index);
                return true;
            }
            out.type = SqlType::character(textSize(e.value));
            out.type.isLiteral = true;
            // The second condition comes from LIKE, which asks for its pattern in place. Both ways
            // give the same type, so the code around the literal need not know which was taken.
            if (inPlace || c.inlineStrings) {
                out.sql = textLiteral(e.value);
                if (index >= 0) inlined_.push_back(index);
            } else {
                param(ParamRef{true, index}, out.sql);
            }
            return true;
        case LiteralKind::Integer:
        case LiteralKind::Number:
            // Three outcomes share two signals. True with SQL is a literal with a binary suffix;
            // true with empty SQL is one that failed; false with err.code set is a failure as
            // well. False without an error means an ordinary number, which goes on below.
            if (binaryLiteralValue(e.value, out.type, out.sql, err)) {
                // Written in place: the suffix, which sharing does not see, decides the type.
                if (out.sql.empty()) err.offset = e.offset;
                if (index >= 0) inlined_.push_back(index);
                return !out.sql.empty();
            }
            if (err.code) return false;
            out.type = SqlType::number();
            if (inPlace) {
                out.sql = numberLiteralSql(e.value, err);
                if (out.sql.empty()) return false;
                if (index >= 0) inlined_.push_back(index);
            } else {
                param(ParamRef{true, index}, out.sql);
            }
            return true;
        // The expression starts at the word DATE, but the recorded literal is the quoted text
        // after it, so literalIndex() with its exact match would miss it. For DATE '2024-01-31' at
        // offset 10, say with the text recorded at 15 and the end at 27, the first recorded offset
        // not below 10 is 15, and 15 < 27 confirms that it lies within this token.
        case LiteralKind::Date: {
            out.type = SqlType::date();
            // The DATE literal's text sits inside the token; it is always written in place.
            out.sql = "ora_to_date(" + ruko::sqlLiteral(e.value) + ", 'YYYY-MM-DD')";
            if (key_) {
                const auto& offs = key_->literalOffsets;
                auto it = std::lower_bound(offs.begin(), offs.end(), e.offset);
                if (it != offs.end() && *it < e.end) inlined_.push_back(static_cast<int>(it - offs.begin()));
            }
            return true;
        }
        case LiteralKind::Interval:
            return intervalLiteral(e, out, err);
        case LiteralKind::Timestamp: {
            // Nine fractional digits whatever the text gives, as Oracle types the literal; a
            // zone after the time makes it a value WITH TIME ZONE.
            std::string_view local, zone;
            // Only the yes or no of the split is used: the whole text, zone included, goes to
            // ora_tstz_literal(). The type has to be settled here, since comparisons and
            // conversions around the literal are chosen by it.
            const bool zoned = splitZonedLiteral(e.value, local, zone);
            out.type = zoned ? SqlType::timestampTz(9) : SqlType::timestamp(9);
            out.sql = zoned ? "ora_tstz_literal(" + ruko::sqlLiteral(e.value) + ")"
                            : "ora_to_timestamp(" + ruko::sqlLiteral(e.value) + ", 'YYYY-MM-DD HH24:MI:SS.FF')";
            // The same search by range as for DATE: the recorded offset is that of the quoted
            // text, which lies after the keyword and before e.end.
            if (key_) {
                const auto& offs = key_->literalOffsets;
                auto it = std::lower_bound(offs.begin(), offs.end(), e.offset);
                if (it != offs.end() && *it < e.end) inlined_.push_back(static_cast<int>(it - offs.begin()));
            }
            return true;
        }
    }
    err = oraError(936, e.offset);
    return false;
}

// Makes an operand fit for the number functions. Text is wrapped in ora_num(); everything else
// passes through, so callers must have refused datetimes beforehand. The NULL literal is left
// alone, as there is nothing to read.
std::string Translator::asNumber(const Value& v) {
    if (v.type.isCharacter() && !v.type.isNull) return "ora_num(" + v.sql + ")";
    return v.sql;
}

namespace {

// Text compared with a value WITH TIME ZONE is read as one (NLS_TIMESTAMP_TZ_FORMAT), a DATE
// or TIMESTAMP is taken in the session's time zone, as Oracle converts them.
Value textAsZoned(const Value& v, const Value& other) {
    // Changes `v` only when the other side is WITH TIME ZONE and `v` is text, a DATE or a
    // TIMESTAMP. The precision follows the source: 0 for a DATE, its own for a TIMESTAMP, 9 for
    // text, whose digits are not known yet. Numbers and NULL come back untouched.
    const bool datetime = v.type.isDate() || v.type.isTimestamp();
    if (!other.type.isTimestampTz() || !(v.type.isCharacter() || datetime) || v.type.isNull) return v;
    Value zoned = v;
    zoned.sql = "ora_tstz_of(" + v.sql + ", " + std::to_string(datetime ? v.type.code : kOraVarchar2) + ")";
    zoned.type = SqlType::timestampTz(v.type.isDate() ? 0 : datetime ? v.type.scale : 9);
    return zoned;
}

// Two values WITH TIME ZONE compare by their instants (UTC): in a region, two instants an hour
// apart can share one local time when the clocks go back.
Value instantOf(const Value& v) {
    // The result is typed as a plain TIMESTAMP, so compareRule() then treats the two keys as
    // stored texts and adds no further zone conversion.
    Value utc = v;
    utc.sql = instantKey(v.sql);
    utc.type = SqlType::timestamp(v.type.scale);
    return utc;
}

}  // namespace

// Picks the SQL for one comparison in a fixed order: time zones first, as they change the
// operands' types, then ROWIDs, then dictionary numbers, and last the general rule for the two
// types. It writes only the type and SQL of `out`, and cannot fail: text that does not convert is
// reported when the statement runs.
void Translator::compare(BinaryOp op, const Value& zonedA, const Value& zonedB, Value& out) {
    out.type = SqlType::number();
    // WITH LOCAL TIME ZONE on either side: both instants as UTC texts, which compare as stored.
    if (zonedA.type.isTimestampLtz() || zonedB.type.isTimestampLtz()) {
        out.sql = "(" + ltzOperand(zonedA) + " " + binaryOperatorText(op) + " " + ltzOperand(zonedB) + ")";
        return;
    }
    // Both calls look at the original pair, so at most one side changes: the one that is not WITH
    // TIME ZONE. If a zoned value still faces something else afterwards, such as a NULL, instants
    // stays false and it is taken at the session's local time.
    const Value textA = textAsZoned(zonedA, zonedB), textB = textAsZoned(zonedB, zonedA);
    const bool instants = textA.type.isTimestampTz() && textB.type.isTimestampTz();
    const Value a = instants ? instantOf(textA) : zoneLocal(textA);
    const Value b = instants ? instantOf(textB) : zoneLocal(textB);
    // The key stands bare on the left and the conversion is applied to the other side, so SQLite
    // can seek the row instead of computing a ROWID for each. This is done for equality only; < or
    // > must order the ROWID texts themselves.
    if (op == BinaryOp::Equal && a.rowidOf && !b.rowidOf) {
        out.sql = "(" + a.rowidOf->ridSql + " = ora_rowid_rid(" + b.sql + ", " +
                  std::to_string(a.rowidOf->objectId) + "))";
        return;
    }
    if (op == BinaryOp::Equal && b.rowidOf && !a.rowidOf) {
        out.sql = "(" + b.rowidOf->ridSql + " = ora_rowid_rid(" + a.sql + ", " +
                  std::to_string(b.rowidOf->objectId) + "))";
        return;
    }
    // Two ROWIDs of one table compare by the row's key, which SQLite looks up directly.
    if (op == BinaryOp::Equal && a.rowidOf && b.rowidOf && a.rowidOf->objectId == b.rowidOf->objectId) {
        // The object ids must agree, as keys of different tables can coincide: row 5 of one table
        // is not row 5 of another. ROWIDs of two tables go on to the general comparison of their
        // full values.
        out.sql = "(" + a.rowidOf->ridSql + " = " + b.rowidOf->ridSql + ")";
        return;
    }
    // A side with nativeSql is a wrapped metadata column, ora_num(<column>). Comparing the bare
    // column lets SQLite use an index on it, which the wrapped form would prevent.
    if (op == BinaryOp::Equal && (!a.nativeSql.empty() || !b.nativeSql.empty())) {
        // A constant other side becomes SQLite's own number (a fraction never equals the
        // metadata's integers: ora_native keeps it between them).
        auto constant = [](const std::string& sql) {
            // Recognises a constant by how its SQL begins: an encoded number, a parameter, or text
            // read from a parameter. This works because compound expressions here begin with a
            // parenthesis or a function name, so a leading ? is a lone parameter.
            return sql.starts_with("X'") || sql.starts_with("?") || sql.starts_with("ora_num(?");
        };
        // When both sides have a native form, `n` is `a` and `other` is `b`, and the two bare
        // columns are compared. With one, `n` is that side and `other` must pass the test for a
        // constant, otherwise the general rule below applies.
        const Value& n = a.nativeSql.empty() ? b : a;
        const Value& other = a.nativeSql.empty() ? a : b;
        if (!other.nativeSql.empty() || (other.type.isNumber() && constant(other.sql)) ||
            (other.type.isCharacter() && other.sql.starts_with("?"))) {
            const std::string right =
                !other.nativeSql.empty() ? other.nativeSql : "ora_native(" + asNumber(other) + ", 1)";
            out.sql = "(" + n.nativeSql + " = " + right + ")";
            return;
        }
    }
    std::string l = a.sql, r = b.sql;
    // The rule depends on the two types alone. With AsNumber, a text column against 10 becomes
    // ora_num(column) = the encoded 10, so '010' matches, and a row holding 'abc' raises an error
    // instead of comparing unequal.
    switch (compareRule(a.type, b.type)) {
        case CompareRule::AsNumber:
            if (a.type.isCharacter()) l = "ora_num(" + l + ")";
            if (b.type.isCharacter()) r = "ora_num(" + r + ")";
            break;
        case CompareRule::AsDate:
            if (a.type.isCharacter()) l = "ora_text_to_date(" + l + ")";
            if (b.type.isCharacter()) r = "ora_text_to_date(" + r + ")";
            break;
        case CompareRule::AsTimestamp:
            l = asTimestamp(a);
            r = asTimestamp(b);
            break;
        // The side that is not known to be an interval is read as the other's interval type. When
        // both are intervals, `b` is fitted to the type of `a`.
        case CompareRule::AsInterval:
            (a.type.isInterval() ? r : l) =
                intervalOperand(a.type.isInterval() ? b : a, a.type.isInterval() ? a.type : b.type);
            break;
        // Both sides are brought to one common binary type first, so that no operand is left in
        // its NUMBER encoding or as text beside a floating-point value.
        case CompareRule::AsBinary: {
            const SqlType t = binaryCommonType(a.type, b.type);
            l = binaryOf(a, t);
            r = binaryOf(b, t);
            break;
        }
        // ora_char_cmp() gives a three-way result that is then set against 0, so one function
        // serves all six operators. 'a ' against 'a' gives 0, making = true and < false.
        case CompareRule::BlankPadded:
            out.sql = "(ora_char_cmp(" + l + ", " + r + ") " + binaryOperatorText(op) + " 0)";
            return;
        case CompareRule::Plain:
            break;
    }
    out.sql = "(" + l + " " + binaryOperatorText(op) + " " + r + ")";
}

// A condition goes through the same translation as a value. Its type is NUMBER by convention, but
// its SQL yields SQLite's own 0, 1 or NULL and not an encoded NUMBER, so it belongs where SQLite
// expects a truth value.
bool Translator::condition(const Expr& e, Context& c, Value& out, OraError& err) {
    return expr(e, c, out, err);
}

bool Translator::expr(const Expr& e, Context& c, Value& out, OraError& err) {
    // The result is cleared first, so callers may reuse a Value, and the branches can build on
    // empty flags.
    out = Value{};
    bool ok = true;
    // Children translated through this helper pass up whether they hold an aggregate or an
    // ungrouped column. The member functions called below do not go through it and merge these
    // flags themselves.
    auto sub = [&](const Expr* x, Value& v) {
        if (!expr(*x, c, v, err)) return false;
        out.aggregate = out.aggregate || v.aggregate;
        out.ungrouped = out.ungrouped || v.ungrouped;
        return true;
    };
    switch (e.kind) {
        case ExprKind::Literal:
            ok = literal(e.as<LiteralExpr>(), c, out, err);
            break;
        case ExprKind::Column:
            ok = column(e.as<ColumnExpr>(), c, out, err);
            break;
        case ExprKind::Bind: {
            const auto& b = e.as<BindExpr>();
            // A bind's type is unknown at translation, so it counts as text. Beside a number it is
            // therefore wrapped as ora_num(?n). Each occurrence adds its own entry to the
            // parameters, even when the position repeats.
            param(ParamRef{false, b.position}, out.sql);
            out.type = SqlType::varchar2(4000);
            break;
        }
        case ExprKind::Unary: {
            const auto& u = e.as<UnaryExpr>();
            // These two are taken before the operand is translated, because hierarchyOperator()
            // gets the untranslated expression: the operand belongs to another row of the
            // hierarchy and cannot be read as a column of the current one.
            if (u.op == UnaryOp::Prior || u.op == UnaryOp::ConnectByRoot) {
                ok = hierarchyOperator(u, c, out, err);
                break;
            }
            Value v;
            if (!sub(u.operand, v)) return false;
            if (u.op == UnaryOp::Not) {
                out.sql = "(NOT " + v.sql + ")";
                out.type = SqlType::number();
            } else if (u.op == UnaryOp::Negate && v.type.isInterval()) {
                out.sql = "ora_interval_neg(" + v.sql + ")";
                out.type = v.type;
            } else if (u.op == UnaryOp::Negate && v.type.isBinary()) {
                binaryNegate(v, out);
            } else if (u.op == UnaryOp::Negate) {
                // Intervals and binary numbers have their own negation and have left already. A
                // datetime must be refused here, since asNumber() would pass its text on
                // unchanged.
                if (v.type.isDatetime()) {
                    err = oraError(
                        932,
                        std::string("inconsistent datatypes: expected NUMBER got ") + datetimeName(v.type),
                        e.offset);
                    return false;
                }
                out.sql = "ora_neg(" + asNumber(v) + ")";
                out.type = SqlType::number();
            } else {
                // A unary plus copies just the SQL and the type. What marks a bare column, such as
                // rowidOf or nativeSql, is not carried over, so the result counts as a computed
                // value.
                out.sql = v.sql;
                out.type = v.type;
            }
            break;
        }
        case ExprKind::Binary:
            ok = binary(e.as<BinaryExpr>(), c, out, err);
            break;
        case ExprKind::Function:
            ok = function(e.as<FunctionExpr>(), c, out, err);
            break;
        case ExprKind::Case:
            ok = caseExpr(e.as<CaseExpr>(), c, out, err);
            break;
        case ExprKind::Subquery: {
            // The inner query names its columns c1, c2 and so on, which is why the SQL below can
            // ask for "c1". Over no rows max() gives NULL, the value Oracle gives an empty scalar
            // subquery; over one row it is that row's value.
            QueryResult r;
            if (!subquery(*e.as<SubqueryExpr>().query, c, r, err)) return false;
            if (r.columns.size() != 1) {
                err = oraError(913, e.offset);
                return false;
            }
            // At most two rows are read: a second one is ORA-01427, as on a server.
            out.sql =
                "(SELECT CASE WHEN count(*) > 1 THEN ora_not_null(NULL, "
                "'ORA-01427: single-row subquery returns more than one row') ELSE max(\"c1\") END FROM (" +
                r.sql + " LIMIT 2))";
            out.type = r.columns[0].type;
            break;
        }
        case ExprKind::Exists: {
            QueryResult r;
            if (!subquery(*e.as<ExistsExpr>().query, c, r, err)) return false;
            out.sql = "(EXISTS (" + r.sql + "))";
            out.type = SqlType::number();
            break;
        }
        case ExprKind::InList:
            ok = inList(e.as<InListExpr>(), c, out, err);
            break;
        case ExprKind::InSubquery:
            ok = inSubquery(e.as<InSubqueryExpr>(), c, out, err);
            break;
        case ExprKind::Between: {
            const auto& b = e.as<BetweenExpr>();
            // Each bound is compared on its own, so each follows the rule for its own type: in x
            // BETWEEN 1 AND '9' the text bound is converted separately. The operand's SQL is
            // repeated in both halves.
            Value v, lo, hi, c1, c2;
            if (!sub(b.operand, v) || !sub(b.low, lo) || !sub(b.high, hi)) return false;
            if (lobRefused(v.type, b.operand->offset, err)) return false;
            compare(BinaryOp::GreaterEqual, v, lo, c1);
            compare(BinaryOp::LessEqual, v, hi, c2);
            // NOT is put around the whole conjunction so that NULL behaves as in Oracle. For 5 NOT
            // BETWEEN NULL AND 3 the halves are NULL and 0, their AND is 0, and NOT gives true
            // although one bound is unknown.
            out.sql = std::string(b.negated ? "(NOT " : "(") + "(" + c1.sql + " AND " + c2.sql + "))";
            out.type = SqlType::number();
            break;
        }
        case ExprKind::Like: {
            const auto& l = e.as<LikeExpr>();
            Value v, p, esc;
            // SQLite prepares a statement again at each execution that binds a new LIKE pattern
            // (the pattern may change its plan), so literal patterns stay in the shared text.
            auto inPlace = [&](const Expr* x, Value& into) {
                // Only a pattern that is itself a literal is written in place. One built from
                // parts or taken from a bind is translated as usual and keeps its parameters.
                if (x->kind != ExprKind::Literal) return sub(x, into);
                bool saved = c.inlineStrings;
                c.inlineStrings = true;
                bool done = sub(x, into);
                // The flag is put back before the outcome is returned, on failure too. The context
                // is shared with the rest of the expression, and a flag left on would write later
                // strings in place and cut down sharing.
                c.inlineStrings = saved;
                return done;
            };
            if (!sub(l.operand, v) || !inPlace(l.pattern, p)) return false;
            if (l.escape && !inPlace(l.escape, esc)) return false;
            // Dates and numbers match as their texts.
            auto asText = [](const Value& x) {
                // SQLite would match the stored forms, which for a number is an encoded blob, so
                // each type is turned into its Oracle text first. A value WITH LOCAL TIME ZONE is
                // taken to the session's time before it is formatted.
                return x.type.isDate()                                  ? "ora_to_char_date(" + x.sql + ")"
                       : x.type.isTimestamp() || x.type.isTimestampTz() ? timestampAsText(x)
                       : x.type.isTimestampLtz()                        ? timestampAsText(zoneLocal(x))
                       : x.type.isNumber()                              ? "ora_to_char_number(" + x.sql + ")"
                       : x.type.isInterval()                            ? intervalAsText(x)
                       : x.type.isBinary()                              ? binaryAsText(x)
                                                                        : x.sql;
            };
            out.sql = "(" + asText(v) + (l.negated ? " NOT LIKE " : " LIKE ") + asText(p);
            if (l.escape) out.sql += " ESCAPE " + esc.sql;
            out.sql += ")";
            out.type = SqlType::number();
            break;
        }
        case ExprKind::IsNull: {
            const auto& n = e.as<IsNullExpr>();
            Value v;
            if (!sub(n.operand, v)) return false;
            // No conversion is needed to test for NULL, so the operand is used as stored. A
            // literal '' has already become NULL in literal(), so '' IS NULL gives (NULL IS NULL),
            // which is true as in Oracle.
            out.sql = "(" + v.sql + (n.negated ? " IS NOT NULL)" : " IS NULL)");
            out.type = SqlType::number();
            break;
        }
        case ExprKind::Quantified:
            ok = quantified(e.as<QuantifiedExpr>(), c, out, err);
            break;
        // A row gets no type. inList() and inSubquery() recognise it by the kind of the expression
        // and compare it member by member through SQLite's row values, without the conversions of
        // compare().
        case ExprKind::Row: {
            out.sql = "(";
            bool first = true;
            for (Expr* item : e.as<RowExpr>().items) {
                Value v;
                if (!sub(item, v)) return false;
                // A row compares its members as stored, which is no instant for text against
                // a value WITH LOCAL TIME ZONE.
                if (v.type.isTimestampLtz()) {
                    err = unimplementedFeature("TIMESTAMP WITH LOCAL TIME ZONE in a row of values",
                                               item->offset);
                    return false;
                }
                if (!first) out.sql += ", ";
                first = false;
                out.sql += v.sql;
            }
            out.sql += ")";
            break;
        }
        case ExprKind::Default:
            // The parser puts DEFAULT only where the DML translation takes it first.
            err = oraError(936, e.offset);
            return false;
    }
    if (!ok) return false;
    // A column of a grouped block starts out as ungrouped, and the mark climbs until an
    // expression's SQL equals one of the GROUP BY expressions. With GROUP BY UPPER(name), `name`
    // is marked, but UPPER(name) matches and clears it. The match is on exact text, so both
    // translations must write the expression alike.
    if (out.ungrouped && c.block && !c.inAggregate) {
        const auto& g = c.block->groupSql;
        const auto found = std::find(g.begin(), g.end(), out.sql);
        // groupReadSql runs parallel to groupSql and is empty without grouping sets. The
        // comparison must use the original SQL, so the replacement comes after the search.
        if (found != g.end()) {
            out.ungrouped = false;
            // Under grouping sets the expression reads NULL in the sets without it.
            if (!c.block->groupReadSql.empty()) out.sql = c.block->groupReadSql[found - g.begin()];
        }
    }
    return true;
}

bool Translator::column(const ColumnExpr& e, Context& c, Value& out, OraError& err) {
    // Works through a name in order: binary constants, pseudocolumns, the clock where no column
    // may be read, the columns in scope, and last the clock again. A `break` in the pseudocolumn
    // switch means that the name may still be an ordinary column.
    std::string_view parts[3];
    for (int i = 0; i < e.count; ++i) parts[i] = e.parts[i].value;
    int count = e.count;
    if (e.outerJoin && c.inAnsiOn) {
        err = oraError(25156, e.offset);
        return false;
    }
    // This comes before the column lookup, so an unquoted constant name wins over a column of the
    // same name. Quoted or qualified, the name goes on to the lookup.
    if (count == 1 && e.pseudo == PseudoColumn::None && !e.parts[0].quoted && binaryConstant(parts[0], out))
        return true;
    switch (e.pseudo) {
        case PseudoColumn::Rownum:
            if (c.hier && c.hier->inClause) return hierarchyPseudo(e, c, out, err);
            // An empty rownumSql marks a place where the block offers no row number. It must be
            // refused here, or an empty expression would end up in the SQL.
            if (!c.block || c.block->rownumSql.empty()) {
                err = oraError(976, "specified pseudocolumn or operator not allowed here", e.offset);
                return false;
            }
            out.sql = c.block->rownumSql;
            out.type = SqlType::number();
            return true;
        case PseudoColumn::Level:
        case PseudoColumn::ConnectByIsLeaf:
        case PseudoColumn::ConnectByIsCycle:
            // Qualified, as in t.LEVEL, the name is not the pseudocolumn and is looked up as a
            // column of `t`.
            if (count == 1) return hierarchyPseudo(e, c, out, err);
            break;
        case PseudoColumn::User:
            out.sql = "ora_user()";
            out.type = SqlType::varchar2(30);
            return true;
        case PseudoColumn::Sysdate:
            out.sql = "ora_sysdate()";
            out.type = SqlType::date();
            return true;
        case PseudoColumn::Uid: {
            const UserDef* u = ctx_.catalog ? ctx_.catalog->findUser(ctx_.user) : nullptr;
            out.sql = std::to_string(u ? u->userId : 0);
            out.type = SqlType::number();
            return true;
        }
        case PseudoColumn::Rowid: {
            if (!c.scope) break;
            int src = -1;
            Scope* scope = c.scope;
            if (count == 1) {
                // An unqualified ROWID needs exactly one real table among the sources. Those with
                // object id 0 have no rowid of their own and are passed over; a second real table
                // makes the name ambiguous (ORA-00918).
                for (std::size_t i = 0; i < scope->sources.size(); ++i) {
                    if (scope->sources[i].objectId == 0) continue;
                    if (src >= 0) {
                        err = oraError(918, e.offset);
                        return false;
                    }
                    src = static_cast<int>(i);
                }
            } else {
                // The last part is ROWID itself, so the parts before it name the source. Unlike
                // the loop above, this can find a source with object id 0, which is then refused
                // with ORA-01445.
                src = findSource(*scope, parts, count - 1);
            }
            if (src < 0) break;
            const Source& s = scope->sources[static_cast<std::size_t>(src)];
            if (s.objectId == 0) {
                err = oraError(
                    1445, "cannot select ROWID from, or sample, a join view without a key-preserved table",
                    e.offset);
                return false;
            }
            scope->track(src, e.outerJoin);
            out.sql = "ora_rowid(" + std::to_string(s.objectId) + ", " + s.ridSql + ")";
            out.type = SqlType::rowid();
            out.nullable = false;
            // A pointer into the scope's vector of sources and not a copy. It holds as long as the
            // scope lives and no source is added, so it must not be kept beyond the translation of
            // the block.
            out.rowidOf = &s;
            if (c.block && c.block->grouped && !c.inAggregate && scope == &c.block->scope)
                out.ungrouped = true;
            return true;
        }
        case PseudoColumn::Nextval:
        case PseudoColumn::Currval: {
            // Without a qualifier there is no sequence to name, so NEXTVAL alone is looked up as a
            // column.
            if (count < 2) break;
            if (c.valueOnly || c.table) {
                err = oraError(2287, "sequence number not allowed here", e.offset);
                return false;
            }
            ResolvedObject obj;
            std::string_view owner = count == 3 ? parts[0] : std::string_view();
            // The sequence is the part before the last. In hr.seq.NEXTVAL the count is 3 and the
            // name is parts[1], with `hr` as owner; in seq.NEXTVAL the count is 2 and the name is
            // parts[0].
            std::string_view name = parts[count - 2];
            OraError ignored;
            // The resolver's own error is dropped. A name that does not resolve and one that names
            // another kind of object both give ORA-02289, as a statement can use only a sequence
            // here.
            if (!ctx_.catalog || !ctx_.catalog->resolve(schema_, user_, owner, name, obj, ignored) ||
                obj.type != ObjectType::Sequence || !obj.sequence) {
                err = oraError(2289, e.offset);
                return false;
            }
            if (!checkObjectAccess(ctx_.catalog->privilegesOf(user_), user_, obj, kPrivSelect, err)) {
                // A user without access gets the same "does not exist" error as for an unknown
                // name, in the sequence's wording. Other errors keep their code and just receive
                // the offset.
                if (err.code == 942) err = oraError(2289);
                err.offset = e.offset;
                return false;
            }
            out.sql = std::string(e.pseudo == PseudoColumn::Nextval ? "ora_nextval(" : "ora_currval(") +
                      std::to_string(obj.sequence->objectId) + ")";
            out.type = SqlType::number();
            return true;
        }
        default:
            break;
    }
    const bool clockName = count == 1 && !e.parts[0].quoted && !e.outerJoin && isClockName(parts[0]);
    if (c.valueOnly) {
        // A column DEFAULT reads no column, but the clock (DEFAULT SYSTIMESTAMP) it may.
        if (clockName) return clock(parts[0], nullptr, out, err);
        err = oraError(984, "column not allowed here", e.offset);
        return false;
    }
    ResolvedColumn rc;
    bool found = false;
    // Two kinds of failure are kept apart: false means an error such as an ambiguous name and ends
    // the translation, while `found` left false means no source has the column. The second is not
    // final, since the name may still be the clock.
    if (c.scope && !resolveColumn(*c.scope, parts, count, rc, found, err)) {
        err.offset = e.offset;
        return false;
    }
    // The clock comes after the columns, so a table with a column named LOCALTIMESTAMP reads its
    // own column. With (+) the name is never taken as the clock.
    if (!found && clockName) return clock(parts[0], nullptr, out, err);
    if (!found) {
        err = oraError(904, referenceText(parts, count) + ": invalid identifier", e.offset);
        return false;
    }
    if (e.outerJoin && c.inOrIn) {
        err = oraError(1719, "outer join operator (+) not allowed in operand of OR or IN", e.offset);
        return false;
    }
    // The mark (+) is valid only on a column of the block's own sources. One that resolves to an
    // enclosing query has a different scope and is refused.
    if (e.outerJoin && (!c.outerJoinAllowed || rc.scope != c.scope)) {
        err = oraError(30563, e.offset);
        return false;
    }
    // Only the block's own sources are recorded as used. A correlated column belongs to the outer
    // block's scope, whose bookkeeping is not touched from here.
    if (rc.scope == c.scope) c.scope->track(rc.sourceIndex, e.outerJoin);
    out.sql = rc.column->sql;
    // An outer reference to a grouping column of a block with grouping sets reads it as the
    // block does.
    for (const Block* outer : setBlocks_)
        if (rc.scope != c.scope && &outer->scope == rc.scope) {
            // The replacement in expr() covers only expressions marked ungrouped in the current
            // block. A reference from inside a subquery gets no such mark, so the text is swapped
            // here, with the same parallel lists.
            const auto found = std::find(outer->groupSql.begin(), outer->groupSql.end(), out.sql);
            if (found != outer->groupSql.end())
                out.sql = outer->groupReadSql[found - outer->groupSql.begin()];
        }
    // Only a dictionary source's number column reads "ora_num(<its column>)" (the source
    // translator writes it; ROWNUM numbering and inline views replace it with their own).
    constexpr std::string_view kNative = "ora_num(";
    // Strips the wrapper to get the bare column. "ora_num(" has 8 characters, so "ora_num(oid)",
    // 12 long, keeps 12 - 8 - 1 = 3 characters from position 8: "oid".
    if (out.sql.starts_with(kNative) && out.sql.back() == ')')
        out.nativeSql = out.sql.substr(kNative.size(), out.sql.size() - kNative.size() - 1);
    out.type = rc.column->type;
    out.nullable = rc.column->nullable;
    out.plainColumn = true;
    out.wholeColumn = rc.source->objectId != 0 && wholeColumns_.contains(rc.column->sql);
    // Collects the ids of the columns that an expression of a table's definition reads, each once.
    // The index is the column's distance from the start of the source's columns, so these must
    // stand in the same order as c.table->columns.
    if (c.columnIds && c.table) {
        std::size_t k = static_cast<std::size_t>(rc.column - rc.source->columns.data());
        int id = c.table->columns[k].id;
        if (std::find(c.columnIds->begin(), c.columnIds->end(), id) == c.columnIds->end())
            c.columnIds->push_back(id);
    }
    // Inside an aggregate a column may be read freely, and a column of an outer query is constant
    // for the block, so neither is marked. expr() clears the mark again for grouping expressions.
    if (c.block && c.block->grouped && !c.inAggregate && rc.scope == &c.block->scope) out.ungrouped = true;
    return true;
}

void Translator::concatParts(const Expr& e, Context& c, std::vector<const Expr*>& parts) {
    // Flattens a chain of || into one list, left before right. (a || b) || (c || d) gives a, b, c,
    // d: concatenation is associative, so the parentheses do not matter. Any other expression is
    // taken whole.
    if (e.kind == ExprKind::Binary && e.as<BinaryExpr>().op == BinaryOp::Concat) {
        concatParts(*e.as<BinaryExpr>().left, c, parts);
        concatParts(*e.as<BinaryExpr>().right, c, parts);
        return;
    }
    parts.push_back(&e);
}

bool Translator::binary(const BinaryExpr& e, Context& c, Value& out, OraError& err) {
    auto merge = [&](const Value& v) {
        out.aggregate = out.aggregate || v.aggregate;
        out.ungrouped = out.ungrouped || v.ungrouped;
    };
    if (e.op == BinaryOp::Concat) {
        std::vector<const Expr*> parts;
        concatParts(e, c, parts);
        // One call takes all the parts, so a long chain costs one function call and not a nest of
        // them. Each part is first turned into text by its own type, because SQLite's form of a
        // stored number or date is not Oracle's text.
        out.sql = "ora_concat_all(";
        SqlType t = SqlType::varchar2(0);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Value v;
            if (!expr(*parts[i], c, v, err)) return false;
            merge(v);
            if (i) out.sql += ", ";
            if (v.type.isDate())
                out.sql += "ora_to_char_date(" + v.sql + ")";
            else if (v.type.isTimestamp() || v.type.isTimestampTz())
                out.sql += timestampAsText(v);
            else if (v.type.isTimestampLtz())
                out.sql += timestampAsText(zoneLocal(v));
            else if (v.type.isInterval())
                out.sql += intervalAsText(v);
            else if (v.type.isNumber())
                out.sql += "ora_to_char_number(" + v.sql + ")";
            else if (v.type.isBinary())
                out.sql += binaryAsText(v);
            else if (v.type.isRaw())
                out.sql += "hex(" + v.sql + ")";
            else
                out.sql += v.sql;
            // Once a CLOB has been met the type stays CLOB, whatever follows. Otherwise the size
            // grows part by part, starting from VARCHAR2(0).
            t = v.type.isClob() || t.isClob() ? SqlType::lob(kOraClob) : concatType(t, v.type);
        }
        out.sql += ")";
        // The function can be chosen only after the last part, as that one may be the CLOB. The
        // name was already written at the front, so it is replaced there rather than building the
        // argument list twice.
        out.type = t;
        // A CLOB among the parts lifts VARCHAR2's limit of 4000 bytes.
        if (t.isClob()) out.sql.replace(0, std::string_view("ora_concat_all").size(), "ora_concat_lob");
        return true;
    }
    Value a, b;
    // A copy, so that the mark for "inside OR" reaches the operands and what lies below them but
    // not the siblings of this expression. It is set only where (+) is allowed at all; elsewhere
    // the plain (+) error applies.
    Context operands = c;
    if (e.op == BinaryOp::Or && c.outerJoinAllowed) operands.inOrIn = true;
    if (!expr(*e.left, operands, a, err) || !expr(*e.right, operands, b, err)) return false;
    merge(a);
    merge(b);
    // Intervals are handled before zones are dropped and types computed, since a difference of two
    // timestamps makes an interval and the steps below would cut both to DATEs. AND and OR combine
    // conditions, so the types do not matter to them.
    if (e.op != BinaryOp::And && e.op != BinaryOp::Or && involvesInterval(e.op, a.type, b.type))
        return intervalBinary(e, a, b, out, err);
    if ((a.type.isBinary() || b.type.isBinary()) && e.op != BinaryOp::And && e.op != BinaryOp::Or) {
        // The flags merged from the operands are kept aside and put back, so the result does not
        // depend on what the callee leaves in `out`.
        const bool agg = out.aggregate, ung = out.ungrouped;
        if (!binaryOperator(e.op, a, b, e.opOffset, out, err)) return false;
        out.aggregate = agg;
        out.ungrouped = ung;
        return true;
    }
    switch (e.op) {
        case BinaryOp::And:
        case BinaryOp::Or:
            out.sql = "(" + a.sql + (e.op == BinaryOp::And ? " AND " : " OR ") + b.sql + ")";
            out.type = SqlType::number();
            return true;
        case BinaryOp::Equal:
        case BinaryOp::NotEqual:
        case BinaryOp::Less:
        case BinaryOp::LessEqual:
        case BinaryOp::Greater:
        case BinaryOp::GreaterEqual: {
            // Both operands are checked before any SQL is built, each with its own offset, so the
            // error points at the operand that is a LOB.
            if (lobRefused(a.type, e.left->offset, err) || lobRefused(b.type, e.right->offset, err))
                return false;
            bool agg = out.aggregate, ung = out.ungrouped;
            compare(e.op, a, b, out);
            out.aggregate = agg;
            out.ungrouped = ung;
            return true;
        }
        default:
            break;
    }
    // Arithmetic works on the value's own local time. Comparisons have returned already, and they
    // need the zone to find the instant, so this must not move above them.
    a = zoneDropped(a);
    b = zoneDropped(b);
    // Division is passed as '*' because it has no case of its own here; its branch below then sets
    // a plain NUMBER, as a quotient's digits cannot be derived from its operands.
    out.type = arithmeticType(e.op == BinaryOp::Add        ? '+'
                              : e.op == BinaryOp::Subtract ? '-'
                                                           : '*',
                              a.type, b.type);
    // A TIMESTAMP with a number computes as its DATE, and gives a DATE, as in Oracle (between two
    // datetimes a TIMESTAMP makes an interval, translator_interval.cpp).
    const bool at = a.type.isTimestamp(), bt = b.type.isTimestamp();
    // Only the SQL is cut to 19 characters; the types stay as they were. So isDatetime() below
    // still sees a datetime, and mismatch() can still name TIMESTAMP in its message.
    if (at) a.sql = timestampAsDate(a.sql);
    if (bt) b.sql = timestampAsDate(b.sql);
    bool ad = a.type.isDatetime(), bd = b.type.isDatetime();
    auto mismatch = [&]() {
        err = oraError(932,
                       std::string("inconsistent datatypes: expected NUMBER got ") +
                           ((ad ? at : bt) ? "TIMESTAMP" : "DATE"),
                       e.opOffset);
        return false;
    };
    switch (e.op) {
        case BinaryOp::Add:
            if (ad && bd) {
                err = oraError(975, "date + date not allowed", e.opOffset);
                return false;
            }
            if (ad || bd) {
                // Addition works in either order, so 1 + d and d + 1 both give ora_date_add(d, 1).
                // The number side may be text, which asNumber() converts.
                const Value& d = ad ? a : b;
                const Value& n = ad ? b : a;
                out.sql = "ora_date_add(" + d.sql + ", " + asNumber(n) + ")";
                out.type = SqlType::date();
                return true;
            }
            out.sql = "ora_add(" + asNumber(a) + ", " + asNumber(b) + ")";
            return true;
        case BinaryOp::Subtract:
            if (ad && bd) {
                out.sql = "ora_date_diff(" + a.sql + ", " + b.sql + ")";
                out.type = SqlType::number();
                return true;
            }
            if (ad) {
                out.sql = "ora_date_sub(" + a.sql + ", " + asNumber(b) + ")";
                out.type = SqlType::date();
                return true;
            }
            // A date may have days taken from it, but a number minus a date has no meaning. This
            // comes after the two branches above, so the left side is known not to be a datetime.
            if (bd) return mismatch();
            out.sql = "ora_sub(" + asNumber(a) + ", " + asNumber(b) + ")";
            return true;
        case BinaryOp::Multiply:
            if (ad || bd) return mismatch();
            out.sql = "ora_mul(" + asNumber(a) + ", " + asNumber(b) + ")";
            return true;
        case BinaryOp::Divide:
            if (ad || bd) return mismatch();
            out.sql = "ora_div(" + asNumber(a) + ", " + asNumber(b) + ")";
            out.type = SqlType::number();
            return true;
        default:
            break;
    }
    err = oraError(936, e.offset);
    return false;
}

bool Translator::aggregate(const FunctionExpr& e, Context& c, Value& out, OraError& err) {
    std::string_view name = e.name().value;
    // An aggregate is refused where the context does not allow one, and also inside another
    // aggregate's argument, which is marked by inAggregate below.
    if (!c.aggregatesAllowed || c.inAggregate) {
        err = oraError(934, e.offset);
        return false;
    }
    if (name == "LISTAGG") return listagg(e, c, "", out, err);
    const std::string lower = ruko::asciiLowerText(name);
    out.aggregate = true;
    out.type = SqlType::number();
    if (e.star) {
        if (name != "COUNT") {
            err = oraError(936, e.offset);
            return false;
        }
        // SQLite's count is a plain integer, while a NUMBER is held encoded. Without ora_num() a
        // condition such as COUNT(*) > 5 would compare an integer with a blob.
        out.sql = "ora_num(count(*))";
        return true;
    }
    if (e.args.size() != 1) {
        err = oraError(909, e.offset);
        return false;
    }
    // The argument gets its own context. With inAggregate set, column() does not mark its columns
    // as ungrouped, so SUM(sal) is accepted in a grouped block although `sal` is no grouping
    // column. Analytic functions are switched off inside it.
    Context inner = c;
    inner.inAggregate = true;
    inner.analyticAllowed = false;
    Value v;
    if (!expr(*e.args[0], inner, v, err)) return false;
    if (v.aggregate) {
        err = oraError(935, "group function is nested too deeply", e.offset);
        return false;
    }
    if (v.type.isInterval() && (name == "SUM" || name == "AVG")) {
        out.sql = "ora_interval_" + lower + "(" + (e.distinct ? "DISTINCT " : "") + v.sql + ")";
        out.type = intervalAggregateType(v.type);
        return true;
    }
    // MIN, MAX and DISTINCT would compare the stored texts, and one instant can have different
    // texts in different zones. A plain COUNT compares nothing and is let through.
    if ((name == "MIN" || name == "MAX" || e.distinct) &&
        zonedRefused(v.type, e.distinct ? "DISTINCT aggregates" : "MIN and MAX", e.offset, err))
        return false;
    if (v.type.isInterval() && name != "MIN" && name != "MAX" && name != "COUNT") {
        err = unimplementedFeature(std::string(name) + " of INTERVAL values", e.offset);
        return false;
    }
    std::string arg = v.sql;
    // A BINARY_DOUBLE has its own aggregates and keeps its type. The test comes before the decimal
    // path, whose functions expect encoded NUMBERs; a BINARY_FLOAT is refused by name just below.
    if ((name == "SUM" || name == "AVG") && v.type.code == kOraBinaryDouble) {
        out.type = v.type;
        out.sql = "ora_bin_" + lower + "(" + (e.distinct ? "DISTINCT " : "") + v.sql + ")";
        return true;
    }
    if ((name == "SUM" || name == "AVG") && v.type.isBinary()) {
        err = unimplementedFeature(
            std::string(name) + (v.type.code == kOraBinaryFloat ? " of BINARY_FLOAT" : " of BINARY_DOUBLE"),
            e.offset);
        return false;
    }
    if (name == "SUM" || name == "AVG") {
        if (v.type.isDatetime()) {
            err = oraError(932,
                           std::string("inconsistent datatypes: expected NUMBER got ") + datetimeName(v.type),
                           e.offset);
            return false;
        }
        arg = asNumber(v);
    }
    // MIN and MAX return one of their arguments, so the type is the argument's, while the others
    // keep the NUMBER set at the start.
    if (name == "MIN" || name == "MAX") out.type = v.type;
    // SUM and AVG are exact decimal aggregates; COUNT's INTEGER becomes a NUMBER.
    const std::string fn = name == "SUM" || name == "AVG" ? "ora_" + lower : lower;
    // SUM(DISTINCT sal) becomes ora_sum(DISTINCT ...) and MAX(name) becomes max(...). For MIN and
    // MAX SQLite's own functions do, since stored texts and encoded numbers sort in the order of
    // their values.
    out.sql = fn + "(" + (e.distinct ? "DISTINCT " : "") + arg + ")";
    if (name == "COUNT") out.sql = "ora_num(" + out.sql + ")";
    return true;
}

// EXTRACT(field FROM datetime) reads the stored text 'YYYY-MM-DD HH24:MI:SS[.FFFFFFFFF]': YEAR,
// MONTH and DAY of a DATE or TIMESTAMP, HOUR, MINUTE and SECOND (with its fraction) of a
// TIMESTAMP only; the other fields, a DATE's time and a source of another type are ORA-30076
// as in Oracle.
bool Translator::extract(const FunctionExpr& e, Context& c, Value& out, OraError& err) {
    struct Field {
        std::string_view name;
        int from, length;
        bool time;
    };
    // Positions count from 1, as in SQLite's substr(). In '2024-03-15 10:20:30' the month is the 2
    // characters from position 6, '03', and the minute the 2 from position 15, '20'. The last
    // member tells the fields that a DATE source refuses.
    static constexpr Field kFields[] = {{"YEAR", 1, 4, false},   {"MONTH", 6, 2, false},
                                        {"DAY", 9, 2, false},    {"HOUR", 12, 2, true},
                                        {"MINUTE", 15, 2, true}, {"SECOND", 18, 2, true}};
    static constexpr std::string_view kZoneFields[] = {"TIMEZONE_HOUR", "TIMEZONE_MINUTE", "TIMEZONE_REGION",
                                                       "TIMEZONE_ABBR"};
    const Field* field = nullptr;
    for (const Field& f : kFields)
        if (e.extractField == f.name) field = &f;
    // Two errors are told apart: a word that is no field at all is ORA-00907, while a real field
    // that does not suit the source is ORA-30076, decided further down once the source's type is
    // known.
    bool known = field != nullptr;
    for (std::string_view t : kZoneFields) known = known || e.extractField == t;
    if (!known) {
        err = oraError(907, e.offset);
        return false;
    }
    Value source;
    if (!expr(*e.args[0], c, source, err)) return false;
    if (source.type.isInterval()) return intervalExtract(e, source, out, err);
    // The zone fields of a value WITH TIME ZONE: its offset's hours and minutes (signed), its
    // region ('UNKNOWN' for an offset) and its abbreviation ('UNK').
    if (!field && source.type.isTimestampTz()) {
        const bool number = e.extractField == "TIMEZONE_HOUR" || e.extractField == "TIMEZONE_MINUTE";
        out.sql = "ora_tstz_field(" + source.sql + ", '" + std::string(e.extractField) + "')";
        if (number) out.sql = "ora_num(" + out.sql + ")";
        out.type = number ? SqlType::number() : SqlType::varchar2(64);
        return true;
    }
    // From a value WITH TIME ZONE the fields are those of UTC, as in Oracle; one WITH LOCAL TIME
    // ZONE is stored at UTC.
    if (source.type.isTimestampLtz()) {
        if (!field) {
            err = unimplementedFeature("EXTRACT of a time zone field from TIMESTAMP WITH LOCAL TIME ZONE",
                                       e.offset);
            return false;
        }
        // Only the type changes. The stored text is already in UTC and has its date and time at
        // the same positions as a TIMESTAMP's.
        source.type = SqlType::timestamp(source.type.scale);
    }
    if (source.type.isTimestampTz()) {
        // The offset 0 asks for the value at UTC; after that it is handled as a TIMESTAMP.
        source.sql = "ora_tstz_at(" + source.sql + ", 0)";
        source.type = SqlType::timestamp(source.type.scale);
    }
    // NULL fits each field of the table. A DATE fits YEAR, MONTH and DAY alone; a zone field
    // leaves `field` null and fails in the test that follows.
    const bool fits =
        source.type.isNull || source.type.isTimestamp() || (source.type.isDate() && field && !field->time);
    if (!field || !fits) {
        err = oraError(30076, "invalid extract field for extract source", e.offset);
        return false;
    }
    out.type = SqlType::number();
    // Encoded as every NUMBER is, so that it compares with numbers and their literals.
    // The seconds and their nine digits of fraction as 'SSFFFFFFFFFE-9': a text without a decimal
    // character reads the same whatever the session's NLS_NUMERIC_CHARACTERS.
    if (field->name == "SECOND") {
        // For a time ending in '30.250000000' the pieces are '30', '250000000' and 'E-9', joined
        // to '30250000000E-9', which is 30.25. The point at position 20 is skipped.
        out.sql = "ora_num(substr(" + source.sql + ", 18, 2) || substr(" + source.sql + ", 21, 9) || 'E-9')";
        return true;
    }
    // The cast to INTEGER turns '03' into 3 before ora_num() encodes it.
    out.sql = "ora_num(CAST(substr(" + source.sql + ", " + std::to_string(field->from) + ", " +
              std::to_string(field->length) + ") AS INTEGER))";
    return true;
}

// CAST converts as a column of the type takes a value (ora_assign); without a column to name,
// a text too long for the type is ORA-25137.
bool Translator::cast(const FunctionExpr& e, Context& c, Value& out, OraError& err) {
    Value source;
    if (!expr(*e.args[0], c, source, err)) return false;
    out.aggregate = source.aggregate;
    out.ungrouped = source.ungrouped;
    // Either side being an interval sends the whole cast elsewhere, so no interval reaches the
    // checks below.
    if (e.castType == kOraIntervalDs || e.castType == kOraIntervalYm || source.type.isInterval())
        return intervalCast(e, source, out, err);
    // For these two targets the value's own local time is kept. This has to come before the
    // general step for values WITH LOCAL TIME ZONE, and leaves that step nothing to do for them.
    if (e.castType == kOraDate || e.castType == kOraTimestamp) source = zoneDropped(source);
    if (e.castType == kOraTimestampLtz) {
        if (!source.type.isNull && !source.type.isDatetime() && !source.type.isCharacter()) {
            err =
                oraError(932,
                         std::string("inconsistent datatypes: expected TIMESTAMP WITH LOCAL TIME ZONE got ") +
                             (source.type.isNumber() ? "NUMBER" : "BINARY"),
                         e.offset);
            return false;
        }
        // The source becomes UTC text and is labelled as the target type with all nine digits, so
        // ora_assign() sees a value of the same type and has only the precision left to apply.
        // That is why out.type takes the cast's own scale.
        source.sql = ltzOperand(source);
        source.type = SqlType::timestampLtz(9);
        out.type = SqlType::timestampLtz(e.castScale);
    } else if (source.type.isTimestampLtz()) {
        source = zoneLocal(source);
    }
    switch (e.castType) {
        case kOraNumber:
            out.type = SqlType::number(e.castPrecision < 0 ? 0 : e.castPrecision,
                                       e.castScale == -1 ? -127 : e.castScale);
            break;
        case kOraDate:
            out.type = SqlType::date();
            break;
        case kOraTimestamp:
            out.type = SqlType::timestamp(e.castScale);
            break;
        case kOraTimestampLtz:
            break;
        case kOraChar:
            out.type = SqlType::character(static_cast<std::uint32_t>(e.castLength));
            break;
        case kOraBinaryFloat:
        case kOraBinaryDouble:
            out.type = SqlType::binary(e.castType);
            break;
        default:
            out.type = SqlType::varchar2(static_cast<std::uint32_t>(e.castLength));
    }
    const bool toDatetime =
        e.castType == kOraDate || e.castType == kOraTimestamp || e.castType == kOraTimestampLtz;
    // The switch above gives these targets the default VARCHAR2 type, which is replaced here. They
    // have their own rules for sources, so the refusals in the next branch do not apply to them.
    const bool lobRawOrNational = isLobRawOrNationalCast(e);
    if (lobRawOrNational) {
        if (!lobRawOrNationalCastType(e, source.type, out.type, err)) return false;
    } else if (source.type.isRaw() || source.type.isRowid() ||
               (source.type.isDatetime() && e.castType == kOraNumber) ||
               (source.type.isNumber() && toDatetime)) {
        err = oraError(932,
                       std::string("inconsistent datatypes: expected ") +
                           (e.castType == kOraNumber      ? "NUMBER"
                            : e.castType == kOraDate      ? "DATE"
                            : e.castType == kOraTimestamp ? "TIMESTAMP"
                                                          : "CHAR") +
                           " got " +
                           (source.type.isDatetime() ? datetimeName(source.type)
                            : source.type.isNumber() ? "NUMBER"
                                                     : "BINARY"),
                       e.offset);
        return false;
    }
    // A timestamp becomes text with FF to its own precision, which the assignment does not know.
    if ((source.type.isTimestamp() || source.type.isTimestampTz()) && !toDatetime) {
        // The formatted text replaces the source, and its type must change with it: ora_assign()
        // is told the source's type code and would otherwise treat the text as a stored timestamp.
        source.sql = timestampAsText(source);
        source.type = SqlType::varchar2(75);
    }
    // The type's sizes are no values to share the statement over: they stay in place.
    if (key_) {
        // Literals from the end of the operand to the end of the call belong to the type. In
        // CAST(5 AS VARCHAR2(10)) the 10 is recorded as in place, while the 5 lies before the
        // start of the range and can remain a parameter.
        const auto& offs = key_->literalOffsets;
        for (auto it = std::lower_bound(offs.begin(), offs.end(), e.args[0]->end);
             it != offs.end() && *it < e.end; ++it)
            inlined_.push_back(static_cast<int>(it - offs.begin()));
    }
    // The call carries the source's and the target's type codes with the length, precision and
    // scale, so that one SQLite function does all assignments. The NULL literal is given as type
    // 0.
    out.sql = "ora_assign(" + source.sql + ", " + std::to_string(source.type.isNull ? 0 : source.type.code) +
              ", " + std::to_string(e.castType) + ", " +
              std::to_string(lobRawOrNational ? lobRawOrNationalCastLength(e) : e.castLength) + ", " +
              std::to_string(e.castPrecision) + ", " + std::to_string(e.castScale) + ", '', '', '')";
    return true;
}

bool Translator::function(const FunctionExpr& e, Context& c, Value& out, OraError& err) {
    std::string_view name = e.name().value;
    // TO_NCHAR converts as TO_CHAR: the national and the database character sets both hold
    // every character.
    if (name == "TO_NCHAR" && e.count == 1 && !e.name().quoted) name = "TO_CHAR";
    // The order of these tests matters. OVER is taken first, so that SUM(x) OVER () never reaches
    // aggregate(), and a function that exists only with a window can be reported below as missing
    // one.
    if (e.over) return analytic(e, c, out, err);
    if ((e.ignoreNulls || e.respectNulls) && !(e.count == 1 && isAnalyticOnlyName(name))) {
        err = oraError(907, e.offset);
        return false;
    }
    if (e.withinGroup && !(e.count == 1 && !e.name().quoted && name == "LISTAGG")) {
        err = unimplementedFeature("WITHIN GROUP", e.offset);
        return false;
    }
    if (e.count == 1 && !e.name().quoted && isAnalyticOnlyName(name)) {
        err = oraError(30484, "missing window specification for this function", e.end);
        return false;
    }
    // Calls with a syntax of their own are recognised by what the parser recorded, and not by a
    // signature, so they must leave before the table of functions is searched.
    if (!e.extractField.empty()) return extract(e, c, out, err);
    if (e.castType) return cast(e, c, out, err);
    if (isLobFunction(e)) return lobFunction(e, c, out, err);
    if (isIntervalFunction(e)) return intervalFunction(e, c, out, err);
    if (isZoneFunction(e)) return zoneFunction(e, c, out, err);
    if (e.count == 1 && !e.name().quoted && isAggregateName(name)) return aggregate(e, c, out, err);
    if (e.count == 1 && !e.name().quoted && name == "NULLIF") return nullIf(e, c, out, err);
    if (e.count == 1 && !e.name().quoted &&
        (name == "GROUPING" || name == "GROUPING_ID" || name == "GROUP_ID"))
        return groupingFunction(e, c, out, err);
    if (e.count == 1 && !e.name().quoted && (name == "DUMP" || name == "VSIZE" || name == "LNNVL" || name == "STANDARD_HASH"))
        return typeFunction(e, c, out, err);
    if (e.count == 1 && !e.name().quoted && name == "SYS_CONNECT_BY_PATH")
        return connectByPath(e, c, out, err);
    if (e.count == 1 && !e.name().quoted && isClockName(name)) {
        // Only CURRENT_TIMESTAMP and LOCALTIMESTAMP take parentheses, with exactly one argument.
        // LOCALTIMESTAMP() has none and gives ORA-00936; LOCALTIMESTAMP(3, 4) has two and gives
        // ORA-00909.
        if (e.star || e.distinct || e.args.size() != 1 || name == "SYSTIMESTAMP" ||
            name == "SESSIONTIMEZONE" || name == "DBTIMEZONE") {
            err = oraError(e.args.size() > 1 ? 909 : 936, e.offset);
            return false;
        }
        return clock(name, e.args[0], out, err);
    }
    const FunctionSignature* sig = e.count == 1 ? findOracleFunction(name) : nullptr;
    // REGEXP_LIKE is a condition, never a value.
    if (sig && name == "REGEXP_LIKE" && !e.condition) sig = nullptr;
    // A function Oracle has but the engine lacks is reported as unimplemented; a name Oracle does
    // not know either gets the ORA-00904 that a server would give.
    if (!sig && e.count == 1 && !e.name().quoted && isUnimplementedFunction(name)) {
        err = unimplementedFeature(name, e.offset);
        return false;
    }
    if (!sig) {
        std::string_view parts[3];
        for (int i = 0; i < e.count; ++i) parts[i] = e.parts[i].value;
        err = oraError(904, referenceText(parts, e.count) + ": invalid identifier", e.offset);
        return false;
    }
    int n = static_cast<int>(e.args.size());
    if (e.star || e.distinct || n < sig->minArgs || n > sig->maxArgs) {
        err = oraError(909, e.offset);
        return false;
    }
    std::vector<Value> args(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Runs when `i` is 2, so args[0] is translated and its type can decide. The parameter is
        // checked and then dropped: the call goes on with two arguments, and `n` and `args` must
        // shrink together, since both are used below.
        if (i == 2 && (name == "TO_TIMESTAMP" || (name == "TO_CHAR" && (args[0].type.isTimestamp() ||
                                                                        args[0].type.isTimestampTz())))) {
            if (!literalDateNlsParams(name, *e.args[2], err)) return false;
            // The checked value shapes the translation: only texts with the same one share it.
            const int index = literalIndex(e.args[2]->offset);
            if (index >= 0) inlined_.push_back(index);
            args.resize(2);
            n = 2;
            break;
        }
        if (!expr(*e.args[static_cast<std::size_t>(i)], c, args[static_cast<std::size_t>(i)], err))
            return false;
        out.aggregate = out.aggregate || args[static_cast<std::size_t>(i)].aggregate;
        out.ungrouped = out.ungrouped || args[static_cast<std::size_t>(i)].ungrouped;
    }
    bool binaryHandled = false;
    // Two answers come back: false is an error, and `binaryHandled` tells whether the call is
    // finished. If neither, the arguments need no floating-point form and the ordinary path
    // continues.
    if (!binaryCall(name, args, e.offset, out, err, binaryHandled)) return false;
    if (binaryHandled) return true;
    std::string fn = sig->sqliteName;
    // Points into `args`, so it follows changes made to args[0] in place, such as a value WITH
    // LOCAL TIME ZONE becoming a TIMESTAMP. The vector must not be resized after this.
    const SqlType* first = n ? &args[0].type : nullptr;
    // Handled before the values are turned into local TIMESTAMPs, because a format may ask for the
    // zone, which is lost after that step.
    if (name == "TO_CHAR" && first && first->isTimestampLtz()) {
        if (n == 3) {
            err = unimplementedFeature("TO_CHAR of a TIMESTAMP WITH LOCAL TIME ZONE with NLS parameters",
                                       e.offset);
            return false;
        }
        out.sql = "ora_to_char_ltz(" + args[0].sql + ", " + std::to_string(first->scale) +
                  (n == 2 ? ", " + args[1].sql : std::string()) + ")";
        out.type = SqlType::varchar2(75);
        return true;
    }
    // Functions other than those choosing among their arguments take a value WITH LOCAL TIME
    // ZONE as the session's local time.
    if (name != "NVL" && name != "NVL2" && name != "DECODE" && name != "COALESCE" && name != "GREATEST" &&
        name != "LEAST")
        for (Value& v : args)
            if (v.type.isTimestampLtz()) v = zoneLocal(v);
    if (name == "TO_CHAR" && first && (first->isTimestamp() || first->isTimestampTz())) {
        out.sql = "ora_to_char_ts(" + args[0].sql + ", " + std::to_string(first->scale) +
                  (n == 2 ? ", " + args[1].sql : std::string()) + ")";
        out.type = SqlType::varchar2(75);
        return true;
    }
    if (name == "TO_CHAR" && first && first->isInterval()) {
        if (n >= 2) {
            err = unimplementedFeature("TO_CHAR of an INTERVAL with a format", e.offset);
            return false;
        }
        out.sql = intervalAsText(args[0]);
        out.type = SqlType::varchar2(29);
        return true;
    }
    // The type-specific forms, where the first argument's type decides.
    if (name == "TO_CHAR" && first) {
        if (first->isDate()) fn = "ora_to_char_date";
        if (first->isNumber()) fn = "ora_to_char_number";
    }
    if ((name == "ROUND" || name == "TRUNC") && first && first->isDatetime())
        fn = name == "ROUND" ? "ora_round_date" : "ora_trunc_date";
    // A timestamp reaches the date functions (ROUND and TRUNC too) as its DATE, as Oracle converts
    // it, and the others as its text.
    const bool takesDates = fn == "ora_round_date" || fn == "ora_trunc_date" || name == "ADD_MONTHS" ||
                            name == "LAST_DAY" || name == "MONTHS_BETWEEN";
    // A RAW reaches the functions as its hexadecimal text, as Oracle converts it, so that a BLOB
    // argument is always a NUMBER; the NULL-handling functions pass values through as they are,
    // and LENGTHB counts a RAW's bytes.
    const bool passesValues = name == "NVL" || name == "NVL2" || name == "DECODE" || name == "COALESCE" ||
                              name == "GREATEST" || name == "LEAST";
    // These compare their arguments as stored, which values WITH TIME ZONE are not.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // DECODE's arguments are the value, then pairs of search and result, then perhaps a
        // default. With six, 1 and 3 are searches, 2 and 4 results, and 5 the default: it is odd,
        // but 5 + 1 < 6 is false, so it is not compared.
        const bool compared = name == "GREATEST" || name == "LEAST" ||
                              (name == "DECODE" && (i == 0 || (i % 2 == 1 && i + 1 < args.size())));
        if (compared && zonedRefused(args[i].type, std::string(name), e.offset, err)) return false;
    }
    // Intervals are stored in a form that the general functions do not order, so one interval
    // anywhere among the arguments sends the call to its own translation.
    if ((name == "GREATEST" || name == "LEAST") && first &&
        std::any_of(args.begin(), args.end(), [](const Value& v) { return v.type.isInterval(); }))
        return intervalExtremum(e, fn, args, out, err);
    if (name == "LENGTH" && first && first->isLob()) {
        // An empty LOB has length 0, where an empty text is NULL.
        out.sql = "ora_lob_length(" + args[0].sql + ", " + (first->isBlob() ? "1" : "0") + ")";
        out.type = SqlType::number();
        return true;
    }
    if (name == "LENGTHB" && first && first->national && !first->isLob()) {
        out.sql = "ora_lengthb_national(" + args[0].sql + ")";
        out.type = SqlType::number();
        return true;
    }
    if (name == "LENGTHB" && first && first->isRaw()) {
        // SQLite's length() of a blob counts bytes. nullif() turns 0 into NULL, because an empty
        // RAW is NULL in Oracle.
        out.sql = "ora_num(nullif(length(" + args[0].sql + "), 0))";
        out.type = SqlType::number();
        return true;
    }
    // Runs parallel to `args`: the type stays there while the SQL is adapted here. The steps below
    // replace single entries by index, so the order must be kept.
    std::vector<std::string> sqlArgs;
    for (const Value& v : args) {
        if ((v.type.isTimestamp() || v.type.isTimestampTz()) && !passesValues)
            sqlArgs.push_back(takesDates ? timestampAsDate(v.sql) : timestampAsText(v));
        else if (v.type.isInterval() && !passesValues)
            sqlArgs.push_back(intervalAsText(v));
        else
            sqlArgs.push_back(v.type.isRaw() && !passesValues ? "hex(" + v.sql + ")" : v.sql);
    }
    // The regular expression functions read a date as its text in NLS_DATE_FORMAT.
    if (name.starts_with("REGEXP_"))
        for (std::size_t i = 0; i < args.size(); ++i)
            if (args[i].type.isDate()) sqlArgs[i] = "ora_to_char_date(" + args[i].sql + ")";
    if (name == "TRIM") {
        // TRIM([side] [set] FROM source) is ora_trim(source, set, side).
        sqlArgs.clear();
        if (e.trimFrom && n == 2) {
            // Written as TRIM(set FROM source), the set comes first, so the two are swapped for
            // ora_trim(). TRIM(LEADING '0' FROM x) becomes ora_trim(x, '0', 'LEADING').
            sqlArgs = {args[1].sql, args[0].sql};
        } else if (e.trimFrom && n == 1) {
            sqlArgs = {args[0].sql, "' '"};
        } else {
            sqlArgs = {args[0].sql};
        }
        if (e.trimSide != TrimSide::None) {
            // The side is the third argument, so without a set the blank, which is TRIM's default,
            // has to fill the second place.
            if (sqlArgs.size() == 1) sqlArgs.push_back("' '");
            sqlArgs.push_back(e.trimSide == TrimSide::Leading    ? "'LEADING'"
                              : e.trimSide == TrimSide::Trailing ? "'TRAILING'"
                                                                 : "'BOTH'");
        }
    }
    // DECODE's search values and GREATEST's and LEAST's arguments meet a first argument WITH LOCAL
    // TIME ZONE as its UTC text; met by another first argument, it is refused by name.
    if (name == "DECODE" || name == "GREATEST" || name == "LEAST")
        for (std::size_t i = 1; i < args.size(); ++i) {
            const bool compared = name != "DECODE" || (i % 2 == 1 && i + 1 < args.size());
            if (!compared) continue;
            if (first->isTimestampLtz()) {
                sqlArgs[i] = ltzOperand(args[i]);
            } else if (args[i].type.isTimestampLtz() && !first->isNull) {
                err = unimplementedFeature(std::string(name) +
                                               " of a TIMESTAMP WITH LOCAL TIME ZONE value after "
                                               "another type",
                                           e.args[i]->offset);
                return false;
            }
        }
    // The alternatives a NULL-handling function chooses from: NVL and NVL2 convert them to the
    // type of the first, DECODE to that of its first result, COALESCE wants one type group.
    std::vector<int> alternatives;
    SqlType resultType = SqlType::null();
    if (sig->rule == ResultRule::SameAsArg) {
        if (name == "DECODE") {
            // Collects the positions of the possible results. With six arguments these are 2 and
            // 4, then 5 as the default; with five they are 2 and 4, and no default exists. An even
            // count is what shows that there is one.
            for (int i = 2; i < n; i += 2) alternatives.push_back(i);
            if (n % 2 == 0) alternatives.push_back(n - 1);
        } else {
            // NVL2 only tests its first argument, so its results start at 1; for NVL and COALESCE
            // the first argument is itself a candidate.
            for (int i = name == "NVL2" ? 1 : 0; i < n; ++i) alternatives.push_back(i);
        }
        if (name == "NVL" || name == "NVL2" || name == "DECODE")
            resultType = args[static_cast<std::size_t>(alternatives.front())].type;
        if (name == "COALESCE") {
            std::vector<SqlType> types;
            std::vector<int> offsets;
            for (int i : alternatives) {
                types.push_back(args[static_cast<std::size_t>(i)].type);
                offsets.push_back(e.args[static_cast<std::size_t>(i)]->offset);
            }
            if (!sameTypeGroup(types, offsets, err)) return false;
        }
        // convertedTo() overwrites the entries of sqlArgs in place, starting again from the
        // value's own SQL. If the first alternative is the literal NULL there is no type to
        // convert to, and the alternatives stay as they are.
        if (!resultType.isNull)
            for (int i : alternatives)
                if (!convertedTo(args[static_cast<std::size_t>(i)], resultType,
                                 e.args[static_cast<std::size_t>(i)]->offset,
                                 sqlArgs[static_cast<std::size_t>(i)], err))
                    return false;
    }
    // An empty LOB is a value, where the NULL-handling functions take an empty text for NULL:
    // the first argument's nullness is SQLite's own.
    if (name == "NVL" && first && first->isLob()) {
        out.sql =
            "(CASE WHEN " + sqlArgs[0] + " IS NULL THEN " + sqlArgs[1] + " ELSE " + sqlArgs[0] + " END)";
        out.type = *first;
        return true;
    }
    // NVL2 never returns its first argument, so the LOB can be replaced by a flag: NULL or 1. An
    // empty LOB gives 1, and the function then picks the second argument.
    if (name == "NVL2" && first && first->isLob())
        sqlArgs[0] = "(CASE WHEN " + sqlArgs[0] + " IS NULL THEN NULL ELSE 1 END)";
    out.sql = fn + "(";
    for (std::size_t i = 0; i < sqlArgs.size(); ++i) {
        if (i) out.sql += ", ";
        out.sql += sqlArgs[i];
    }
    out.sql += ")";
    // The result type.
    std::uint32_t widest = 0;
    for (const Value& v : args)
        if (v.type.isCharacter()) widest = std::max(widest, v.type.size);
    switch (sig->rule) {
        case ResultRule::Fixed:
            if (sig->type == kOraNumber)
                out.type = SqlType::number();
            else if (sig->type == kOraDate)
                out.type = SqlType::date();
            else if (sig->type == kOraTimestamp)
                out.type = SqlType::timestamp(9);
            else if (sig->type == kOraTimestampTz)
                out.type = SqlType::timestampTz(6);
            else
                out.type = SqlType::varchar2(fn.rfind("ora_to_char", 0) == 0 ? 75 : widest ? widest : 4000);
            if (fn == "ora_round_date" || fn == "ora_trunc_date") out.type = SqlType::date();
            break;
        case ResultRule::SameAsArg: {
            SqlType t = SqlType::null();
            for (int i : alternatives) t = unionType(t, args[static_cast<std::size_t>(i)].type);
            // The first alternative leads; a character result widens to hold the numbers and
            // dates converted to it.
            if (resultType.isCharacter())
                for (int i : alternatives) {
                    const SqlType& a = args[static_cast<std::size_t>(i)].type;
                    // Numbers and dates turned into text need room in the declared type. NVL(code,
                    // hiredate) with `code` as VARCHAR2(10) becomes VARCHAR2(75). A CHAR that
                    // widens turns into VARCHAR2, since the converted texts vary in length.
                    std::uint32_t need = a.isNumber() ? 40 : a.isDate() ? 75 : 0;
                    if (need > t.size) {
                        t.size = need;
                        t.code = kOraVarchar2;
                    }
                }
            t.isLiteral = false;
            // When all alternatives are NULL there is no type to take, and the result is declared
            // as an empty VARCHAR2.
            if (t.isNull) t = SqlType::varchar2(0);
            out.type = t;
            break;
        }
        case ResultRule::TextOfArg: {
            const SqlType& a = args[static_cast<std::size_t>(sig->arg)].type;
            // CHAR stays CHAR with its size, so that later comparisons still pad with blanks. An
            // argument that is no text is given 40 characters, the room a number is given above as
            // well.
            out.type =
                a.isChar() ? SqlType::character(a.size) : SqlType::varchar2(a.isCharacter() ? a.size : 40);
            break;
        }
        case ResultRule::NumberOrDate:
            out.type = first && first->isDatetime() ? SqlType::date() : SqlType::number();
            break;
    }
    // Has the last word on the size, and gets the type as set by the rule above together with the
    // widest text among the arguments.
    resultSize(name, static_cast<std::size_t>(n), first, widest, out.type);
    // Text made from a CLOB is a CLOB (SUBSTR, UPPER, REPLACE, ...), of any length.
    if (out.type.code == kOraVarchar2 && fn.rfind("ora_to_char", 0) != 0)
        for (const Value& v : args)
            if (v.type.isClob()) out.type = SqlType::lob(kOraClob);
    return true;
}

// The clock, once per statement: SYSTIMESTAMP (TIMESTAMP(6) WITH TIME ZONE at the system's
// offset), CURRENT_TIMESTAMP[(p)] and LOCALTIMESTAMP[(p)] (WITH TIME ZONE and without, in the
// session's time zone; p 0..9, default 6), SESSIONTIMEZONE and DBTIMEZONE.
bool Translator::clock(std::string_view name, const Expr* precision, Value& out, OraError& err) {
    if (name == "SYSTIMESTAMP" || name == "SESSIONTIMEZONE" || name == "DBTIMEZONE") {
        out.sql = "ora_" + ruko::asciiLowerText(name) + "()";
        out.type = name == "SYSTIMESTAMP" ? SqlType::timestampTz(6) : SqlType::varchar2(6);
        return true;
    }
    int digits = 6;
    if (precision) {
        const bool integer = precision->kind == ExprKind::Literal &&
                             precision->as<LiteralExpr>().literal == LiteralKind::Integer;
        const std::string_view text = integer ? precision->as<LiteralExpr>().value : std::string_view();
        // Exactly one character is accepted, so 10 and also 03 are out of range. For an argument
        // that is no integer literal the text is left empty, and the error is raised without
        // reading it.
        if (!integer || text.size() != 1 || text[0] > '9') {
            err = oraError(30088, "datetime/interval precision is out of range", precision->offset);
            return false;
        }
        digits = text[0] - '0';
        // The precision is part of the type: it stays in the statement's text.
        if (key_) {
            const int index = literalIndex(precision->offset);
            if (index >= 0) inlined_.push_back(index);
        }
    }
    const bool local = name == "LOCALTIMESTAMP";
    out.sql = (local ? "ora_localtimestamp(" : "ora_current_timestamp(") + std::to_string(digits) + ")";
    out.type = local ? SqlType::timestamp(digits) : SqlType::timestampTz(digits);
    return true;
}

bool Translator::nullIf(const FunctionExpr& e, Context& c, Value& out, OraError& err) {
    if (e.star || e.distinct || e.args.size() != 2) {
        err = oraError(909, e.offset);
        return false;
    }
    Value a, b;
    if (!expr(*e.args[0], c, a, err) || !expr(*e.args[1], c, b, err)) return false;
    // Oracle refuses the literal NULL as the value returned, and arguments of two type groups.
    if (a.type.isNull) {
        // The literal '' ends here as well, since it is NULL by now. A column or bind that turns
        // out to be NULL at run time is not affected.
        err = oraError(932, "inconsistent datatypes: expected - got CHAR", e.args[0]->offset);
        return false;
    }
    if (!sameTypeGroup({a.type, b.type}, {e.args[0]->offset, e.args[1]->offset}, err)) return false;
    Value equal;
    compare(BinaryOp::Equal, a, b, equal);
    // The comparison has its own conversions, but the value returned is the first argument as it
    // was. If either side is NULL the comparison is NULL, so ELSE returns the first.
    out.sql = "(CASE WHEN " + equal.sql + " THEN NULL ELSE " + a.sql + " END)";
    out.type = a.type;
    out.type.isLiteral = false;
    out.aggregate = a.aggregate || b.aggregate;
    out.ungrouped = a.ungrouped || b.ungrouped;
    return true;
}

bool Translator::caseExpr(const CaseExpr& e, Context& c, Value& out, OraError& err) {
    Value operand;
    if (e.operand && !expr(*e.operand, c, operand, err)) return false;
    // The operand's flags are the starting point and each branch adds to them, so an aggregate in
    // any part marks the whole CASE.
    out.aggregate = operand.aggregate;
    out.ungrouped = operand.ungrouped;
    out.sql = "(CASE";
    SqlType t = SqlType::null();
    // Every result must be of one type group (ORA-00932 otherwise).
    std::vector<SqlType> results;
    std::vector<int> offsets;
    for (WhenClause* w : e.whens) {
        Value when, then;
        if (!expr(*w->when, c, when, err) || !expr(*w->then, c, then, err)) return false;
        out.aggregate = out.aggregate || when.aggregate || then.aggregate;
        out.ungrouped = out.ungrouped || when.ungrouped || then.ungrouped;
        if (e.operand) {
            Value cmp;
            // A simple CASE is rewritten as a searched one, with the operand's SQL repeated in
            // each WHEN, because each search value may need another conversion. A NULL operand
            // matches no branch, not even WHEN NULL, since the comparison gives NULL.
            compare(BinaryOp::Equal, operand, when, cmp);
            out.sql += " WHEN " + cmp.sql;
        } else {
            out.sql += " WHEN " + when.sql;
        }
        out.sql += " THEN " + then.sql;
        t = unionType(t, then.type);
        results.push_back(then.type);
        offsets.push_back(w->then->offset);
    }
    if (e.elseExpr) {
        Value v;
        if (!expr(*e.elseExpr, c, v, err)) return false;
        out.aggregate = out.aggregate || v.aggregate;
        out.ungrouped = out.ungrouped || v.ungrouped;
        out.sql += " ELSE " + v.sql;
        t = unionType(t, v.type);
        results.push_back(v.type);
        offsets.push_back(e.elseExpr->offset);
    }
    // The check comes after all the branches, because a leading NULL sets no group and the first
    // real type may come later. A missing ELSE adds nothing: the NULL it yields fits each group.
    if (!sameTypeGroup(results, offsets, err) || !binaryAlternatives(results, offsets, "CASE", err))
        return false;
    out.sql += " END)";
    // A column built from the CASE must not pass for a literal, although all its results may be
    // literals.
    t.isLiteral = false;
    out.type = t;
    return true;
}

bool Translator::inList(const InListExpr& e, Context& outer, Value& out, OraError& err) {
    // A copy, as in binary(): IN counts as an OR for the outer join mark, and the flag must not
    // leak to the rest of the condition.
    Context c = outer;
    if (c.outerJoinAllowed) c.inOrIn = true;
    Value left;
    if (!expr(*e.left, c, left, err)) return false;
    if (lobRefused(left.type, e.left->offset, err)) return false;
    out.aggregate = left.aggregate;
    out.ungrouped = left.ungrouped;
    out.type = SqlType::number();
    std::vector<Value> items(e.items.size());
    for (std::size_t i = 0; i < e.items.size(); ++i) {
        if (!expr(*e.items[i], c, items[i], err)) return false;
        out.aggregate = out.aggregate || items[i].aggregate;
        out.ungrouped = out.ungrouped || items[i].ungrouped;
    }
    // Three forms follow, the fastest first: a lookup by row key, SQLite's own IN, and a chain of
    // comparisons. The second is used only if the left side against each single item needs no
    // conversion; one exception sends the whole list to the third.
    bool plain = e.left->kind != ExprKind::Row;
    bool byKey = plain && left.rowidOf;
    // An item that is itself a table's ROWID rules this form out; compare() then decides pair by
    // pair whether keys can be used.
    for (const Value& v : items) byKey = byKey && !v.rowidOf;
    if (byKey) {
        // A table's ROWID against values: the row's key against the keys they name, as the
        // equality does it, so that SQLite looks the rows up instead of scanning.
        const std::string object = std::to_string(left.rowidOf->objectId);
        out.sql = "(" + left.rowidOf->ridSql + (e.negated ? " NOT IN (" : " IN (");
        for (std::size_t i = 0; i < items.size(); ++i)
            out.sql += (i ? ", " : "") + std::string("ora_rowid_rid(") + items[i].sql + ", " + object + ")";
        out.sql += "))";
        return true;
    }
    for (const Value& v : items)
        if (compareRule(left.type, v.type) != CompareRule::Plain || left.rowidOf ||
            left.type.isTimestampTz() || v.type.isTimestampTz() || left.type.isTimestampLtz() ||
            v.type.isTimestampLtz())
            plain = false;
    if (plain) {
        out.sql = "(" + left.sql + (e.negated ? " NOT IN (" : " IN (");
        for (std::size_t i = 0; i < items.size(); ++i) out.sql += (i ? ", " : "") + items[i].sql;
        out.sql += "))";
        return true;
    }
    // Expanded into comparisons so that each item follows the comparison rules.
    out.sql = e.negated ? "(NOT (" : "((";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out.sql += " OR ";
        Value cmp;
        if (e.left->kind == ExprKind::Row) {
            const auto& lr = e.left->as<RowExpr>();
            // The rows must have equal lengths, which is checked here so that the error is
            // Oracle's and carries the item's offset.
            if (e.items[i]->kind != ExprKind::Row ||
                e.items[i]->as<RowExpr>().items.size() != lr.items.size()) {
                err = oraError(920, e.items[i]->offset);
                return false;
            }
            cmp.sql = "(" + left.sql + " = " + items[i].sql + ")";
        } else {
            compare(BinaryOp::Equal, left, items[i], cmp);
        }
        out.sql += cmp.sql;
    }
    out.sql += "))";
    return true;
}

bool Translator::inSubquery(const InSubqueryExpr& e, Context& c, Value& out, OraError& err) {
    Value left;
    if (!expr(*e.left, c, left, err)) return false;
    QueryResult r;
    if (!subquery(*e.query, c, r, err)) return false;
    std::size_t want = e.left->kind == ExprKind::Row ? e.left->as<RowExpr>().items.size() : 1;
    if (r.columns.size() != want) {
        // Too many columns is ORA-00913 and too few ORA-00947, judged against the length of the
        // left row, or 1 for a single value.
        err = oraError(r.columns.size() > want ? 913 : 947, e.offset);
        return false;
    }
    out.aggregate = left.aggregate;
    out.ungrouped = left.ungrouped;
    out.type = SqlType::number();
    std::string l = left.sql;
    if (want > 1)
        for (const auto& col : r.columns)
            if (zonedRefused(col.type, "a row IN a subquery", e.offset, err)) return false;
    if (want == 1 && (left.type.isTimestampTz() || r.columns[0].type.isTimestampTz())) {
        // Compared by the instant: each side as UTC text.
        const auto utc = [](const std::string& sql, const SqlType& t) {
            // Text, DATE and TIMESTAMP sides are first read as zoned values, with the type code
            // telling how, and then turned into the key. Both sides go through the same steps, so
            // equal instants give equal texts.
            return instantKey("ora_tstz_of(" + sql + ", " + std::to_string(t.code) + ")");
        };
        out.sql = "(" + utc(l, left.type) + (e.negated ? " NOT IN (" : " IN (") + "SELECT " +
                  utc("\"c1\"", r.columns[0].type) + " FROM (" + r.sql + ")))";
        return true;
    }
    if (want == 1 && (left.type.isTimestampLtz() || r.columns[0].type.isTimestampLtz())) {
        // Compared by the instant: each side as the UTC text a value WITH LOCAL TIME ZONE is.
        Value column;
        // A stand-alone Value for the subquery's column lets the helpers written for expressions
        // build its conversion too. The subquery is wrapped in another SELECT, where "c1" is its
        // single column.
        column.sql = "\"c1\"";
        column.type = r.columns[0].type;
        out.sql = "(" + ltzOperand(left) + (e.negated ? " NOT IN (" : " IN (") + "SELECT " +
                  ltzOperand(column) + " FROM (" + r.sql + ")))";
        return true;
    }
    if (want == 1 && left.rowidOf &&
        (r.columns[0].type.isRowid() || r.columns[0].type.isCharacter() || r.columns[0].type.isNull)) {
        // The row's key against the keys the subquery's ROWIDs name: a lookup per key.
        out.sql = "(" + left.rowidOf->ridSql + (e.negated ? " NOT IN (" : " IN (") + "SELECT ora_rowid_rid(\"c1\", " +
                  std::to_string(left.rowidOf->objectId) + ") FROM (" + r.sql + ")))";
        return true;
    }
    if (want == 1 && compareRule(left.type, r.columns[0].type) == CompareRule::AsTimestamp) {
        Value inner;
        inner.sql = "\"c1\"";
        inner.type = r.columns[0].type;
        out.sql = "(" + asTimestamp(left) + (e.negated ? " NOT IN (" : " IN (") + "SELECT " +
                  asTimestamp(inner) + " FROM (" + r.sql + ")))";
        return true;
    }
    if (want == 1 && compareRule(left.type, r.columns[0].type) == CompareRule::AsBinary) {
        Value inner;
        inner.sql = "\"c1\"";
        inner.type = r.columns[0].type;
        // The type must be common to both sides before either is converted: SQLite's IN compares
        // the values as they are.
        const SqlType t = binaryCommonType(left.type, inner.type);
        out.sql = "(" + binaryOf(left, t) + (e.negated ? " NOT IN (" : " IN (") + "SELECT " +
                  binaryOf(inner, t) + " FROM (" + r.sql + ")))";
        return true;
    }
    if (want == 1) {
        // The left side is converted here, the column in the wrapped SELECT below. With a text on
        // the left and numbers in the subquery only `l` changes; with a number on the left and
        // text in the subquery only the column does.
        CompareRule rule = compareRule(left.type, r.columns[0].type);
        if (rule == CompareRule::AsNumber && left.type.isCharacter()) l = "ora_num(" + l + ")";
        if (rule == CompareRule::AsDate && left.type.isCharacter()) l = "ora_text_to_date(" + l + ")";
        if (rule != CompareRule::Plain && rule != CompareRule::BlankPadded &&
            r.columns[0].type.isCharacter()) {
            std::string conv = rule == CompareRule::AsNumber ? "ora_num" : "ora_text_to_date";
            out.sql = "(" + l + (e.negated ? " NOT IN (" : " IN (") + "SELECT " + conv + "(\"c1\") FROM (" +
                      r.sql + ")))";
            return true;
        }
    }
    out.sql = "(" + l + (e.negated ? " NOT IN (" : " IN (") + r.sql + "))";
    return true;
}

bool Translator::quantified(const QuantifiedExpr& e, Context& c, Value& out, OraError& err) {
    Value left;
    if (!expr(*e.left, c, left, err)) return false;
    out.aggregate = left.aggregate;
    out.ungrouped = left.ungrouped;
    out.type = SqlType::number();
    bool any = e.quantifier == Quantifier::Any;
    if (!e.query) {
        // ANY joins the comparisons with OR and ALL with AND. x > ANY (1, 5) becomes ((x > 1) OR
        // (x > 5)), each following the rule for its own item.
        out.sql = "(";
        for (std::size_t i = 0; i < e.items.size(); ++i) {
            Value v, cmp;
            if (!expr(*e.items[i], c, v, err)) return false;
            compare(e.op, left, v, cmp);
            if (i) out.sql += any ? " OR " : " AND ";
            out.sql += cmp.sql;
        }
        out.sql += ")";
        return true;
    }
    QueryResult r;
    if (!subquery(*e.query, c, r, err)) return false;
    if (r.columns.size() != 1) {
        err = oraError(913, e.offset);
        return false;
    }
    Value col, cmp;
    // The alias keeps the column apart from a "c1" that the left operand may contain when it comes
    // from an enclosing query.
    col.sql = "\"q\".\"c1\"";
    col.type = r.columns[0].type;
    compare(e.op, left, col, cmp);
    // ANY looks for a row that satisfies the comparison, ALL for one that does not. coalesce()
    // makes an unknown comparison count as failed: for 5 > ALL over 1 and NULL, the NULL row gives
    // NOT 0, so it is found and the result is false; a bare NOT NULL would skip it. Over no rows
    // ANY is false and ALL is true.
    if (any)
        out.sql = "(EXISTS (SELECT 1 FROM (" + r.sql + ") AS \"q\" WHERE " + cmp.sql + "))";
    else
        out.sql =
            "(NOT EXISTS (SELECT 1 FROM (" + r.sql + ") AS \"q\" WHERE NOT coalesce(" + cmp.sql + ", 0)))";
    return true;
}

bool Translator::subquery(const Query& q, Context& c, QueryResult& out, OraError& err) {
    // Only the scope is handed on, as the parent in which correlated columns are looked up. The
    // outer block's flags, such as being inside an aggregate, do not apply to the inner query.
    return query(q, c.scope, out, err);
}

}  // namespace localdb
