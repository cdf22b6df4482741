// Analytic functions, name(...) OVER ([PARTITION BY ...] [ORDER BY ... [frame]]), as SQLite's
// window functions, and LISTAGG, the ordered-set aggregate that shares their ordering.
//
// Oracle's defaults are SQLite's: with an ORDER BY the frame runs from the partition's start to
// the current row's last peer, without one it is the whole partition. NULLs sort as in a
// query's ORDER BY (last ascending, first descending). Numbers reach SQLite as the
// order-preserving NUMBER blobs, so ordering, partitions, peers, MIN and MAX are exact on them;
// SUM and AVG are the exact ora_sum and ora_avg; ranks and counts become NUMBERs, except as
// items of the statement's own select list, where SQLite's INTEGER leaves as it is. The ratios
// (CUME_DIST, PERCENT_RANK, RATIO_TO_REPORT) are divided by ora_div, so they come out as
// Oracle's numbers.
// FIRST_VALUE and LAST_VALUE ... IGNORE NULLS are the engine's own window functions.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_case.h"
#include "localdb/parser/unimplemented.h"
#include "localdb/translate/translator_internal.h"

namespace localdb {

namespace {

struct AnalyticSpec {
    std::string_view name;
    int minArgs, maxArgs;
    bool needsOrder;  // ORA-30485 without ORDER BY
    bool framed;      // takes ROWS / RANGE
};

constexpr AnalyticSpec kAnalytics[] = {
    {"ROW_NUMBER", 0, 0, false, false},
    {"RANK", 0, 0, true, false},
    {"DENSE_RANK", 0, 0, true, false},
    {"CUME_DIST", 0, 0, true, false},
    {"PERCENT_RANK", 0, 0, true, false},
    {"NTILE", 1, 1, true, false},
    {"LAG", 1, 3, true, false},
    {"LEAD", 1, 3, true, false},
    {"FIRST_VALUE", 1, 1, false, true},
    {"LAST_VALUE", 1, 1, false, true},
    {"SUM", 1, 1, false, true},
    {"AVG", 1, 1, false, true},
    {"COUNT", 1, 1, false, true},
    {"MIN", 1, 1, false, true},
    {"MAX", 1, 1, false, true},
    {"LISTAGG", 1, 2, false, false},
    {"RATIO_TO_REPORT", 1, 1, false, false},
};

// A value as the text Oracle concatenates.
std::string asText(const Value& v) {
    if (v.type.isDate()) return "ora_to_char_date(" + v.sql + ")";
    if (v.type.isNumber()) return "ora_to_char_number(" + v.sql + ")";
    if (v.type.isRaw()) return "hex(" + v.sql + ")";
    if (v.type.isInterval()) return intervalAsText(v);
    if (v.type.isTimestampLtz())
        return "ora_to_char_ltz(" + v.sql + ", " + std::to_string(v.type.scale) + ")";
    return v.sql;
}

std::string joinClauses(std::initializer_list<const std::string*> parts) {
    std::string out;
    for (const std::string* p : parts)
        if (!p->empty()) out += (out.empty() ? "" : " ") + *p;
    return "OVER (" + out + ")";
}

void takeOperandFlags(Value& out, const Value& v) {
    out.ungrouped = out.ungrouped || v.ungrouped;
    out.aggregate = out.aggregate || v.aggregate;
}

// Whether a frame's bounds come in order: UNBOUNDED FOLLOWING never starts it, UNBOUNDED
// PRECEDING never ends it, and a start past CURRENT ROW never has an end before it.
bool frameInOrder(const WindowSpec& w) {
    auto rank = [](FrameBoundKind k) {
        switch (k) {
            case FrameBoundKind::UnboundedPreceding:
                return 0;
            case FrameBoundKind::Preceding:
                return 1;
            case FrameBoundKind::CurrentRow:
                return 2;
            case FrameBoundKind::Following:
                return 3;
            default:
                return 4;
        }
    };
    const FrameBoundKind start = w.start.kind;
    const FrameBoundKind finish =
        w.finish.position == w.start.position ? FrameBoundKind::CurrentRow : w.finish.kind;
    if (start == FrameBoundKind::UnboundedFollowing || finish == FrameBoundKind::UnboundedPreceding)
        return false;
    return rank(start) <= rank(finish);
}

// A NUMBER key: a whole column's values as the INTEGERs ora_native gives for them, which SQLite
// sorts and compares faster than any text; else TEXT of the same bytes: TEXT compares as the
// BLOB does (bytes, then length), and SQLite sorts TEXT keys on a fast path that BLOB keys miss.
std::string textKey(const std::string& sql) { return "CAST(" + sql + " AS TEXT)"; }
std::string numberKey(const Value& v) { return v.wholeColumn ? "ora_native(" + v.sql + ")" : textKey(v.sql); }

// One ORDER BY term of a window in Oracle's NULL order. SQLite sorts a key with a NULLS clause
// against its own default (NULLs smallest) much more slowly, so where Oracle puts NULLs above
// every value the key stands in for them with a value above every other instead: X'FFFF' over
// NUMBER bytes (whose second byte is at most 0x65), and any BLOB over INTEGERs and over DATE
// and character texts (SQLite orders every BLOB after every number and TEXT). NULLs stay peers
// of each other only.
std::string orderTerm(const Value& v, bool descending, bool nullsFirst) {
    const std::string direction = descending ? " DESC" : " ASC";
    const bool nullsHighest = nullsFirst == descending;
    if (v.type.isNumber() && !nullsHighest) return numberKey(v) + direction;
    if (v.type.isNumber())
        return (v.wholeColumn ? "coalesce(" + numberKey(v) + ", X'00')"
                              : textKey("coalesce(" + v.sql + ", X'FFFF')")) +
               direction;
    if (v.type.isDate() || v.type.isCharacter())
        return (nullsHighest ? "coalesce(" + v.sql + ", X'00')" : v.sql) + direction;
    return v.sql + direction + (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
}

// A whole count for NTILE (at least 1) or for the offset of LAG and LEAD (at least 0),
// truncated as Oracle truncates it; a value out of range fails the statement with ORA-01428.
std::string checkedCount(const std::string& number, int least) {
    const std::string native = "ora_native(" + number + ")";
    return "CAST(CASE WHEN " + native + " >= " + std::to_string(least) + " THEN " + native +
           " ELSE ora_not_null(NULL, 'ORA-01428: argument ''' || coalesce(ora_to_char_number(" + number +
           "), '') || ''' is out of range') END AS INTEGER)";
}

}  // namespace

bool isAnalyticOnlyName(std::string_view n) {
    for (const AnalyticSpec& s : kAnalytics)
        if (s.name == n) return !isAggregateName(n);
    return false;
}

bool Translator::frameBound(const FrameBound& b, long long factor, std::string& sql, OraError& err) {
    switch (b.kind) {
        case FrameBoundKind::UnboundedPreceding:
            sql = "UNBOUNDED PRECEDING";
            return true;
        case FrameBoundKind::UnboundedFollowing:
            sql = "UNBOUNDED FOLLOWING";
            return true;
        case FrameBoundKind::CurrentRow:
            sql = "CURRENT ROW";
            return true;
        default:
            break;
    }
    // SQLite takes a constant offset only: the literal is written in place.
    const Expr* e = b.offset;
    const std::string_view digits = e->kind == ExprKind::Literal ? e->as<LiteralExpr>().value : "";
    if (e->kind != ExprKind::Literal || e->as<LiteralExpr>().literal != LiteralKind::Integer ||
        digits.size() > 12) {
        err = unimplementedFeature("window frame offset other than an integer literal", e->offset);
        return false;
    }
    const int li = literalIndex(e->offset);
    if (li >= 0) inlined_.push_back(li);
    sql = std::to_string(std::stoll(std::string(digits)) * factor) +
          (b.kind == FrameBoundKind::Preceding ? " PRECEDING" : " FOLLOWING");
    return true;
}

bool Translator::windowClause(const WindowSpec& w, Context& c, Value& out, std::string& partition,
                              std::string& order, std::string& frame, OraError& err) {
    Context k = c;
    k.analyticAllowed = false;
    for (Expr* p : w.partitionBy) {
        Value v;
        if (!expr(*p, k, v, err)) return false;
        takeOperandFlags(out, v);
        if (v.type.isTimestampTz()) v.sql = instantKey(v.sql);
        partition +=
            (partition.empty() ? "PARTITION BY " : ", ") + (v.type.isNumber() ? numberKey(v) : v.sql);
    }
    const bool valueRange = w.unit == FrameUnit::Range && (w.start.offset || w.finish.offset);
    if (valueRange && w.orderBy.size() != 1) {
        err = oraError(30486, "invalid window aggregation group in the window specification", w.unitOffset);
        return false;
    }
    long long frameFactor = 1;  // a RANGE offset's unit in the key's: seconds for days
    for (OrderItem* o : w.orderBy) {
        Value v;
        if (!expr(*o->expr, k, v, err)) return false;
        takeOperandFlags(out, v);
        if (v.type.isTimestampTz() && !valueRange) v.sql = instantKey(v.sql);
        const bool nullsFirst =
            o->nulls == NullsOrder::Default ? o->descending : o->nulls == NullsOrder::First;
        std::string term;
        if (!valueRange) {
            term = orderTerm(v, o->descending, nullsFirst);
        } else if (v.type.isDate()) {
            // Seconds from Oracle's Julian day, in its calendar, so that an offset of days is exact.
            term = "(CAST(ora_to_char_date(" + v.sql + ", 'J') AS INTEGER) * 86400 + CAST(ora_to_char_date(" +
                   v.sql + ", 'SSSSS') AS INTEGER))";
            frameFactor = 86400;
        } else {
            // A RANGE offset is exact on SQLite's integers only: whole NUMBERs of at most 15
            // digits, which ora_native gives as INTEGER.
            const bool whole =
                v.type.isNumber() && v.type.scale == 0 && v.type.precision >= 1 && v.type.precision <= 15;
            if (!whole) {
                err = unimplementedFeature(
                    "RANGE window with an offset over other than a DATE or a whole NUMBER(p) of "
                    "at most 15 digits",
                    w.unitOffset);
                return false;
            }
            term = "ora_native(" + v.sql + ")";
        }
        // The offset is subtracted from the key itself, so its NULLs keep SQLite's clause.
        if (valueRange)
            term +=
                std::string(o->descending ? " DESC" : " ASC") + (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
        order += (order.empty() ? "ORDER BY " : ", ") + term;
    }
    if (w.unit == FrameUnit::None) return true;
    if (!frameInOrder(w)) {
        err = oraError(30486, "invalid window aggregation group in the window specification", w.unitOffset);
        return false;
    }
    std::string start, finish;
    if (!frameBound(w.start, frameFactor, start, err)) return false;
    if (w.finish.position == w.start.position) {
        frame = std::string(w.unit == FrameUnit::Rows ? "ROWS " : "RANGE ") + start;
        return true;
    }
    if (!frameBound(w.finish, frameFactor, finish, err)) return false;
    frame =
        std::string(w.unit == FrameUnit::Rows ? "ROWS" : "RANGE") + " BETWEEN " + start + " AND " + finish;
    return true;
}

bool Translator::analytic(const FunctionExpr& e, Context& c, Value& out, OraError& err) {
    if (!c.analyticAllowed) {
        err = oraError(30483, "window  functions are not allowed here", e.offset);
        return false;
    }
    const WindowSpec& w = *e.over;
    const std::string_view name = e.name().value;
    const AnalyticSpec* spec = nullptr;
    if (e.count == 1 && !e.name().quoted)
        for (const AnalyticSpec& s : kAnalytics)
            if (s.name == name) spec = &s;
    if (!spec) {
        err = unimplementedFeature(isUnimplementedFunction(name)
                                       ? std::string(name)
                                       : std::string(name) + " as an analytic function",
                                   e.offset);
        return false;
    }
    const bool nullsTreatment =
        name == "FIRST_VALUE" || name == "LAST_VALUE" || name == "LAG" || name == "LEAD";
    if ((e.ignoreNulls || e.respectNulls) && !nullsTreatment) {
        err = oraError(907, e.offset);
        return false;
    }
    if (e.ignoreNulls && (name == "LAG" || name == "LEAD")) {
        err = unimplementedFeature(std::string(name) + " ... IGNORE NULLS", e.offset);
        return false;
    }
    if (e.withinGroup && name != "LISTAGG") {
        err = unimplementedFeature("WITHIN GROUP", e.offset);
        return false;
    }
    if (e.star && name != "COUNT") {
        err = oraError(936, e.offset);
        return false;
    }
    const int n = e.star ? 1 : static_cast<int>(e.args.size());
    if (n < spec->minArgs || n > spec->maxArgs) {
        err = oraError(909, e.offset);
        return false;
    }
    if ((e.distinct || name == "LISTAGG" || name == "RATIO_TO_REPORT") && !w.orderBy.empty()) {
        err = oraError(30487, "ORDER BY not allowed here", w.orderBy[0]->offset);
        return false;
    }
    if (e.distinct && name != "LISTAGG") {
        err = unimplementedFeature("DISTINCT in an analytic function", e.offset);
        return false;
    }
    if (spec->needsOrder && w.orderBy.empty()) {
        err = oraError(30485, "missing ORDER BY expression in the window specification", w.end - 1);
        return false;
    }
    if (w.unit != FrameUnit::None && !spec->framed) {
        err = oraError(907, w.unitOffset);
        return false;
    }
    std::string partition, order, frame;
    if (!windowClause(w, c, out, partition, order, frame, err)) return false;
    const std::string window = joinClauses({&partition, &order, &frame});
    if (name == "LISTAGG") {
        Value v;
        if (!listagg(e, c, window, v, err)) return false;
        takeOperandFlags(out, v);
        out.sql = v.sql;
        out.type = v.type;
        return true;
    }

    // NTILE's buckets and the offset of LAG and LEAD are one count for the whole query.
    const std::size_t countArg = name == "NTILE" ? 0 : 1;
    if ((name == "NTILE" || name == "LAG" || name == "LEAD") && e.args.size() > countArg &&
        !isConstantExpr(e.args[countArg])) {
        err = unimplementedFeature(std::string(name) + " with a count that is not a constant",
                                   e.args[countArg]->offset);
        return false;
    }
    Context a = c;
    a.analyticAllowed = false;
    std::vector<Value> args(e.star ? 0 : e.args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!expr(*e.args[i], a, args[i], err)) return false;
        takeOperandFlags(out, args[i]);
    }
    if (!binaryAnalyticArgs(name, args, e.offset, err)) return false;
    out.type = SqlType::number();
    const std::string lower = ruko::asciiLowerText(name);
    // Ranks and counts are SQLite's INTEGERs, NUMBERs once they meet anything else.
    auto whole = [&out](std::string integer) {
        out.sql = "ora_num(" + integer + ")";
        out.integerSql = std::move(integer);
    };
    if (name == "ROW_NUMBER" || name == "RANK" || name == "DENSE_RANK") {
        whole(lower + "() " + window);
    } else if (name == "NTILE") {
        whole("ntile(" + checkedCount(asNumber(args[0]), 1) + ") " + window);
    } else if (name == "CUME_DIST") {
        // The rows up to the current row's last peer, over the partition's rows.
        out.sql =
            "ora_div(ora_num(count(*) " + window + "), ora_num(count(*) " + joinClauses({&partition}) + "))";
    } else if (name == "PERCENT_RANK") {
        const std::string rows = "count(*) " + joinClauses({&partition});
        out.sql = "CASE WHEN " + rows + " = 1 THEN ora_num(0) ELSE ora_div(ora_num(rank() " + window +
                  " - 1), ora_num(" + rows + " - 1)) END";
    } else if (name == "LAG" || name == "LEAD") {
        out.type = args[0].type;
        std::string sql = lower + "(" + args[0].sql;
        if (args.size() > 1) sql += ", " + checkedCount(asNumber(args[1]), 0);
        if (args.size() > 2) {
            std::string fallback;
            if (!args[0].type.isNull && !convertedTo(args[2], args[0].type, e.args[2]->offset, fallback, err))
                return false;
            if (args[0].type.isNull) {
                fallback = args[2].sql;
                out.type = args[2].type;
            }
            sql += ", " + fallback;
        }
        out.sql = sql + ") " + window;
    } else if (name == "FIRST_VALUE" || name == "LAST_VALUE" || name == "MIN" || name == "MAX") {
        if ((name == "MIN" || name == "MAX") && zonedRefused(args[0].type, "MIN and MAX", e.offset, err))
            return false;
        out.type = args[0].type;
        const std::string fn = !e.ignoreNulls          ? lower
                               : name == "FIRST_VALUE" ? std::string("ora_first_nonnull")
                                                       : std::string("ora_last_nonnull");
        out.sql = fn + "(" + args[0].sql + ") " + window;
    } else if (name == "COUNT") {
        whole("count(" + (e.star ? std::string("*") : args[0].sql) + ") " + window);
    } else if (args[0].type.isInterval() && (name == "SUM" || name == "AVG")) {
        out.sql = "ora_interval_" + lower + "(" + args[0].sql + ") " + window;
        out.type = intervalAggregateType(args[0].type);
    } else if (args[0].type.isInterval()) {
        err = unimplementedFeature(std::string(name) + " of INTERVAL values", e.offset);
        return false;
    } else if (name == "RATIO_TO_REPORT") {
        if (args[0].type.isDate()) {
            err = oraError(932, "inconsistent datatypes: expected NUMBER got DATE", e.offset);
            return false;
        }
        // The exact quotient; a partition whose values sum to zero is refused when it comes.
        const std::string value = asNumber(args[0]);
        const std::string sum = "ora_sum(" + value + ") " + window;
        out.sql = "CASE WHEN " + sum + " = X'80' THEN ora_not_null(NULL, " +
                  ruko::sqlLiteral(
                      unimplementedFeature("RATIO_TO_REPORT over values that sum to zero", -1).text()) +
                  ") ELSE ora_div(" + value + ", " + sum + ") END";
    } else {  // SUM, AVG
        if (args[0].type.isDate()) {
            err = oraError(932, "inconsistent datatypes: expected NUMBER got DATE", e.offset);
            return false;
        }
        out.sql = "ora_" + lower + "(" + asNumber(args[0]) + ") " + window;
    }
    return true;
}

bool Translator::listagg(const FunctionExpr& e, Context& c, const std::string& window, Value& out,
                         OraError& err) {
    if (!e.withinGroup) {
        err = oraError(2000, "missing WITHIN keyword", e.end);
        return false;
    }
    if (e.star || e.args.empty() || e.args.size() > 2) {
        err = oraError(909, e.offset);
        return false;
    }
    const bool aggregateForm = window.empty();
    Context inner = c;
    inner.inAggregate = inner.inAggregate || aggregateForm;
    inner.analyticAllowed = false;
    Value v;
    if (!expr(*e.args[0], inner, v, err)) return false;
    if (aggregateForm && v.aggregate) {
        err = oraError(935, "group function is nested too deeply", e.offset);
        return false;
    }
    takeOperandFlags(out, v);
    std::string delimiter = "''";
    if (e.args.size() == 2) {
        if (!isConstantExpr(e.args[1])) {
            err = oraError(30496, "Argument should be a constant.", e.args[1]->offset);
            return false;
        }
        Value d;
        if (!expr(*e.args[1], inner, d, err)) return false;
        delimiter = asText(d);
    }
    std::string order, keys;
    for (OrderItem* o : e.groupOrder) {
        Value k;
        if (!expr(*o->expr, inner, k, err)) return false;
        if (aggregateForm && k.aggregate) {
            err = oraError(935, "group function is nested too deeply", o->offset);
            return false;
        }
        takeOperandFlags(out, k);
        const bool nullsFirst =
            o->nulls == NullsOrder::Default ? o->descending : o->nulls == NullsOrder::First;
        order += o->descending ? 'D' : 'A';
        order += nullsFirst ? 'F' : 'L';
        keys += ", " + (k.type.isTimestampTz() ? instantKey(k.sql) : k.sql);
    }
    out.aggregate = aggregateForm;
    out.type = SqlType::varchar2(4000);
    out.sql = std::string(e.distinct ? "ora_listagg_distinct(" : "ora_listagg(") + asText(v) + ", " +
              delimiter + ", '" + order + "'" + keys + ")" + (aggregateForm ? "" : " " + window);
    return true;
}

}  // namespace localdb
