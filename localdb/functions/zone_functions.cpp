// The functions of time zones over values WITH TIME ZONE (storage texts 'local +HH:MM [region]',
// ora_timestamp.h): FROM_TZ, TO_TIMESTAMP_TZ, TZ_OFFSET, AT TIME ZONE (ora_tstz_in), TIMESTAMP
// literals with a zone (ora_tstz_literal), EXTRACT of the zone fields (ora_tstz_field), an
// instant back in a value's zone after arithmetic (ora_tstz_rezone) and the conversion of
// values going into a column WITH TIME ZONE (ora_tstz_of).
#include <string>
#include <vector>

#include "localdb/common/ora_types.h"
#include "localdb/execution/session_context.h"
#include "localdb/functions/function_impls.h"
#include "localdb/functions/function_state.h"
#include "localdb/functions/session_zone.h"
#include "localdb/functions/sql_args.h"
#include "localdb/functions/zone_text.h"
#include "localdb/types/ora_timestamp.h"
#include "localdb/types/time_zone_region.h"

namespace localdb::fn {

namespace {

using Kind = DateFormatItem::Kind;

// The model of a timestamp literal's text, as the translator reads TIMESTAMP '...'.
constexpr std::string_view kLiteralModel = "YYYY-MM-DD HH24:MI:SS.FF";

bool isBlankLiteral(const DateFormatItem& it) {
    return it.kind == Kind::Literal && it.text.find_first_not_of(' ') == std::string::npos;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Where the zone of `text` starts, as the model's tail reads it: the last word (TZR), the last
// two (TZR TZD), or the last sign (TZH[:TZM]); npos when the text has no room for one.
std::size_t zoneStart(std::string_view text, bool region, bool abbreviation) {
    if (!region) {
        const std::size_t sign = text.find_last_of("+-");
        if (sign != std::string_view::npos && sign > 0) return sign;
        return text.find_last_of(' ');
    }
    std::size_t blank = text.find_last_of(' ');
    if (abbreviation && blank != std::string_view::npos) {
        const std::string_view head = trimmed(text.substr(0, blank));
        blank = head.find_last_of(' ');
    }
    return blank == std::string_view::npos ? blank : blank + 1;
}

bool parseLocal(std::string_view text, const DateFormat& model, Timestamp& local, OraError& err) {
    return parseTimestamp(text, model, nowFor(model), local, err);
}

bool storedTimestamp(sqlite3_context* ctx, std::string_view text, Timestamp& t, OraError& err) {
    if (parseTimestampText(text, t)) return true;
    const DateFormat* f = functionState(ctx).nlsTimestampFormat(err);
    return f && parseLocal(text, *f, t, err);
}

// A zone argument; `construct` names the use that takes no TZD after a region (null: FROM_TZ,
// which takes one).
bool zoneArg(sqlite3_value* v, TimeZoneSpec& zone, bool& isNull, OraError& err, const char* construct) {
    std::string buffer;
    std::string_view text;
    isNull = !argText(v, buffer, text);
    if (isNull) return true;
    if (!parseTimeZoneSpec(text, zone, err)) return false;
    if (construct && !zone.abbreviation.empty()) {
        err = oraError(3001, std::string("unimplemented feature: TZD in ") + construct);
        return false;
    }
    return true;
}

void resultZoned(sqlite3_context* ctx, bool ok, const std::string& out, const OraError& err) {
    if (ok)
        resultText(ctx, out);
    else if (err.code)
        resultError(ctx, err);
    else
        sqlite3_result_null(ctx);
}

// The local time before `start` through `head`, the zone from `start` on (TZR, or TZH with
// `elements` 1 or 2 for TZH[:TZM]).
bool readZone(std::string_view text, std::size_t start, const DateFormat& head, bool region, std::size_t elements,
              std::string& out, OraError& err) {
    std::string zoneText(trimmed(text.substr(start)));
    if (!region && elements == 1 && zoneText.find(':') == std::string::npos) zoneText += ":00";
    Timestamp local;
    TimeZoneSpec zone;
    if (!parseLocal(trimmed(text.substr(0, start)), head, local, err)) return false;
    if (!parseTimeZoneSpec(zoneText, zone, err)) {
        // TZR reads an offset out of range as no zone at all; TZH reads a word as no offset.
        if ((region && (err.code == 1874 || err.code == 1875)) || (!region && err.code == 1882))
            err = oraError(1857, "not a valid time zone");
        return false;
    }
    return zonedText(local, zone, out, err);
}

}  // namespace

const DateFormat* nlsTimestampTz(sqlite3_context* ctx) {
    const SessionContext* session = functionState(ctx).session;
    const std::string model = session ? session->nlsTimestampTzFormat : kDefaultTimestampTzFormat;
    OraError err;
    const DateFormat* f = functionState(ctx).timestampFormats.get(model, err);
    if (!f) resultError(ctx, err);
    return f;
}

bool readZonedText(sqlite3_context* ctx, std::string_view text, const DateFormat& model, std::string& out,
                   OraError& err) {
    std::size_t first = model.items.size();
    for (std::size_t k = 0; k < model.items.size(); ++k)
        if (model.items[k].kind >= Kind::Tzh && model.items[k].kind <= Kind::Tzd) {
            first = k;
            break;
        }
    // The zone elements this reading takes: TZR, TZR TZD, TZH, TZH:TZM, ending the model.
    std::vector<Kind> tail;
    for (std::size_t k = first; k < model.items.size(); ++k) {
        const DateFormatItem& it = model.items[k];
        if (it.kind == Kind::Literal && (isBlankLiteral(it) || it.text == ":")) continue;
        tail.push_back(it.kind);
    }
    const bool region = !tail.empty() && tail[0] == Kind::Tzr;
    const bool known = tail.empty() || (tail.size() == 1 && (tail[0] == Kind::Tzr || tail[0] == Kind::Tzh)) ||
                       (tail.size() == 2 && ((tail[0] == Kind::Tzr && tail[1] == Kind::Tzd) ||
                                             (tail[0] == Kind::Tzh && tail[1] == Kind::Tzm)));
    if (!known) {
        err = oraError(3001, "unimplemented feature: time zone elements of a model other than TZR [TZD] or "
                             "TZH[:TZM] at its end");
        return false;
    }
    DateFormat head = model;
    head.items.resize(first);
    while (!head.items.empty() && isBlankLiteral(head.items.back())) head.items.pop_back();
    text = trimmed(text);
    const SessionContext* session = functionState(ctx).session;
    Timestamp local;
    OraError whole;
    if (parseLocal(text, head, local, whole))
        return zonedText(local, sessionZone(session, statementMicros(session)), out, err);
    if (tail.empty()) {
        err = whole;
        return false;
    }
    // TZR TZD: the text may leave the abbreviation out.
    const bool abbreviation = region && tail.size() == 2;
    std::size_t start = zoneStart(text, region, abbreviation);
    if (abbreviation && start != std::string_view::npos) {
        const std::string_view word = text.substr(start, text.find(' ', start) - start);
        std::string found;
        if (!findTimeZoneRegion(word, found)) start = zoneStart(text, region, false);
    }
    if (start == std::string_view::npos) {
        err = whole;
        return false;
    }
    return readZone(text, start, head, region, tail.size(), out, err);
}

// ora_tstz_of(value, type code): a value going into a column WITH TIME ZONE. A DATE or
// TIMESTAMP takes the session's time zone, text is read through NLS_TIMESTAMP_TZ_FORMAT, a
// value WITH TIME ZONE and anything else pass unchanged (the assignment refuses other types).
void timestampTzOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string buffer;
    std::string_view stored, region;
    Timestamp t;
    int offset = 0;
    const auto source = static_cast<std::uint16_t>(sqlite3_value_int64(argv[1]));
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || !argText(argv[0], buffer, stored) ||
        (parseTimestampTzText(stored, t, offset, region) && consistentZone(t, offset, region)) ||
        !(source == 0 || source == kOraDate || source == kOraTimestamp || source == kOraVarchar2 ||
          source == kOraChar)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const SessionContext* session = functionState(ctx).session;
    std::string out;
    OraError err;
    if ((source == kOraDate || source == kOraTimestamp || source == 0) && parseTimestampText(stored, t)) {
        resultZoned(ctx, zonedText(t, sessionZone(session, statementMicros(session)), out, err), out, err);
        return;
    }
    const DateFormat* f = nlsTimestampTz(ctx);
    if (f) resultZoned(ctx, readZonedText(ctx, stored, *f, out, err), out, err);
}

// TO_TIMESTAMP_TZ(text[, model]): the model defaults to NLS_TIMESTAMP_TZ_FORMAT.
void toTimestampTz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string buffer, modelBuffer;
    std::string_view text, model;
    if (!argText(argv[0], buffer, text) || (argc >= 2 && !argText(argv[1], modelBuffer, model))) {
        sqlite3_result_null(ctx);
        return;
    }
    OraError err;
    const DateFormat* f = argc >= 2 ? functionState(ctx).timestampFormats.get(model, err) : nlsTimestampTz(ctx);
    if (!f) {
        if (argc >= 2) resultError(ctx, err);
        return;
    }
    std::string out;
    resultZoned(ctx, readZonedText(ctx, text, *f, out, err), out, err);
}

// FROM_TZ(timestamp, zone): the timestamp as the local time of the zone.
void fromTz(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string buffer;
    std::string_view stored;
    TimeZoneSpec zone;
    bool nullZone = false;
    OraError err;
    if (!argText(argv[0], buffer, stored)) {
        sqlite3_result_null(ctx);
        return;
    }
    Timestamp t;
    std::string out;
    const bool ok = storedTimestamp(ctx, stored, t, err) && zoneArg(argv[1], zone, nullZone, err, nullptr) && !nullZone &&
                    zonedText(t, zone, out, err);
    resultZoned(ctx, ok, out, err);
}

// TZ_OFFSET(zone): the zone's offset now, '+HH:MM'.
void tzOffset(sqlite3_context* ctx, int, sqlite3_value** argv) {
    TimeZoneSpec zone;
    bool nullZone = false;
    OraError err;
    if (!zoneArg(argv[0], zone, nullZone, err, "TZ_OFFSET")) {
        resultError(ctx, err);
    } else if (nullZone) {
        sqlite3_result_null(ctx);
    } else {
        const Timestamp now = utcTimestamp(statementMicros(functionState(ctx).session));
        resultText(ctx, zoneText(zoneOffsetAt(zone, now)));
    }
}

// ora_tstz_in(value WITH TIME ZONE[, zone]): the same instant in `zone` (AT TIME ZONE), or in
// the session's time zone (AT LOCAL).
void timestampTzIn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string buffer;
    std::string_view stored, region;
    Timestamp local, utc;
    int offset = 0;
    if (!argText(argv[0], buffer, stored)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!parseTimestampTzText(stored, local, offset, region)) {
        resultError(ctx, oraError(1858));
        return;
    }
    OraError err;
    std::string out;
    TimeZoneSpec zone;
    bool nullZone = false;
    if (!shiftTimestamp(local, offset, 0, utc, err)) {
        resultError(ctx, err);
        return;
    }
    if (argc >= 2) {
        if (!zoneArg(argv[1], zone, nullZone, err, "AT TIME ZONE") || nullZone) {
            resultZoned(ctx, false, out, err);
            return;
        }
    } else {
        zone = sessionZone(functionState(ctx).session, utcMicros(utc));
    }
    resultZoned(ctx, instantInZone(utc, zone, out, err), out, err);
}

// ora_tstz_literal(text): TIMESTAMP 'YYYY-MM-DD HH24:MI:SS[.FF] zone'.
void timestampTzLiteral(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string buffer;
    std::string_view text;
    if (!argText(argv[0], buffer, text)) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string_view local, zoneText;
    OraError err;
    std::string out;
    Timestamp t;
    TimeZoneSpec zone;
    const DateFormat* f = functionState(ctx).timestampFormats.get(kLiteralModel, err);
    const bool ok = f && splitZonedLiteral(text, local, zoneText) && parseLocal(local, *f, t, err) &&
                    parseTimeZoneSpec(zoneText, zone, err) && zonedText(t, zone, out, err);
    if (!ok && !err.code) err = oraError(1840, "input value not long enough for date format");
    resultZoned(ctx, ok, out, err);
}

// ora_tstz_field(value, field): EXTRACT(TIMEZONE_HOUR | TIMEZONE_MINUTE | TIMEZONE_REGION |
// TIMEZONE_ABBR FROM value).
void timestampTzField(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string buffer, fieldBuffer;
    std::string_view stored, field, region;
    Timestamp local;
    int offset = 0;
    if (!argText(argv[0], buffer, stored) || !argText(argv[1], fieldBuffer, field)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!parseTimestampTzText(stored, local, offset, region)) {
        resultError(ctx, oraError(1858));
        return;
    }
    if (field == "TIMEZONE_HOUR") {
        sqlite3_result_int(ctx, offset / 60);
    } else if (field == "TIMEZONE_MINUTE") {
        sqlite3_result_int(ctx, offset % 60);
    } else if (field == "TIMEZONE_REGION") {
        resultText(ctx, region.empty() ? std::string_view("UNKNOWN") : region);
    } else {
        std::string abbreviation;
        if (region.empty())
            resultText(ctx, "UNK");
        else if (zoneAbbreviation(local, offset, region, abbreviation))
            resultText(ctx, abbreviation);
        else
            resultError(ctx, oraError(3001, "unimplemented feature: TIMEZONE_ABBR of time zone region " +
                                                std::string(region)));
    }
}

// ora_tstz_rezone(utc timestamp, value WITH TIME ZONE): the instant whose UTC time is the first
// argument, in the second's zone (its region, or its offset).
void timestampTzRezone(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string utcBuffer, zonedBuffer;
    std::string_view utcText, zoned, region;
    Timestamp utc, local;
    int offset = 0;
    if (!argText(argv[0], utcBuffer, utcText) || !argText(argv[1], zonedBuffer, zoned)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!parseTimestampText(utcText, utc) || !parseTimestampTzText(zoned, local, offset, region)) {
        resultError(ctx, oraError(1858));
        return;
    }
    TimeZoneSpec zone;
    zone.offsetMinutes = offset;
    zone.region = std::string(region);
    std::string out;
    OraError err;
    resultZoned(ctx, instantInZone(utc, zone, out, err), out, err);
}

}  // namespace localdb::fn
