// Oracle's SQL functions and the engine's internal helpers as SQLite functions.
//
// registerOracleFunctions installs, on one session connection, a SQLite function "ora_<name>"
// for each row of kOracleFunctions. The binder types a call from the same table: a function's
// result is a fixed Oracle type or follows one of its arguments. Every function:
//  - takes Oracle's NULL rules: '' is NULL, a result that would be '' is NULL, and (except the
//    NULL-handling functions NVL, NVL2, DECODE, COALESCE, CONCAT and ||, and REPLACE's search
//    and replacement) a NULL argument gives NULL;
//  - converts arguments as Oracle does (a text where a number is needed reads as a number or
//    fails with ORA-01722; a text where a date is needed is a DATE's storage text or reads
//    through NLS_DATE_FORMAT; ora_text_to_date reads through NLS_DATE_FORMAT only);
//  - fails a statement through sqlite3_result_error with the full "ORA-nnnnn: text";
//  - never crashes on any argument (NULLs, blobs, huge numbers, negative lengths).
// Values are in storage form: NUMBER as an encoded BLOB (number_bytes.h: memcmp order is
// numeric order), DATE as TEXT 'YYYY-MM-DD HH24:MI:SS', RAW as BLOB (passed to text functions
// as hexadecimal text by the translator); INTEGER and REAL arguments read as numbers too.
// Numbers are computed exactly in decimal (number_arith.h). SUM and AVG are the
// aggregates ora_sum and ora_avg (number_aggregates.h). Functions that depend on the session
// (NLS_DATE_FORMAT, USER) read the SessionContext at call time; it must outlive the connection.
//
// Calling conventions that differ from Oracle's syntax:
//  - TRIM([LEADING|TRAILING|BOTH] [c] FROM s) is ora_trim(s[, c[, mode]]), mode 'LEADING',
//    'TRAILING' or 'BOTH' (default BOTH, c default ' ').
//  - ROUND, TRUNC and TO_CHAR decide between number and date by the first argument's storage
//    type (a TEXT that is a storage date is a date); when the binder knows the type it calls
//    ora_round_date, ora_trunc_date, ora_to_char_date or ora_to_char_number instead.
//  - ora_assign(value, sourceType, targetType, length, precision, scale, owner, table, column)
//    converts and checks a value for a column (see column_assign.h); sourceType is the OraType
//    code of the value's expression (0 when unknown), precision and scale -1 (or NULL) when
//    not given, length in bytes (minus the length in characters for a column of CHAR semantics,
//    NCHAR and NVARCHAR2).
#pragma once

#include <cstdint>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/common/ora_types.h"

struct sqlite3;

namespace localdb {

struct SessionContext;

// How a function's result type follows from its arguments.
enum class ResultRule : std::uint8_t {
    Fixed,         // always `type`
    SameAsArg,     // the type of argument `arg` (0-based)
    TextOfArg,     // CHAR when argument `arg` is CHAR, else VARCHAR2
    NumberOrDate,  // DATE when argument `arg` is DATE, else NUMBER
};

struct FunctionSignature {
    const char* sqliteName;  // the SQLite function, e.g. "ora_to_char"
    const char* oracleName;  // the Oracle function it implements; nullptr for internal helpers
    int minArgs;
    int maxArgs;  // at most 127 (SQLite's limit)
    ResultRule rule;
    OraType type;        // Fixed
    int arg;             // SameAsArg, TextOfArg, NumberOrDate
    bool deterministic;  // registered SQLITE_DETERMINISTIC
};

inline constexpr FunctionSignature kOracleFunctions[] = {
    // Conversion.
    {"ora_to_char", "TO_CHAR", 1, 3, ResultRule::Fixed, kOraVarchar2, 0, false},
    {"ora_to_date", "TO_DATE", 1, 3, ResultRule::Fixed, kOraDate, 0, false},
    {"ora_to_number", "TO_NUMBER", 1, 3, ResultRule::Fixed, kOraNumber, 0, true},
    // ora_bin(x, single) as the translator calls it: x as BINARY_FLOAT (single 1) or BINARY_DOUBLE.
    {"ora_bin", "TO_BINARY_DOUBLE", 1, 2, ResultRule::Fixed, kOraBinaryDouble, 0, true},
    {"ora_bin", "TO_BINARY_FLOAT", 1, 2, ResultRule::Fixed, kOraBinaryFloat, 0, true},
    // NULL handling.
    {"ora_nvl", "NVL", 2, 2, ResultRule::SameAsArg, kOraVarchar2, 0, true},
    {"ora_nvl2", "NVL2", 3, 3, ResultRule::SameAsArg, kOraVarchar2, 1, true},
    {"ora_decode", "DECODE", 3, 127, ResultRule::SameAsArg, kOraVarchar2, 2, true},
    {"ora_coalesce", "COALESCE", 2, 127, ResultRule::SameAsArg, kOraVarchar2, 0, true},
    // Characters.
    {"ora_substr", "SUBSTR", 2, 3, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_substrb", "SUBSTRB", 2, 3, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_instr", "INSTR", 2, 4, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_length", "LENGTH", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_lengthb", "LENGTHB", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_upper", "UPPER", 1, 1, ResultRule::TextOfArg, kOraVarchar2, 0, true},
    {"ora_lower", "LOWER", 1, 1, ResultRule::TextOfArg, kOraVarchar2, 0, true},
    {"ora_initcap", "INITCAP", 1, 1, ResultRule::TextOfArg, kOraVarchar2, 0, true},
    {"ora_lpad", "LPAD", 2, 3, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_rpad", "RPAD", 2, 3, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_trim", "TRIM", 1, 3, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_ltrim", "LTRIM", 1, 2, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_rtrim", "RTRIM", 1, 2, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_replace", "REPLACE", 2, 3, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_translate", "TRANSLATE", 3, 3, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_concat", "CONCAT", 2, 2, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_chr", "CHR", 1, 1, ResultRule::Fixed, kOraVarchar2, 0, true},
    // Regular expressions (regexp_pattern.h). REGEXP_LIKE is a condition: 1, 0 or NULL.
    {"ora_regexp_like", "REGEXP_LIKE", 2, 3, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_regexp_count", "REGEXP_COUNT", 2, 4, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_regexp_instr", "REGEXP_INSTR", 2, 7, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_regexp_substr", "REGEXP_SUBSTR", 2, 6, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_regexp_replace", "REGEXP_REPLACE", 2, 6, ResultRule::Fixed, kOraVarchar2, 0, true},
    // Numbers, characters and the session, beyond the common ones. DUMP and VSIZE are
    // translated with the argument's Oracle type (ora_dump below); LNNVL is a condition.
    {"ora_bitand", "BITAND", 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_remainder", "REMAINDER", 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_width_bucket", "WIDTH_BUCKET", 4, 4, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_nanvl", "NANVL", 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_ascii", "ASCII", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_instrb", "INSTRB", 2, 4, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_soundex", "SOUNDEX", 1, 1, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_asciistr", "ASCIISTR", 1, 1, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_unistr", "UNISTR", 1, 1, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_sys_context", "SYS_CONTEXT", 2, 3, ResultRule::Fixed, kOraVarchar2, 0, false},
    {"ora_userenv", "USERENV", 1, 1, ResultRule::Fixed, kOraVarchar2, 0, false},
    {"ora_sys_guid", "SYS_GUID", 0, 0, ResultRule::Fixed, kOraRaw, 0, false},
    {"ora_hextoraw", "HEXTORAW", 1, 1, ResultRule::Fixed, kOraRaw, 0, true},
    {"ora_rawtohex", "RAWTOHEX", 1, 1, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_compose", "COMPOSE", 1, 1, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_decompose", "DECOMPOSE", 1, 2, ResultRule::Fixed, kOraVarchar2, 0, true},
    // Numbers (ROUND and TRUNC also take dates).
    {"ora_abs", "ABS", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_round", "ROUND", 1, 2, ResultRule::NumberOrDate, kOraNumber, 0, true},
    {"ora_trunc", "TRUNC", 1, 2, ResultRule::NumberOrDate, kOraNumber, 0, true},
    {"ora_mod", "MOD", 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_ceil", "CEIL", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_floor", "FLOOR", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_sign", "SIGN", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_power", "POWER", 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_sqrt", "SQRT", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_greatest", "GREATEST", 1, 127, ResultRule::SameAsArg, kOraVarchar2, 0, true},
    {"ora_least", "LEAST", 1, 127, ResultRule::SameAsArg, kOraVarchar2, 0, true},
    // Dates and the session.
    {"ora_sysdate", "SYSDATE", 0, 0, ResultRule::Fixed, kOraDate, 0, false},
    {"ora_add_months", "ADD_MONTHS", 2, 2, ResultRule::Fixed, kOraDate, 0, false},
    {"ora_months_between", "MONTHS_BETWEEN", 2, 2, ResultRule::Fixed, kOraNumber, 0, false},
    {"ora_last_day", "LAST_DAY", 1, 1, ResultRule::Fixed, kOraDate, 0, false},
    {"ora_user", "USER", 0, 0, ResultRule::Fixed, kOraVarchar2, 0, false},
    // Timestamps (storage text 'YYYY-MM-DD HH24:MI:SS.FFFFFFFFF', ora_timestamp.h).
    {"ora_to_timestamp", "TO_TIMESTAMP", 1, 3, ResultRule::Fixed, kOraTimestamp, 0, false},
    // Exponentials, logarithms and trigonometry to NUMBER's precision (math_functions.cpp).
    {"ora_exp", "EXP", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_ln", "LN", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_log", "LOG", 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_sin", "SIN", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_cos", "COS", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_tan", "TAN", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_asin", "ASIN", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_acos", "ACOS", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_atan", "ATAN", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_atan2", "ATAN2", 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_sinh", "SINH", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_cosh", "COSH", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_tanh", "TANH", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    // NEXT_DAY and NEW_TIME; the NLS forms of the case functions and the sort key in BINARY;
    // the character set names and ids.
    {"ora_next_day", "NEXT_DAY", 2, 2, ResultRule::Fixed, kOraDate, 0, true},
    {"ora_new_time", "NEW_TIME", 3, 3, ResultRule::Fixed, kOraDate, 0, true},
    {"ora_nls_upper", "NLS_UPPER", 1, 2, ResultRule::TextOfArg, kOraVarchar2, 0, true},
    {"ora_nls_lower", "NLS_LOWER", 1, 2, ResultRule::TextOfArg, kOraVarchar2, 0, true},
    {"ora_nls_initcap", "NLS_INITCAP", 1, 2, ResultRule::TextOfArg, kOraVarchar2, 0, true},
    {"ora_nlssort", "NLSSORT", 1, 2, ResultRule::Fixed, kOraRaw, 0, true},
    {"ora_nls_charset_name", "NLS_CHARSET_NAME", 1, 1, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_nls_charset_id", "NLS_CHARSET_ID", 1, 1, ResultRule::Fixed, kOraNumber, 0, true},

    // Internal helpers the compiler emits.
    // a || b || ...: NULL counts as ''.
    {"ora_concat_all", nullptr, 1, 127, ResultRule::Fixed, kOraVarchar2, 0, true},
    // ora_rowid(objectId, rid): the ROWID text of a row.
    {"ora_rowid", nullptr, 2, 2, ResultRule::Fixed, kOraRowid, 0, true},
    // ora_rowid_rid(text, objectId): the RID a ROWID names in that table, -1 for a ROWID of
    // another table or file (matches no row), ORA-01410 for a malformed text.
    {"ora_rowid_rid", nullptr, 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    // ora_nls_session(parameter): the session's value of an NLS parameter (NLS_SESSION_PARAMETERS).
    {"ora_nls_session", nullptr, 1, 1, ResultRule::Fixed, kOraVarchar2, 0, false},
    // Implicit conversions: text -> number (ORA-01722), text -> date and date -> text
    // through NLS_DATE_FORMAT.
    {"ora_num", nullptr, 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_text_to_date", nullptr, 1, 1, ResultRule::Fixed, kOraDate, 0, false},
    {"ora_to_char_date", nullptr, 1, 3, ResultRule::Fixed, kOraVarchar2, 0, false},
    {"ora_to_char_number", nullptr, 1, 3, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_round_date", nullptr, 1, 2, ResultRule::Fixed, kOraDate, 0, false},
    {"ora_trunc_date", nullptr, 1, 2, ResultRule::Fixed, kOraDate, 0, false},
    // Date arithmetic: date + days, date - days, date - date (in days).
    {"ora_date_add", nullptr, 2, 2, ResultRule::Fixed, kOraDate, 0, false},
    {"ora_date_sub", nullptr, 2, 2, ResultRule::Fixed, kOraDate, 0, false},
    {"ora_date_diff", nullptr, 2, 2, ResultRule::Fixed, kOraNumber, 0, false},
    // Timestamps: text -> timestamp through NLS_TIMESTAMP_FORMAT; ora_to_char_ts(value,
    // precision[, model]); ora_localtimestamp(precision), the statement's moment; ora_ts_round(value,
    // precision) fits a value to a precision.
    {"ora_text_to_ts", nullptr, 1, 1, ResultRule::Fixed, kOraTimestamp, 0, false},
    {"ora_to_char_ts", nullptr, 2, 3, ResultRule::Fixed, kOraVarchar2, 0, false},
    {"ora_localtimestamp", nullptr, 1, 1, ResultRule::Fixed, kOraTimestamp, 0, false},
    {"ora_ts_round", nullptr, 2, 2, ResultRule::Fixed, kOraTimestamp, 0, true},
    // WITH TIME ZONE (text ' +HH:MM' after the timestamp's): SYSTIMESTAMP at the system's offset,
    // ora_current_timestamp(precision) in the session's time zone, ora_tstz_at(value[, offset])
    // the local timestamp of the same instant at an offset in minutes (default the session's).
    {"ora_systimestamp", nullptr, 0, 0, ResultRule::Fixed, kOraTimestampTz, 0, false},
    {"ora_current_timestamp", nullptr, 1, 1, ResultRule::Fixed, kOraTimestampTz, 0, false},
    {"ora_tstz_at", nullptr, 1, 2, ResultRule::Fixed, kOraTimestamp, 0, false},
    // ora_tstz_of(value, type code): a value going into a column WITH TIME ZONE.
    {"ora_tstz_of", nullptr, 2, 2, ResultRule::Fixed, kOraTimestampTz, 0, false},
    // Time zones: FROM_TZ(timestamp, zone), TO_TIMESTAMP_TZ(text[, model]), TZ_OFFSET(zone);
    // ora_tstz_in(value[, zone]) is AT TIME ZONE zone (AT LOCAL without it), ora_tstz_literal
    // a TIMESTAMP literal with a zone, ora_tstz_field(value, field) EXTRACT of a zone field,
    // ora_tstz_rezone(utc, value) the instant at UTC time `utc` in the zone of `value`.
    {"ora_from_tz", "FROM_TZ", 2, 2, ResultRule::Fixed, kOraTimestampTz, 0, false},
    {"ora_to_timestamp_tz", "TO_TIMESTAMP_TZ", 1, 2, ResultRule::Fixed, kOraTimestampTz, 0, false},
    {"ora_tz_offset", "TZ_OFFSET", 1, 1, ResultRule::Fixed, kOraVarchar2, 0, false},
    {"ora_tstz_at", "SYS_EXTRACT_UTC", 1, 1, ResultRule::Fixed, kOraTimestamp, 0, false},
    {"ora_tstz_in", nullptr, 1, 2, ResultRule::Fixed, kOraTimestampTz, 0, false},
    {"ora_tstz_literal", nullptr, 1, 1, ResultRule::Fixed, kOraTimestampTz, 0, false},
    {"ora_tstz_field", nullptr, 2, 2, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_tstz_rezone", nullptr, 2, 2, ResultRule::Fixed, kOraTimestampTz, 0, true},
    {"ora_sessiontimezone", nullptr, 0, 0, ResultRule::Fixed, kOraVarchar2, 0, false},
    {"ora_dbtimezone", nullptr, 0, 0, ResultRule::Fixed, kOraVarchar2, 0, true},
    // WITH LOCAL TIME ZONE (stored as UTC timestamp text): ora_ltz_of(value, type code) a value
    // going into the type; ora_ltz_at(value) its session local TIMESTAMP; ora_ltz_tstz(value) it
    // WITH TIME ZONE in the session's time zone; ora_to_char_ltz(value, precision[, model]).
    {"ora_ltz_of", nullptr, 2, 2, ResultRule::Fixed, kOraTimestampLtz, 0, false},
    {"ora_ltz_at", nullptr, 1, 1, ResultRule::Fixed, kOraTimestamp, 0, false},
    {"ora_ltz_tstz", nullptr, 1, 1, ResultRule::Fixed, kOraTimestampTz, 0, false},
    {"ora_to_char_ltz", nullptr, 2, 3, ResultRule::Fixed, kOraVarchar2, 0, false},
    // Intervals (storage texts, ora_interval.h): ora_interval_text(value, leading, fraction);
    // ora_ts_minus(a, b); ora_dt_add_ds|ym(datetime, interval, sign, asDate);
    // ora_interval_add(a, b, sign); ora_interval_neg(a); ora_interval_scale(a, n, divide);
    // ora_numtods|ym(n, unit); ora_interval_extract(a, field 0..5 YEAR..SECOND).
    {"ora_interval_text", nullptr, 3, 3, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_ts_minus", nullptr, 2, 2, ResultRule::Fixed, kOraIntervalDs, 0, true},
    {"ora_dt_add_ds", nullptr, 4, 4, ResultRule::Fixed, kOraTimestamp, 0, true},
    {"ora_dt_add_ym", nullptr, 4, 4, ResultRule::Fixed, kOraTimestamp, 0, true},
    {"ora_interval_add", nullptr, 3, 3, ResultRule::Fixed, kOraIntervalDs, 0, true},
    {"ora_interval_neg", nullptr, 1, 1, ResultRule::Fixed, kOraIntervalDs, 0, true},
    {"ora_interval_scale", nullptr, 3, 3, ResultRule::Fixed, kOraIntervalDs, 0, true},
    {"ora_numtods", nullptr, 2, 2, ResultRule::Fixed, kOraIntervalDs, 0, true},
    {"ora_numtoym", nullptr, 2, 2, ResultRule::Fixed, kOraIntervalYm, 0, true},
    {"ora_interval_extract", nullptr, 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    // BINARY_FLOAT and BINARY_DOUBLE (binary_float.h); `single` is 1 for BINARY_FLOAT.
    {"ora_bin_op", nullptr, 4, 4, ResultRule::Fixed, kOraBinaryDouble, 0, true},
    {"ora_bin_text", nullptr, 2, 2, ResultRule::Fixed, kOraVarchar2, 0, true},
    {"ora_bin_fn", nullptr, 3, 3, ResultRule::Fixed, kOraBinaryDouble, 0, true},
    // LOBs: ora_empty_lob(isBlob) (a value of no bytes, not NULL), ora_lob_length(lob, isBlob),
    // ora_lob_substr(lob, amount, offset, isBlob), ora_lob_instr(lob, pattern, offset, nth,
    // isBlob) count characters of a CLOB and bytes of a BLOB.
    {"ora_empty_lob", nullptr, 1, 1, ResultRule::Fixed, kOraClob, 0, true},
    {"ora_lob_length", nullptr, 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_lob_substr", nullptr, 4, 4, ResultRule::Fixed, kOraClob, 0, true},
    {"ora_lob_instr", nullptr, 5, 5, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_concat_lob", nullptr, 1, 127, ResultRule::Fixed, kOraClob, 0, true},
    // LENGTHB of NCHAR and NVARCHAR2 values, in AL16UTF16 bytes.
    {"ora_lengthb_national", nullptr, 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    // a + b, a - b, a * b, a / b and -a, exact (7 / 2 = 3.5, 1.15 * 7000 = 8050), ORA-01476
    // for a zero divisor, ORA-01426 past NUMBER's range.
    {"ora_add", nullptr, 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_sub", nullptr, 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_mul", nullptr, 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_div", nullptr, 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    {"ora_neg", nullptr, 1, 1, ResultRule::Fixed, kOraNumber, 0, true},
    // ora_native(n[, metadata]): SQLite's INTEGER of an integral number within 64 bits; a larger
    // integer as its nearest REAL, or with `metadata` as its digits (as the metadata keeps
    // sequence numbers past 64 bits); a REAL halfway between the integers around a fraction
    // (so that it compares with integers as the number does): for
    // the LIMIT arithmetic of ROWNUM bounds and lookups in the metadata's INTEGERs, never a
    // value a query returns.
    {"ora_native", nullptr, 1, 2, ResultRule::Fixed, kOraNumber, 0, true},
    // Blank-padded comparison of CHAR values: -1, 0 or 1 (NULL when either is NULL).
    {"ora_char_cmp", nullptr, 2, 2, ResultRule::Fixed, kOraNumber, 0, true},
    // The value converted and checked for a column; see the calling conventions above. Its
    // type is the column's (targetType); the row says VARCHAR2 only to keep the table uniform.
    {"ora_assign", nullptr, 9, 9, ResultRule::Fixed, kOraVarchar2, 0, false},
    // ora_dump(type, value[, format[, start[, length]]]): DUMP of a value of Oracle type code
    // `type` (dump_functions.cpp).
    {"ora_dump", nullptr, 2, 5, ResultRule::Fixed, kOraVarchar2, 0, true},
    // ora_standard_hash(type, value[, method]): STANDARD_HASH of a value of Oracle type code
    // `type` (hash_functions.cpp).
    {"ora_standard_hash", nullptr, 2, 3, ResultRule::Fixed, kOraRaw, 0, true},
};

// The row of a SQLite function name, or null.
const FunctionSignature* findFunctionSignature(std::string_view sqliteName);
// The row of an Oracle function name (upper case), or null.
const FunctionSignature* findOracleFunction(std::string_view oracleName);

// Registers every function of kOracleFunctions on `db`. `ctx` (may be null: NLS_DATE_FORMAT
// 'RR-MM-DD', USER NULL) must outlive the connection.
bool registerOracleFunctions(sqlite3* db, const SessionContext* ctx, OraError& err);

}  // namespace localdb
