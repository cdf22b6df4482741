// INTERVAL DAY TO SECOND and INTERVAL YEAR TO MONTH in expressions: literals, the differences of
// timestamps, datetime and interval arithmetic, comparisons, CAST, NUMTODSINTERVAL,
// NUMTOYMINTERVAL, TO_DSINTERVAL, TO_YMINTERVAL and EXTRACT of an interval's fields.
//
// Values are storage texts (ora_interval.h) that compare as the intervals do within one kind;
// a text meets an interval converted to the interval's kind, any other type is ORA-00932, and
// an operation Oracle has no rule for is ORA-30081.
#include <algorithm>
#include <string>

#include "base/sql_text.h"
#include "localdb/parser/unimplemented.h"
#include "localdb/translate/statement_cache.h"
#include "localdb/translate/translator_internal.h"
#include "localdb/types/interval_assign.h"
#include "localdb/types/ora_interval.h"

namespace localdb {

namespace {

const char* kindName(const SqlType& t) { return intervalKindName(t.code); }

// The message names for types that have no interval kind. The final CHAR catches whatever the
// tests above let through, so a type that needs its own name must be tested before it.
const char* otherName(const SqlType& t) {
    if (t.isInterval()) return kindName(t);
    if (t.isNumber()) return "NUMBER";
    if (t.isDate()) return "DATE";
    if (t.isTimestamp()) return "TIMESTAMP";
    if (t.isTimestampTz()) return "TIMESTAMP WITH TIME ZONE";
    if (t.isTimestampLtz()) return "TIMESTAMP WITH LOCAL TIME ZONE";
    if (t.isLob()) return t.isBlob() ? "BLOB" : "CLOB";
    if (t.isRaw()) return "BINARY";
    return "CHAR";
}

// Only builds the error. Each caller stores it in `err` and returns false itself. The first
// argument is the type the construct wanted: a number function given a DATE reads "expected NUMBER
// got DATE".
OraError inconsistent(const SqlType& expected, const SqlType& got, int offset) {
    return oraError(
        932,
        std::string("inconsistent datatypes: expected ") + otherName(expected) + " got " + otherName(got),
        offset);
}

OraError invalidArithmetic(int offset) {
    return oraError(30081, "invalid data type for datetime/interval arithmetic", offset);
}

// A DATE or TIMESTAMP where ora_ts_minus and ora_dt_add_* read one: both storage texts do.
bool isPlainDatetime(const SqlType& t) { return t.isDate() || t.isTimestamp(); }

// Appends to `inlined` the indexes, not the offsets, of the statement's literals that start in
// [from, to). The offsets must be ascending for the binary search. With offsets 7, 20, 33 and the
// range 20 to 33, only index 1 is added. Without a key nothing is recorded.
void markLiterals(const SharingKey* key, int from, int to, std::vector<int>& inlined) {
    if (!key) return;
    const auto& offs = key->literalOffsets;
    for (auto it = std::lower_bound(offs.begin(), offs.end(), from); it != offs.end() && *it < to; ++it)
        inlined.push_back(static_cast<int>(it - offs.begin()));
}

}  // namespace

// A text (or NULL) read as an interval of `kind`'s kind at the widest precisions.
std::string intervalOperand(const Value& v, const SqlType& kind) {
    // The source code 0 stands for an untyped NULL. The conversion is a call in the generated SQL,
    // so a text that does not read as an interval fails when the statement runs, not during
    // translation.
    return "ora_assign(" + v.sql + ", " + std::to_string(v.type.isNull ? 0 : v.type.code) + ", " +
           std::to_string(kind.code) + ", 0, 9, 9, '', '', '')";
}

std::string intervalAsText(const Value& v) {
    return "ora_interval_text(" + v.sql + ", " + std::to_string(v.type.precision) + ", " +
           std::to_string(v.type.scale) + ")";
}

// DATE minus DATE is left out because Oracle gives a number of days for it, not an interval.
// TIMESTAMP minus DATE is true, and so is DATE minus TIMESTAMP; adding two datetimes is false.
bool involvesInterval(BinaryOp op, const SqlType& a, const SqlType& b) {
    if (a.isInterval() || b.isInterval()) return true;
    return op == BinaryOp::Subtract && a.isDatetime() && b.isDatetime() && !(a.isDate() && b.isDate());
}

SqlType intervalAggregateType(const SqlType& t) {
    return t.isIntervalDs() ? SqlType::intervalDs(9, 9) : SqlType::intervalYm(9);
}

bool isIntervalFunction(const FunctionExpr& e) {
    // A qualified or quoted name is never taken for the built-in function. The comparison is with
    // upper case names, so an unquoted name has to arrive already folded.
    if (e.count != 1 || e.name().quoted) return false;
    const std::string_view n = e.name().value;
    return n == "NUMTODSINTERVAL" || n == "NUMTOYMINTERVAL" || n == "TO_DSINTERVAL" || n == "TO_YMINTERVAL";
}

// The literal is evaluated here, during translation, and its storage text goes into the SQL as a
// constant. No conversion is left for run time, and a malformed literal is refused before the
// statement runs.
bool Translator::intervalLiteral(const LiteralExpr& e, Value& out, OraError& err) {
    const IntervalQualifier& q = e.interval;
    // A negative precision means the qualifier gave none, so the default applies. An explicit 0 is
    // kept as written.
    const int leading = q.leading < 0 ? kDefaultIntervalLeading : q.leading;
    // The value and its precisions end up fixed in the SQL text and the result type, so the
    // literals they came from are recorded as written in place.
    markLiterals(key_, e.offset, e.end, inlined_);
    if (isYearMonthField(q.from)) {
        std::int64_t months;
        if (!parseYmLiteral(e.value, q, months, err)) {
            // The parsing helper is not told where the literal stands, so the position is filled
            // in here.
            err.offset = e.offset;
            return false;
        }
        out.type = SqlType::intervalYm(leading);
        out.sql = ruko::sqlLiteral(ymStorage(months));
        return true;
    }
    const int fraction = q.fraction < 0 ? kDefaultIntervalFraction : q.fraction;
    IntervalNanos nanos, fitted;
    // `fitDs` runs only after a successful parse. Its result, not the raw `nanos`, is what gets
    // stored, so the constant agrees with the precisions of the type set below.
    if (!parseDsLiteral(e.value, q, nanos, err) || !fitDs(nanos, leading, fraction, fitted, err)) {
        err.offset = e.offset;
        return false;
    }
    out.type = SqlType::intervalDs(leading, fraction);
    out.sql = ruko::sqlLiteral(dsStorage(fitted));
    return true;
}

// The branches for + and - go from special to general and their order matters: local time zone
// differences, other datetime differences, zoned datetimes, remaining datetimes, two intervals,
// then NULL. What none of them takes ends as ORA-30081.
bool Translator::intervalBinary(const BinaryExpr& e, const Value& a, const Value& b, Value& out,
                                OraError& err) {
    const SqlType &ta = a.type, &tb = b.type;
    const int at = e.opOffset;
    switch (e.op) {
        case BinaryOp::Equal:
        case BinaryOp::NotEqual:
        case BinaryOp::Less:
        case BinaryOp::LessEqual:
        case BinaryOp::Greater:
        case BinaryOp::GreaterEqual: {
            // With two intervals the left one sets the kind, so DAY TO SECOND against YEAR TO
            // MONTH is refused below with ORA-00932. A text or NULL on the other side passes.
            const SqlType& kind = ta.isInterval() ? ta : tb;
            const SqlType& other = ta.isInterval() ? tb : ta;
            if (other.code != kind.code && !other.isNull && !other.isCharacter()) {
                err = inconsistent(kind, other, at);
                return false;
            }
            // The operands go on in their written order, not as `kind` and `other`: swapping them
            // would turn < into >.
            compare(e.op, a, b, out);
            return true;
        }
        case BinaryOp::Add:
        case BinaryOp::Subtract: {
            const bool add = e.op == BinaryOp::Add;
            // Must come before the general difference below, which would also match these pairs
            // but knows only how to bring WITH TIME ZONE values and session-local ones to UTC.
            if (!add && ta.isDatetime() && tb.isDatetime() && (ta.isTimestampLtz() || tb.isTimestampLtz())) {
                // WITH LOCAL TIME ZONE: the difference of the instants, both as UTC texts.
                auto digits = [](const SqlType& t) { return t.isDate() ? 0 : t.scale; };
                out.sql = "ora_ts_minus(" + ltzOperand(a) + ", " + ltzOperand(b) + ")";
                // Nine digits of days, and the finer fraction of the two sides. TIMESTAMP(3) WITH
                // LOCAL TIME ZONE minus a DATE has max(3, 0) = 3 digits of seconds.
                out.type = SqlType::intervalDs(9, std::max(digits(ta), digits(tb)));
                return true;
            }
            // DATE minus DATE would match here as well, but `involvesInterval` is false for that
            // pair.
            if (!add && ta.isDatetime() && tb.isDatetime()) {
                // WITH TIME ZONE: the difference of the instants (UTC), a DATE or TIMESTAMP taken
                // in the session's time zone, as Oracle converts it.
                const bool zoned = ta.isTimestampTz() || tb.isTimestampTz();
                // If neither side has a zone, the storage texts are subtracted as they are. If one
                // has, both must be converted, or a UTC text would be subtracted from a local one.
                auto instant = [zoned](const Value& v) {
                    if (!zoned) return v.sql;
                    return "ora_tstz_at(" +
                           (v.type.isTimestampTz()
                                ? v.sql
                                : "ora_tstz_of(" + v.sql + ", " + std::to_string(v.type.code) + ")") +
                           ", 0)";
                };
                auto digits = [](const SqlType& t) { return t.isDate() ? 0 : t.scale; };
                out.sql = "ora_ts_minus(" + instant(a) + ", " + instant(b) + ")";
                out.type = SqlType::intervalDs(9, std::max(digits(ta), digits(tb)));
                return true;
            }
            // WITH TIME ZONE moves by an interval as its instant (UTC: Oracle does all timestamp
            // arithmetic in UTC, months too) and keeps its zone; a region's offset is the one at
            // the new instant.
            const bool zonedFirst = ta.isTimestampTz() && tb.isInterval();
            // The interval may come first only in an addition. Interval minus datetime matches
            // neither this test nor the next one and falls through to ORA-30081.
            if (zonedFirst || (add && ta.isInterval() && tb.isTimestampTz())) {
                const Value& d = zonedFirst ? a : b;
                const Value& i = zonedFirst ? b : a;
                const bool ds = i.type.isIntervalDs();
                // The datetime's SQL appears twice: inside, brought to UTC and moved; outside, to
                // supply the zone to return to. For d - i with days this gives
                // ora_tstz_rezone(ora_dt_add_ds(ora_tstz_at(d, 0), i, -1, 0), d).
                out.sql = std::string("ora_tstz_rezone(") + (ds ? "ora_dt_add_ds(" : "ora_dt_add_ym(") +
                          "ora_tstz_at(" + d.sql + ", 0), " + i.sql + ", " + (add ? "1" : "-1") + ", 0), " + d.sql +
                          ")";
                // A DAY TO SECOND interval can add fraction digits: scale 3 moved by an interval
                // of scale 6 gives 6. Months have no fraction, so the datetime keeps its own
                // scale.
                out.type = SqlType::timestampTz(ds ? std::max(d.type.scale, i.type.scale) : d.type.scale);
                return true;
            }
            // WITH LOCAL TIME ZONE: moved at UTC, as stored, as Oracle computes it.
            const bool datetimeFirst = (isPlainDatetime(ta) || ta.isTimestampLtz()) && tb.isInterval();
            if (datetimeFirst || (add && ta.isInterval() && (isPlainDatetime(tb) || tb.isTimestampLtz()))) {
                const Value& d = datetimeFirst ? a : b;
                const Value& i = datetimeFirst ? b : a;
                // The last argument tells the function whether the datetime is a DATE. The sign is
                // passed as 1 or -1, so the interval's own SQL is never negated.
                out.sql = std::string(i.type.isIntervalDs() ? "ora_dt_add_ds(" : "ora_dt_add_ym(") + d.sql +
                          ", " + i.sql + ", " + (add ? "1" : "-1") + ", " + (d.type.isDate() ? "1" : "0") +
                          ")";
                // A DATE stays a DATE even when the interval carries fractional seconds.
                out.type = d.type.isDate() ? SqlType::date()
                                           : SqlType::timestamp(std::max(
                                                 d.type.scale, i.type.isIntervalDs() ? i.type.scale : 0));
                // Only the type code changes, so the scale worked out above is kept.
                if (d.type.isTimestampLtz()) out.type.code = kOraTimestampLtz;
                return true;
            }
            // Both intervals must be of one kind. Adding days to months falls through to
            // ORA-30081, whereas comparing them is ORA-00932.
            if (ta.isInterval() && tb.code == ta.code) {
                out.sql = "ora_interval_add(" + a.sql + ", " + b.sql + ", " + (add ? "1" : "-1") + ")";
                out.type = unionType(ta, tb);
                return true;
            }
            // The NULL keeps the interval's type, so an enclosing expression still treats the
            // result as an interval.
            if (ta.isInterval() && tb.isNull) {
                out.sql = "NULL";
                out.type = ta;
                return true;
            }
            if (tb.isInterval() && ta.isNull) {
                out.sql = "NULL";
                out.type = tb;
                return true;
            }
            err = invalidArithmetic(at);
            return false;
        }
        case BinaryOp::Multiply:
        case BinaryOp::Divide: {
            const bool divide = e.op == BinaryOp::Divide;
            const bool intervalFirst = ta.isInterval() && !tb.isInterval();
            // Leaves interval * n, interval / n and n * interval. Refused are n / interval and any
            // product or quotient of two intervals.
            if (!intervalFirst && (divide || !tb.isInterval() || ta.isInterval())) {
                err = invalidArithmetic(at);
                return false;
            }
            const Value& i = intervalFirst ? a : b;
            const Value& n = intervalFirst ? b : a;
            if (n.type.isBinary()) {
                err = unimplementedFeature("INTERVAL scaled by a BINARY_FLOAT or BINARY_DOUBLE", at);
                return false;
            }
            if (!n.type.isNull && !n.type.isNumber() && !n.type.isCharacter()) {
                err = inconsistent(SqlType::number(), n.type, at);
                return false;
            }
            // The interval is the first argument whichever side it was written on, and the flag
            // selects division. The result keeps the interval's declared precisions.
            out.sql = "ora_interval_scale(" + i.sql + ", " + asNumber(n) + ", " + (divide ? "1" : "0") + ")";
            out.type = i.type;
            return true;
        }
        default:
            break;
    }
    // Reached only by operators without a case above, since those cases all return by themselves.
    err = invalidArithmetic(at);
    return false;
}

// Serves both directions: a value cast to an interval type, and an interval cast to VARCHAR2 or
// CHAR.
bool Translator::intervalCast(const FunctionExpr& e, const Value& source, Value& out, OraError& err) {
    // The range starts after the operand, so it covers the numbers of the target type, such as a
    // length or precision. Those are written into the SQL below; literals inside the operand are
    // not marked here.
    markLiterals(key_, e.args[0]->end, e.end, inlined_);
    const bool toInterval = e.castType == kOraIntervalDs || e.castType == kOraIntervalYm;
    if (toInterval) {
        out.type = e.castType == kOraIntervalDs ? SqlType::intervalDs(e.castPrecision, e.castScale)
                                                : SqlType::intervalYm(e.castPrecision);
        // Allows NULL, text and an interval of the same kind, whose precisions may change. Casting
        // between the two kinds is ORA-00932.
        if (!(source.type.isNull || source.type.isCharacter() || source.type.code == e.castType)) {
            err = inconsistent(out.type, source.type, e.offset);
            return false;
        }
        out.sql = "ora_assign(" + source.sql + ", " +
                  std::to_string(source.type.isNull ? 0 : source.type.code) + ", " +
                  std::to_string(e.castType) + ", 0, " + std::to_string(e.castPrecision) + ", " +
                  std::to_string(e.castScale) + ", '', '', '')";
        return true;
    }
    // Only the type's name reaches the message, so the 6 in `timestamp(6)` has no effect on it.
    if (e.castType != kOraVarchar2 && e.castType != kOraChar) {
        err = inconsistent(e.castType == kOraNumber ? SqlType::number()
                           : e.castType == kOraDate ? SqlType::date()
                                                    : SqlType::timestamp(6),
                           source.type, e.offset);
        return false;
    }
    out.type = e.castType == kOraChar ? SqlType::character(static_cast<std::uint32_t>(e.castLength))
                                      : SqlType::varchar2(static_cast<std::uint32_t>(e.castLength));
    // The interval is turned into its printed text first, which is why the source code passed is
    // VARCHAR2 and not the interval's. The assignment then applies the target length.
    out.sql = "ora_assign(" + intervalAsText(source) + ", " + std::to_string(kOraVarchar2) + ", " +
              std::to_string(e.castType) + ", " + std::to_string(e.castLength) + ", -1, -1, '', '', '')";
    return true;
}

bool Translator::intervalFunction(const FunctionExpr& e, Context& c, Value& out, OraError& err) {
    const std::string_view name = e.name().value;
    // Enough to tell the functions apart, given a name that passed `isIntervalFunction`: the two
    // NUM functions take a number and a unit, the two TO_ functions a single text.
    const bool numeric = name.starts_with("NUM");
    const std::size_t wanted = numeric ? 2 : 1;
    if (e.args.size() != wanted || e.star || e.distinct) {
        err = oraError(909, e.offset);
        return false;
    }
    Value args[2];
    for (std::size_t k = 0; k < wanted; ++k) {
        if (!expr(*e.args[k], c, args[k], err)) return false;
        // An aggregate or ungrouped column in either argument marks the whole call, so
        // NUMTODSINTERVAL(SUM(x), 'DAY') counts as an aggregate expression.
        out.aggregate = out.aggregate || args[k].aggregate;
        out.ungrouped = out.ungrouped || args[k].ungrouped;
    }
    const bool ds = name == "NUMTODSINTERVAL" || name == "TO_DSINTERVAL";
    out.type = ds ? SqlType::intervalDs(9, 9) : SqlType::intervalYm(9);
    if (numeric) {
        if (!args[0].type.isNull && !args[0].type.isNumber() && !args[0].type.isCharacter()) {
            err = inconsistent(SqlType::number(), args[0].type, e.args[0]->offset);
            return false;
        }
        // The unit is passed as translated SQL, so it need not be a literal.
        out.sql =
            std::string(ds ? "ora_numtods(" : "ora_numtoym(") + asNumber(args[0]) + ", " + args[1].sql + ")";
        return true;
    }
    if (!args[0].type.isNull && !args[0].type.isCharacter()) {
        err = inconsistent(SqlType::varchar2(1), args[0].type, e.args[0]->offset);
        return false;
    }
    // Relies on `out.type` being set above, because its code selects the kind the text is read as.
    out.sql = intervalOperand(args[0], out.type);
    return true;
}

bool Translator::intervalExtract(const FunctionExpr& e, const Value& source, Value& out, OraError& err) {
    static constexpr std::string_view kFields[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    int field = -1;
    for (int k = 0; k < 6; ++k)
        if (e.extractField == kFields[k]) field = k;
    // The first two entries of `kFields` belong to YEAR TO MONTH, the other four to DAY TO SECOND.
    // DAY of a YEAR TO MONTH interval has field 2, so true != false and it is refused; MONTH of a
    // DAY TO SECOND one fails the same way.
    if (field < 0 || (source.type.isIntervalYm() != (field < 2))) {
        err = oraError(30076, "invalid extract field for extract source", e.offset);
        return false;
    }
    out.type = SqlType::number();
    // The field goes by its position in `kFields`, so reordering that array would change what the
    // SQL function extracts.
    out.sql = "ora_interval_extract(" + source.sql + ", " + std::to_string(field) + ")";
    return true;
}

// The first argument decides the type in which all are compared: after a leading text, intervals
// are converted to text too. If the first is neither interval nor text, some other argument must
// be an interval, since the error names its type.
bool Translator::intervalExtremum(const FunctionExpr& e, const std::string& fn,
                                  const std::vector<Value>& args, Value& out, OraError& err) {
    const SqlType& first = args[0].type;
    if (!first.isInterval() && !first.isCharacter()) {
        const auto it =
            std::find_if(args.begin(), args.end(), [](const Value& v) { return v.type.isInterval(); });
        err = inconsistent(first, it->type, e.offset);
        return false;
    }
    out.sql = fn + "(";
    out.type = first;
    for (std::size_t k = 0; k < args.size(); ++k) {
        std::string sql;
        if (!convertedTo(args[k], first, e.args[k]->offset, sql, err)) return false;
        // Only arguments that were already of the first one's kind can widen the result type;
        // converted texts leave it alone.
        if (first.isInterval() && args[k].type.code == first.code)
            out.type = unionType(out.type, args[k].type);
        out.sql += (k ? ", " : "") + sql;
    }
    out.sql += ")";
    return true;
}

}  // namespace localdb
