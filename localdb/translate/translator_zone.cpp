// Time zones in expressions: value AT TIME ZONE zone and AT LOCAL, FROM_TZ, SYS_EXTRACT_UTC,
// TO_TIMESTAMP_TZ and TZ_OFFSET (the functions of localdb/functions/zone_functions.cpp).
//
// A DATE, TIMESTAMP or text where a value WITH TIME ZONE is needed takes the session's time
// zone (text read through NLS_TIMESTAMP_TZ_FORMAT), as Oracle converts it; numbers, intervals,
// LOBs and binary values are ORA-00932.
#include <string>

#include "localdb/translate/translator_internal.h"

namespace localdb {

namespace {

const char* zoneTypeName(const SqlType& t) {
    if (t.isNumber()) return "NUMBER";
    if (t.isIntervalDs()) return "INTERVAL DAY TO SECOND";
    if (t.isIntervalYm()) return "INTERVAL YEAR TO MONTH";
    if (t.isLob()) return t.isBlob() ? "BLOB" : "CLOB";
    return "BINARY";
}

bool datetimeOrText(const Value& v, const char* expected, int offset, OraError& err) {
    if (v.type.isNull || v.type.isDatetime() || v.type.isCharacter()) return true;
    err = oraError(932, std::string("inconsistent datatypes: expected ") + expected + " got " + zoneTypeName(v.type),
                   offset);
    return false;
}

// `v` as a value WITH TIME ZONE.
std::string zonedSql(const Value& v) {
    if (v.type.isTimestampTz()) return v.sql;
    return "ora_tstz_of(" + v.sql + ", " + std::to_string(v.type.isNull ? 0 : v.type.code) + ")";
}

// The precision of a value converted to a timestamp: a DATE has no fractional seconds, a text
// may have nine.
int fractionOf(const SqlType& t) { return t.isDate() ? 0 : t.isTimestamp() || t.isTimestampTz() ? t.scale : 9; }

}  // namespace

bool isZoneFunction(const FunctionExpr& e) {
    if (e.atTimeZone) return true;
    if (e.count != 1 || e.name().quoted) return false;
    const std::string_view n = e.name().value;
    return n == "FROM_TZ" || n == "SYS_EXTRACT_UTC" || n == "TO_TIMESTAMP_TZ" || n == "TZ_OFFSET";
}

bool Translator::zoneFunction(const FunctionExpr& e, Context& c, Value& out, OraError& err) {
    const std::string_view name = e.name().value;
    const std::size_t n = e.args.size();
    const bool twoArgs = name == "FROM_TZ";
    const bool upToTwo = e.atTimeZone || name == "TO_TIMESTAMP_TZ";
    if (e.star || e.distinct || n < 1 || n > (twoArgs || upToTwo ? 2u : 1u) || (twoArgs && n != 2)) {
        err = oraError(909, e.offset);
        return false;
    }
    Value args[2];
    for (std::size_t i = 0; i < n; ++i) {
        if (!expr(*e.args[i], c, args[i], err)) return false;
        out.aggregate = out.aggregate || args[i].aggregate;
        out.ungrouped = out.ungrouped || args[i].ungrouped;
    }
    const Value& v = args[0];
    if (e.atTimeZone) {
        if (!datetimeOrText(v, "TIMESTAMP WITH TIME ZONE", e.offset, err)) return false;
        out.sql = "ora_tstz_in(" + zonedSql(v) + (n == 2 ? ", " + args[1].sql : std::string()) + ")";
        out.type = SqlType::timestampTz(fractionOf(v.type));
        return true;
    }
    if (name == "FROM_TZ") {
        // Oracle takes a TIMESTAMP only: a DATE must be cast first.
        if (v.type.isDate() || v.type.isTimestampTz() || !datetimeOrText(v, "TIMESTAMP", e.offset, err)) {
            if (!err.code)
                err = oraError(932, std::string("inconsistent datatypes: expected TIMESTAMP got ") +
                                        (v.type.isDate() ? "DATE" : "TIMESTAMP WITH TIME ZONE"),
                               e.offset);
            return false;
        }
        out.sql = "ora_from_tz(" + v.sql + ", " + args[1].sql + ")";
        out.type = SqlType::timestampTz(fractionOf(v.type));
        return true;
    }
    if (name == "SYS_EXTRACT_UTC") {
        if (!datetimeOrText(v, "TIMESTAMP WITH TIME ZONE", e.offset, err)) return false;
        out.sql = "ora_tstz_at(" + zonedSql(v) + ", 0)";
        out.type = SqlType::timestamp(fractionOf(v.type));
        return true;
    }
    if (name == "TO_TIMESTAMP_TZ") {
        out.sql = "ora_to_timestamp_tz(" + v.sql + (n == 2 ? ", " + args[1].sql : std::string()) + ")";
        out.type = SqlType::timestampTz(9);
        return true;
    }
    out.sql = "ora_tz_offset(" + v.sql + ")";
    out.type = SqlType::varchar2(6);
    return true;
}

}  // namespace localdb
