// SQL functions of values WITH LOCAL TIME ZONE, stored as the UTC timestamp text of their
// instant (types/ora_timestamp_ltz.h): the conversion of a value going into that type, the
// session's local time of a stored value (as a TIMESTAMP or as a value WITH TIME ZONE), and its
// TO_CHAR. The session's offset is always the one at the value's own instant.
#include "localdb/common/ora_types.h"
#include "localdb/functions/function_impls.h"
#include "localdb/functions/function_state.h"
#include "localdb/functions/session_local_time.h"
#include "localdb/functions/session_zone.h"
#include "localdb/functions/sql_args.h"
#include "localdb/types/ora_timestamp.h"

namespace localdb::fn {

namespace {

bool isTextSource(std::uint16_t code) {
    return code == kOraVarchar2 || code == kOraChar || code == kOraLong || code == kOraClob;
}

// Reads argument 0 as a stored UTC timestamp: false with the result set (NULL, or ORA-01858).
bool storedUtc(sqlite3_context* ctx, sqlite3_value* v, Timestamp& utc) {
    std::string buffer;
    std::string_view stored;
    if (!argText(v, buffer, stored)) {
        sqlite3_result_null(ctx);
        return false;
    }
    if (parseTimestampText(stored, utc)) return true;
    resultError(ctx, oraError(1858));
    return false;
}

}  // namespace

// ora_ltz_of(value, type code): a value going into TIMESTAMP WITH LOCAL TIME ZONE, as the UTC
// text of its instant. A DATE or TIMESTAMP is a local time of the session, as is a text read
// through NLS_TIMESTAMP_FORMAT; a value WITH TIME ZONE keeps its instant; a value WITH LOCAL
// TIME ZONE and anything else pass unchanged (the assignment refuses other types).
void timestampLtzOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string buffer;
    std::string_view stored;
    const auto source = static_cast<std::uint16_t>(sqlite3_value_int64(argv[1]));
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || source == kOraTimestampLtz ||
        !argText(argv[0], buffer, stored)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    Timestamp t, utc;
    OraError err;
    int offset = 0;
    const SessionContext* session = functionState(ctx).session;
    if (source == kOraTimestampTz) {
        if (!parseTimestampTzText(stored, t, offset)) {
            resultError(ctx, oraError(1858));
            return;
        }
        if (shiftTimestamp(t, offset, 0, utc, err))
            resultText(ctx, timestampText(utc));
        else
            resultError(ctx, err);
        return;
    }
    if (isTextSource(source)) {
        const DateFormat* f = functionState(ctx).nlsTimestampFormat(err);
        if (!f || !parseTimestamp(stored, *f, nowFor(*f), t, err)) {
            resultError(ctx, err);
            return;
        }
    } else if (!((source == kOraDate || source == kOraTimestamp || source == 0) &&
                 parseTimestampText(stored, t))) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    if (utcOfSessionLocal(session, t, utc, err))
        resultText(ctx, timestampText(utc));
    else
        resultError(ctx, err);
}

// ora_ltz_at(stored): the session's local time of a stored value, as a TIMESTAMP.
void timestampLtzAt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Timestamp utc, local;
    if (!storedUtc(ctx, argv[0], utc)) return;
    OraError err;
    if (sessionLocalOf(functionState(ctx).session, utc, local, err))
        resultText(ctx, timestampText(local));
    else
        resultError(ctx, err);
}

// ora_ltz_tstz(stored): a stored value as a value WITH TIME ZONE in the session's time zone.
void timestampLtzTz(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Timestamp utc, local;
    if (!storedUtc(ctx, argv[0], utc)) return;
    const SessionContext* session = functionState(ctx).session;
    const int offset = sessionOffsetAt(session, utc);
    OraError err;
    if (shiftTimestamp(utc, 0, offset, local, err))
        resultText(ctx, timestampTzText(local, offset, sessionZone(session, utcMicros(utc)).region));
    else
        resultError(ctx, err);
}

// ora_to_char_ltz(stored, precision[, model]): TO_CHAR of the session's local time, through
// NLS_TIMESTAMP_FORMAT without a model.
void toCharTimestampLtz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Timestamp utc, local;
    if (!storedUtc(ctx, argv[0], utc)) return;
    OraError err;
    const DateFormat* f = nullptr;
    if (argc >= 3) {
        std::string buffer;
        std::string_view model;
        if (!argText(argv[2], buffer, model)) {
            sqlite3_result_null(ctx);
            return;
        }
        f = functionState(ctx).timestampFormats.get(model, err);
    } else {
        f = functionState(ctx).nlsTimestampFormat(err);
    }
    if (!f) {
        resultError(ctx, err);
        return;
    }
    // The zone elements print the session's time zone, the one the value is shown in.
    const SessionContext* session = functionState(ctx).session;
    const int offset = sessionOffsetAt(session, utc);
    if (!shiftTimestamp(utc, 0, offset, local, err)) {
        resultError(ctx, err);
        return;
    }
    const std::int64_t p = sqlite3_value_int64(argv[1]);
    std::string out;
    if (formatTimestampTz(local, offset, sessionZone(session, utcMicros(utc)).region,
                          p < 0 ? 0 : p > 9 ? 9 : static_cast<int>(p), *f, out, err))
        resultText(ctx, out);
    else
        resultError(ctx, err);
}

}  // namespace localdb::fn
