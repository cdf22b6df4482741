// TIMESTAMP functions over storage texts 'YYYY-MM-DD HH24:MI:SS.FFFFFFFFF' (WITH TIME ZONE:
// followed by ' +HH:MM' and maybe a region, ora_timestamp.h): TO_TIMESTAMP, the TO_CHAR of a timestamp, the implicit text
// conversion through NLS_TIMESTAMP_FORMAT, the clock (SYSTIMESTAMP, CURRENT_TIMESTAMP and
// LOCALTIMESTAMP, once per statement as SYSDATE) and the session's time zone.
#include "localdb/common/ora_types.h"
#include "localdb/execution/session_context.h"
#include "localdb/functions/function_impls.h"
#include "localdb/functions/function_state.h"
#include "localdb/functions/session_zone.h"
#include "localdb/functions/sql_args.h"
#include "localdb/functions/zone_text.h"
#include "localdb/types/ora_timestamp.h"

namespace localdb::fn {

namespace {

void resultTimestamp(sqlite3_context* ctx, const Timestamp& t) { resultText(ctx, timestampText(t)); }

// The model of argument `v`: null and no error for a NULL model, null with ORA-01821 set for a
// bad one.
const DateFormat* modelOf(sqlite3_context* ctx, sqlite3_value* v, bool& failed) {
    failed = false;
    std::string buffer;
    std::string_view model;
    if (!argText(v, buffer, model)) return nullptr;
    OraError err;
    const DateFormat* f = functionState(ctx).timestampFormats.get(model, err);
    if (!f) {
        resultError(ctx, err);
        failed = true;
    }
    return f;
}

const DateFormat* nlsTimestamp(sqlite3_context* ctx) {
    OraError err;
    const DateFormat* f = functionState(ctx).nlsTimestampFormat(err);
    if (!f) resultError(ctx, err);
    return f;
}

void parseInto(sqlite3_context* ctx, std::string_view text, const DateFormat& f) {
    Timestamp t;
    OraError err;
    if (parseTimestamp(text, f, nowFor(f), t, err))
        resultTimestamp(ctx, t);
    else
        resultError(ctx, err);
}

// The statement's moment in the session's time zone, rounded to `precision` (as an instant, so
// that a region's offset is the one at the rounded moment).
bool sessionNow(sqlite3_context* ctx, int precision, Timestamp& out, int& offset, std::string& region) {
    const SessionContext* session = functionState(ctx).session;
    const std::int64_t micros = statementMicros(session);
    Timestamp utc;
    OraError err;
    if (roundTimestamp(utcTimestamp(micros), precision, utc, err)) {
        const TimeZoneSpec zone = sessionZone(session, micros);
        offset = zoneOffsetAt(zone, utc);
        region = zone.region;
        if (shiftTimestamp(utc, 0, offset, out, err)) return true;
    }
    resultError(ctx, err);
    return false;
}

int precisionArg(sqlite3_value* v) {
    const std::int64_t p = sqlite3_value_int64(v);
    return p < 0 ? 0 : p > 9 ? 9 : static_cast<int>(p);
}

}  // namespace

void toTimestamp(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string buffer;
    std::string_view text;
    if (!argText(argv[0], buffer, text)) {
        sqlite3_result_null(ctx);
        return;
    }
    const DateFormat* f = nullptr;
    if (argc >= 2) {
        bool failed = false;
        f = modelOf(ctx, argv[1], failed);
        if (!f) {
            if (!failed) sqlite3_result_null(ctx);
            return;
        }
    } else if (!(f = nlsTimestamp(ctx))) {
        return;
    }
    parseInto(ctx, text, *f);
}

void textToTimestamp(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string buffer;
    std::string_view text;
    if (!argText(argv[0], buffer, text)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (const DateFormat* f = nlsTimestamp(ctx)) parseInto(ctx, text, *f);
}

// ora_to_char_ts(value, precision[, model]).
void toCharTimestamp(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string buffer;
    std::string_view stored;
    Timestamp t;
    if (!argText(argv[0], buffer, stored)) {
        sqlite3_result_null(ctx);
        return;
    }
    int offset = kNoZone;
    std::string_view region;
    if (!parseTimestampText(stored, t) && !parseTimestampTzText(stored, t, offset, region)) {
        resultError(ctx, oraError(1858));
        return;
    }
    const DateFormat* f = nullptr;
    if (argc >= 3) {
        bool failed = false;
        f = modelOf(ctx, argv[2], failed);
        if (!f) {
            if (!failed) sqlite3_result_null(ctx);
            return;
        }
    } else if (!(f = offset == kNoZone ? nlsTimestamp(ctx) : nlsTimestampTz(ctx))) {
        return;
    }
    // A TIMESTAMP has no zone to print.
    if (offset == kNoZone && hasZoneElements(*f)) {
        resultError(ctx, oraError(1821, "date format not recognized"));
        return;
    }
    std::string out;
    OraError err;
    if (formatTimestampTz(t, offset, region, precisionArg(argv[1]), *f, out, err))
        resultText(ctx, out);
    else
        resultError(ctx, err);
}

// ora_systimestamp(): the statement's moment to the microsecond, at the system's offset.
void sysTimestamp(sqlite3_context* ctx, int, sqlite3_value**) {
    const std::int64_t micros = statementMicros(functionState(ctx).session);
    resultText(ctx, timestampTzText(localTimestamp(micros), systemOffsetMinutes(micros)));
}

// ora_current_timestamp(precision): the statement's moment in the session's time zone.
void currentTimestamp(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Timestamp now;
    int offset = 0;
    std::string region;
    if (sessionNow(ctx, precisionArg(argv[0]), now, offset, region))
        resultText(ctx, timestampTzText(now, offset, region));
}

// ora_tstz_at(value WITH TIME ZONE[, offset]): the local timestamp of the same instant at
// `offset` minutes (default: the session's time zone).
void timestampTzAt(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string buffer;
    std::string_view stored;
    Timestamp t, r;
    int from = 0;
    if (!argText(argv[0], buffer, stored)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!parseTimestampTzText(stored, t, from)) {
        resultError(ctx, oraError(1858));
        return;
    }
    // The session's offset is the one at this instant (a region's changes with the seasons).
    OraError err;
    Timestamp utc;
    if (argc < 2 && !shiftTimestamp(t, from, 0, utc, err)) {
        resultError(ctx, err);
        return;
    }
    const int to = argc >= 2 ? static_cast<int>(sqlite3_value_int64(argv[1]))
                             : sessionOffset(functionState(ctx).session, utcMicros(utc));
    if (shiftTimestamp(t, from, to, r, err))
        resultTimestamp(ctx, r);
    else
        resultError(ctx, err);
}

// SESSIONTIMEZONE: the region ALTER SESSION set, or the offset.
void sessionTimeZone(sqlite3_context* ctx, int, sqlite3_value**) {
    const SessionContext* session = functionState(ctx).session;
    resultText(ctx, timeZoneSpecText(sessionZone(session, statementMicros(session))));
}

void dbTimeZone(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, zoneText(0)); }

// ora_localtimestamp(precision): the statement's moment in the session's time zone, rounded
// to `precision` digits.
void localTimestampNow(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Timestamp now;
    int offset = 0;
    std::string region;
    if (sessionNow(ctx, precisionArg(argv[0]), now, offset, region)) resultTimestamp(ctx, now);
}

// ora_ts_round(value, precision): a timestamp fitted to a precision (CAST, TIMESTAMP(n) values).
void roundTimestampTo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string buffer;
    std::string_view stored;
    Timestamp t, r;
    if (!argText(argv[0], buffer, stored)) {
        sqlite3_result_null(ctx);
        return;
    }
    OraError err;
    if (!parseTimestampText(stored, t)) {
        resultError(ctx, oraError(1858));
    } else if (roundTimestamp(t, precisionArg(argv[1]), r, err)) {
        resultTimestamp(ctx, r);
    } else {
        resultError(ctx, err);
    }
}

}  // namespace localdb::fn
