// Registration of kOracleFunctions on a connection: each row is bound to its implementation
// by SQLite name; a row without one is a build fault reported as ORA-00600.
#include "localdb/functions/register_functions.h"

#include <sqlite3.h>

#include <memory>
#include <new>
#include <string>

#include "localdb/execution/session_context.h"
#include "localdb/functions/binary_aggregates.h"
#include "localdb/functions/function_impls.h"
#include "localdb/functions/function_state.h"
#include "localdb/functions/ignore_nulls_windows.h"
#include "localdb/functions/interval_aggregates.h"
#include "localdb/functions/listagg_aggregate.h"
#include "localdb/functions/number_aggregates.h"
#include "localdb/types/nls_active.h"
#include "localdb/types/nls_settings.h"

namespace localdb {

namespace {

struct Binding {
    const char* sqliteName;
    fn::Impl impl;
};

// No exception may cross into SQLite: an allocation that fails fails the statement instead.
// The call converts with its session's NLS settings (nls_active.h).
template <fn::Impl F>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const SessionContext* session = static_cast<const FunctionState*>(sqlite3_user_data(ctx))->session;
    const ActiveNlsScope nls(session ? std::string_view(session->nlsNumericCharacters) : kDatabaseNumericCharacters,
                             session ? session->nlsFirstWeekday : 0);
    try {
        F(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (...) {
        sqlite3_result_error(ctx, "ORA-00600: internal error code, arguments: [function]", -1);
    }
}

constexpr Binding kBindings[] = {
    {"ora_to_char", guarded<fn::toChar>},
    {"ora_to_date", guarded<fn::toDate>},
    {"ora_to_number", guarded<fn::toNumber>},
    {"ora_nvl", guarded<fn::nvl>},
    {"ora_nvl2", guarded<fn::nvl2>},
    {"ora_decode", guarded<fn::decode>},
    {"ora_coalesce", guarded<fn::coalesce>},
    {"ora_substr", guarded<fn::substr>},
    {"ora_substrb", guarded<fn::substrb>},
    {"ora_instr", guarded<fn::instr>},
    {"ora_length", guarded<fn::length>},
    {"ora_lengthb", guarded<fn::lengthb>},
    {"ora_upper", guarded<fn::upper>},
    {"ora_lower", guarded<fn::lower>},
    {"ora_initcap", guarded<fn::initcap>},
    {"ora_lpad", guarded<fn::lpad>},
    {"ora_rpad", guarded<fn::rpad>},
    {"ora_trim", guarded<fn::trim>},
    {"ora_ltrim", guarded<fn::ltrim>},
    {"ora_rtrim", guarded<fn::rtrim>},
    {"ora_replace", guarded<fn::replace>},
    {"ora_translate", guarded<fn::translate>},
    {"ora_concat", guarded<fn::concat>},
    {"ora_chr", guarded<fn::chr>},
    // Regular expressions.
    {"ora_regexp_like", guarded<fn::regexpLike>},
    {"ora_regexp_count", guarded<fn::regexpCount>},
    {"ora_regexp_instr", guarded<fn::regexpInstr>},
    {"ora_regexp_substr", guarded<fn::regexpSubstr>},
    {"ora_regexp_replace", guarded<fn::regexpReplace>},
    // Numbers, characters and the session, beyond the common ones.
    {"ora_bitand", guarded<fn::bitAnd>},
    {"ora_remainder", guarded<fn::remainder>},
    {"ora_width_bucket", guarded<fn::widthBucket>},
    {"ora_nanvl", guarded<fn::nanvl>},
    {"ora_ascii", guarded<fn::ascii>},
    {"ora_instrb", guarded<fn::instrb>},
    {"ora_soundex", guarded<fn::soundex>},
    {"ora_asciistr", guarded<fn::asciistr>},
    {"ora_unistr", guarded<fn::unistr>},
    {"ora_sys_context", guarded<fn::sysContext>},
    {"ora_userenv", guarded<fn::userenv>},
    {"ora_sys_guid", guarded<fn::sysGuid>},
    {"ora_dump", guarded<fn::dump>},
    {"ora_hextoraw", guarded<fn::hextoraw>},
    {"ora_rawtohex", guarded<fn::rawtohex>},
    {"ora_compose", guarded<fn::compose>},
    {"ora_decompose", guarded<fn::decompose>},
    {"ora_abs", guarded<fn::abs>},
    {"ora_round", guarded<fn::round>},
    {"ora_trunc", guarded<fn::trunc>},
    {"ora_mod", guarded<fn::mod>},
    {"ora_ceil", guarded<fn::ceil>},
    {"ora_floor", guarded<fn::floor>},
    {"ora_sign", guarded<fn::sign>},
    {"ora_power", guarded<fn::power>},
    {"ora_sqrt", guarded<fn::sqrt>},
    {"ora_greatest", guarded<fn::greatest>},
    {"ora_least", guarded<fn::least>},
    {"ora_sysdate", guarded<fn::sysdate>},
    {"ora_add_months", guarded<fn::addMonths>},
    {"ora_months_between", guarded<fn::monthsBetween>},
    {"ora_last_day", guarded<fn::lastDay>},
    {"ora_user", guarded<fn::user>},
    // Mathematics, NEXT_DAY, NEW_TIME and the NLS functions.
    {"ora_exp", guarded<fn::exp>},
    {"ora_ln", guarded<fn::ln>},
    {"ora_log", guarded<fn::log>},
    {"ora_sin", guarded<fn::sin>},
    {"ora_cos", guarded<fn::cos>},
    {"ora_tan", guarded<fn::tan>},
    {"ora_asin", guarded<fn::asin>},
    {"ora_acos", guarded<fn::acos>},
    {"ora_atan", guarded<fn::atan>},
    {"ora_atan2", guarded<fn::atan2>},
    {"ora_sinh", guarded<fn::sinh>},
    {"ora_cosh", guarded<fn::cosh>},
    {"ora_tanh", guarded<fn::tanh>},
    {"ora_next_day", guarded<fn::nextDay>},
    {"ora_new_time", guarded<fn::newTime>},
    {"ora_nls_upper", guarded<fn::nlsUpper>},
    {"ora_nls_lower", guarded<fn::nlsLower>},
    {"ora_nls_initcap", guarded<fn::nlsInitcap>},
    {"ora_nlssort", guarded<fn::nlssort>},
    {"ora_nls_charset_name", guarded<fn::nlsCharsetName>},
    {"ora_nls_charset_id", guarded<fn::nlsCharsetId>},
    {"ora_standard_hash", guarded<fn::standardHash>},
    {"ora_concat_all", guarded<fn::concat>},
    {"ora_rowid", guarded<fn::rowid>},
    {"ora_rowid_rid", guarded<fn::rowidRid>},
    {"ora_nls_session", guarded<fn::nlsSession>},
    {"ora_num", guarded<fn::num>},
    {"ora_text_to_date", guarded<fn::textToDate>},
    {"ora_to_char_date", guarded<fn::toCharDate>},
    {"ora_to_char_number", guarded<fn::toCharNumber>},
    {"ora_round_date", guarded<fn::roundDate>},
    {"ora_trunc_date", guarded<fn::truncDate>},
    {"ora_date_add", guarded<fn::dateAdd>},
    {"ora_date_sub", guarded<fn::dateSub>},
    {"ora_date_diff", guarded<fn::dateDiff>},
    {"ora_add", guarded<fn::add>},
    {"ora_sub", guarded<fn::subtract>},
    {"ora_mul", guarded<fn::multiply>},
    {"ora_div", guarded<fn::div>},
    {"ora_neg", guarded<fn::negate>},
    {"ora_native", guarded<fn::native>},
    {"ora_char_cmp", guarded<fn::charCmp>},
    {"ora_assign", guarded<fn::assign>},
    {"ora_to_timestamp", guarded<fn::toTimestamp>},
    {"ora_text_to_ts", guarded<fn::textToTimestamp>},
    {"ora_to_char_ts", guarded<fn::toCharTimestamp>},
    {"ora_localtimestamp", guarded<fn::localTimestampNow>},
    {"ora_ts_round", guarded<fn::roundTimestampTo>},
    {"ora_systimestamp", guarded<fn::sysTimestamp>},
    {"ora_empty_lob", guarded<fn::emptyLob>},
    {"ora_lob_length", guarded<fn::lobLength>},
    {"ora_lob_substr", guarded<fn::lobSubstr>},
    {"ora_lob_instr", guarded<fn::lobInstr>},
    {"ora_concat_lob", guarded<fn::concatLob>},
    {"ora_lengthb_national", guarded<fn::lengthbNational>},
    {"ora_current_timestamp", guarded<fn::currentTimestamp>},
    {"ora_tstz_at", guarded<fn::timestampTzAt>},
    {"ora_tstz_of", guarded<fn::timestampTzOf>},
    {"ora_from_tz", guarded<fn::fromTz>},
    {"ora_to_timestamp_tz", guarded<fn::toTimestampTz>},
    {"ora_tz_offset", guarded<fn::tzOffset>},
    {"ora_tstz_in", guarded<fn::timestampTzIn>},
    {"ora_tstz_literal", guarded<fn::timestampTzLiteral>},
    {"ora_tstz_field", guarded<fn::timestampTzField>},
    {"ora_tstz_rezone", guarded<fn::timestampTzRezone>},
    {"ora_sessiontimezone", guarded<fn::sessionTimeZone>},
    {"ora_dbtimezone", guarded<fn::dbTimeZone>},
    {"ora_ltz_of", guarded<fn::timestampLtzOf>},
    {"ora_ltz_at", guarded<fn::timestampLtzAt>},
    {"ora_ltz_tstz", guarded<fn::timestampLtzTz>},
    {"ora_to_char_ltz", guarded<fn::toCharTimestampLtz>},
    {"ora_interval_text", guarded<fn::intervalText>},
    {"ora_ts_minus", guarded<fn::timestampMinus>},
    {"ora_dt_add_ds", guarded<fn::datetimeAddDs>},
    {"ora_dt_add_ym", guarded<fn::datetimeAddYm>},
    {"ora_interval_add", guarded<fn::intervalAdd>},
    {"ora_interval_neg", guarded<fn::intervalNegate>},
    {"ora_interval_scale", guarded<fn::intervalScale>},
    {"ora_numtods", guarded<fn::numToDsInterval>},
    {"ora_numtoym", guarded<fn::numToYmInterval>},
    {"ora_interval_extract", guarded<fn::intervalExtract>},
    {"ora_bin", guarded<fn::toBinary>},
    {"ora_bin_op", guarded<fn::binaryOperation>},
    {"ora_bin_text", guarded<fn::binaryToText>},
    {"ora_bin_fn", guarded<fn::binaryFunction>},
};

fn::Impl implOf(std::string_view name) {
    for (const Binding& b : kBindings)
        if (name == b.sqliteName) return b.impl;
    return nullptr;
}

void release(void* p) {
    auto* state = static_cast<FunctionState*>(p);
    if (--state->references == 0) delete state;
}

}  // namespace

const FunctionSignature* findFunctionSignature(std::string_view sqliteName) {
    for (const FunctionSignature& s : kOracleFunctions)
        if (sqliteName == s.sqliteName) return &s;
    return nullptr;
}

const FunctionSignature* findOracleFunction(std::string_view oracleName) {
    for (const FunctionSignature& s : kOracleFunctions)
        if (s.oracleName && oracleName == s.oracleName) return &s;
    return nullptr;
}

bool registerOracleFunctions(sqlite3* db, const SessionContext* ctx, OraError& err) {
    auto owned = std::make_unique<FunctionState>();
    owned->session = ctx;
    // One reference for this function while it registers, released at its end.
    owned->references = 1;
    FunctionState* state = owned.release();
    bool ok = true;
    for (const FunctionSignature& s : kOracleFunctions) {
        const fn::Impl impl = implOf(s.sqliteName);
        if (!impl) {
            err = oraError(600, std::string("internal error code, arguments: [no implementation of ") +
                                    s.sqliteName + "]");
            ok = false;
            break;
        }
        const int flags = SQLITE_UTF8 | (s.deterministic ? SQLITE_DETERMINISTIC : 0);
        // Few argument counts: one registration each, so that SQLite checks the count; a long
        // range (DECODE, COALESCE, ...) takes any count and the function checks it.
        const bool each = s.maxArgs - s.minArgs <= 3;
        for (int n = each ? s.minArgs : -1; n <= (each ? s.maxArgs : -1); ++n) {
            ++state->references;
            const int rc = sqlite3_create_function_v2(db, s.sqliteName, n, flags, state, impl, nullptr,
                                                      nullptr, release);
            if (rc != SQLITE_OK) {
                // SQLite has called release for the failed registration.
                err = oraError(600,
                               std::string("internal error code, arguments: [") + sqlite3_errstr(rc) + "]");
                ok = false;
                break;
            }
        }
        if (!ok) break;
    }
    release(state);
    return ok && registerNumberAggregates(db, err) && registerListagg(db, err) &&
           registerIgnoreNullsWindows(db, err) && registerIntervalAggregates(db, err) &&
           registerBinaryAggregates(db, err);
}

}  // namespace localdb
