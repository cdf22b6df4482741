// TIMESTAMP functions over storage texts 'YYYY-MM-DD HH24:MI:SS.FFFFFFFFF' (WITH TIME ZONE:
// followed by ' +HH:MM'): TO_TIMESTAMP, the TO_CHAR of a timestamp, the implicit text
// conversion through NLS_TIMESTAMP_FORMAT, the clock (SYSTIMESTAMP, CURRENT_TIMESTAMP and
// LOCALTIMESTAMP, once per statement as SYSDATE) and the session's time zone.
#include "localdb/common/ora_types.h"
#include "localdb/execution/session_context.h"
#include "localdb/functions/function_impls.h"
#include "localdb/functions/function_state.h"
#include "localdb/functions/session_zone.h"
#include "localdb/functions/sql_args.h"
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

const DateFormat* nlsTimestampTz(sqlite3_context* ctx) {
    const SessionContext* session = functionState(ctx).session;
    const std::string model = session ? session->nlsTimestampTzFormat : kDefaultTimestampTzFormat;
    OraError err;
    const DateFormat* f = functionState(ctx).timestampFormats.get(model, err);
    if (!f) resultError(ctx, err);
    return f;
}

// The statement's moment in the session's time zone, rounded to `precision`.
bool sessionNow(sqlite3_context* ctx, int precision, Timestamp& out, int& offset) {
    const SessionContext* session = functionState(ctx).session;
    const std::int64_t micros = statementMicros(session);
    const Timestamp system = localTimestamp(micros);
    offset = sessionOffset(session, micros);
    Timestamp shifted;
    OraError err;
    if (shiftTimestamp(system, systemOffsetMinutes(micros), offset, shifted, err) &&
        roundTimestamp(shifted, precision, out, err))
        return true;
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
    if (!parseTimestampText(stored, t) && !parseTimestampTzText(stored, t, offset)) {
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
    formatTimestampTz(t, offset, precisionArg(argv[1]), *f, out);
    resultText(ctx, out);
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
    if (sessionNow(ctx, precisionArg(argv[0]), now, offset)) resultText(ctx, timestampTzText(now, offset));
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
    const SessionContext* session = functionState(ctx).session;
    const int to = argc >= 2 ? static_cast<int>(sqlite3_value_int64(argv[1])) : sessionOffset(session, 0);
    OraError err;
    if (shiftTimestamp(t, from, to, r, err))
        resultTimestamp(ctx, r);
    else
        resultError(ctx, err);
}

// Text through NLS_TIMESTAMP_TZ_FORMAT ending in TZR: without a zone the session's offset,
// else the text's last word read as an offset ('+HH:MM'; a region name is ORA-01882).
bool parseTimestampTzNls(sqlite3_context* ctx, std::string_view text, Timestamp& t, int& offset, OraError& err) {
    const DateFormat* f = nlsTimestampTz(ctx);
    if (!f) return false;
    DateFormat head = *f;
    if (head.items.empty() || head.items.back().kind != DateFormatItem::Tzr) {
        err = oraError(3001, "unimplemented feature: text to TIMESTAMP WITH TIME ZONE without TZR at the end of "
                             "NLS_TIMESTAMP_TZ_FORMAT");
        return false;
    }
    head.items.pop_back();
    while (!head.items.empty() && head.items.back().kind == DateFormatItem::Literal &&
           head.items.back().text.find_first_not_of(' ') == std::string::npos)
        head.items.pop_back();
    const DateTime now = nowFor(head);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    OraError whole;
    if (parseTimestamp(text, head, now, t, whole)) {
        offset = sessionOffset(functionState(ctx).session, statementMicros(functionState(ctx).session));
        return true;
    }
    const std::size_t blank = text.find_last_of(' ');
    if (blank == std::string_view::npos) {
        err = whole;
        return false;
    }
    const std::string_view zone = text.substr(blank + 1);
    if (!parseTimestamp(text.substr(0, blank), head, now, t, err)) return false;
    if (parseZoneOffset(zone, offset)) return true;
    const bool region = (zone[0] >= 'A' && zone[0] <= 'Z') || (zone[0] >= 'a' && zone[0] <= 'z');
    err = region ? oraError(1882, "timezone region not found") : oraError(1857, "not a valid time zone");
    return false;
}

// ora_tstz_of(value, type code): a value going into a column WITH TIME ZONE. A DATE or
// TIMESTAMP takes the session's time zone, text is read through NLS_TIMESTAMP_TZ_FORMAT, a
// value WITH TIME ZONE and anything else pass unchanged (the assignment refuses other types).
void timestampTzOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string buffer;
    std::string_view stored;
    Timestamp t;
    int offset = 0;
    const auto source = static_cast<std::uint16_t>(sqlite3_value_int64(argv[1]));
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || !argText(argv[0], buffer, stored) ||
        parseTimestampTzText(stored, t, offset) ||
        !(source == 0 || source == kOraDate || source == kOraTimestamp || source == kOraVarchar2 ||
          source == kOraChar)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const SessionContext* session = functionState(ctx).session;
    if ((source == kOraDate || source == kOraTimestamp || source == 0) && parseTimestampText(stored, t)) {
        resultText(ctx, timestampTzText(t, sessionOffset(session, statementMicros(session))));
        return;
    }
    OraError err;
    if (parseTimestampTzNls(ctx, stored, t, offset, err))
        resultText(ctx, timestampTzText(t, offset));
    else if (err.code)
        resultError(ctx, err);
}

void sessionTimeZone(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, zoneText(sessionOffset(functionState(ctx).session, 0)));
}

void dbTimeZone(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, zoneText(0)); }

// ora_localtimestamp(precision): the statement's moment in the session's time zone, rounded
// to `precision` digits.
void localTimestampNow(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Timestamp now;
    int offset = 0;
    if (sessionNow(ctx, precisionArg(argv[0]), now, offset)) resultTimestamp(ctx, now);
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
