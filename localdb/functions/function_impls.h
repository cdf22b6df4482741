// The SQLite implementations behind kOracleFunctions, one per SQLite name, grouped in files by
// kind (conversion, text, number, date, NULL handling). Each reads its FunctionState through
// sqlite3_user_data and follows the rules written at the top of register_functions.h.
#pragma once

#include <sqlite3.h>

namespace localdb::fn {

using Impl = void (*)(sqlite3_context*, int, sqlite3_value**);

// conversion_functions.cpp
void toChar(sqlite3_context*, int, sqlite3_value**);
void toCharDate(sqlite3_context*, int, sqlite3_value**);
void toCharNumber(sqlite3_context*, int, sqlite3_value**);
void toDate(sqlite3_context*, int, sqlite3_value**);
void toNumber(sqlite3_context*, int, sqlite3_value**);
void num(sqlite3_context*, int, sqlite3_value**);
void textToDate(sqlite3_context*, int, sqlite3_value**);
void rowid(sqlite3_context*, int, sqlite3_value**);
void rowidRid(sqlite3_context*, int, sqlite3_value**);
void assign(sqlite3_context*, int, sqlite3_value**);

// binary_functions.cpp
void toBinary(sqlite3_context*, int, sqlite3_value**);
void binaryOperation(sqlite3_context*, int, sqlite3_value**);
void binaryToText(sqlite3_context*, int, sqlite3_value**);
void binaryFunction(sqlite3_context*, int, sqlite3_value**);

// character_code_functions.cpp
void chr(sqlite3_context*, int, sqlite3_value**);

// regexp_functions.cpp
void regexpLike(sqlite3_context*, int, sqlite3_value**);
void regexpCount(sqlite3_context*, int, sqlite3_value**);
void regexpInstr(sqlite3_context*, int, sqlite3_value**);
void regexpSubstr(sqlite3_context*, int, sqlite3_value**);
void regexpReplace(sqlite3_context*, int, sqlite3_value**);

// number_more_functions.cpp
void bitAnd(sqlite3_context*, int, sqlite3_value**);
void remainder(sqlite3_context*, int, sqlite3_value**);
void widthBucket(sqlite3_context*, int, sqlite3_value**);
void nanvl(sqlite3_context*, int, sqlite3_value**);

// text_more_functions.cpp
void ascii(sqlite3_context*, int, sqlite3_value**);
void instrb(sqlite3_context*, int, sqlite3_value**);
void soundex(sqlite3_context*, int, sqlite3_value**);
void asciistr(sqlite3_context*, int, sqlite3_value**);
void unistr(sqlite3_context*, int, sqlite3_value**);

// session_functions.cpp
void sysContext(sqlite3_context*, int, sqlite3_value**);
void userenv(sqlite3_context*, int, sqlite3_value**);
void sysGuid(sqlite3_context*, int, sqlite3_value**);

// raw_functions.cpp
void hextoraw(sqlite3_context*, int, sqlite3_value**);
void rawtohex(sqlite3_context*, int, sqlite3_value**);

// unicode_functions.cpp
void compose(sqlite3_context*, int, sqlite3_value**);
void decompose(sqlite3_context*, int, sqlite3_value**);

// dump_functions.cpp
void dump(sqlite3_context*, int, sqlite3_value**);

// text_functions.cpp
void substr(sqlite3_context*, int, sqlite3_value**);
void substrb(sqlite3_context*, int, sqlite3_value**);
void instr(sqlite3_context*, int, sqlite3_value**);
void length(sqlite3_context*, int, sqlite3_value**);
void lengthb(sqlite3_context*, int, sqlite3_value**);
void upper(sqlite3_context*, int, sqlite3_value**);
void lower(sqlite3_context*, int, sqlite3_value**);
void initcap(sqlite3_context*, int, sqlite3_value**);
void lpad(sqlite3_context*, int, sqlite3_value**);
void rpad(sqlite3_context*, int, sqlite3_value**);
void trim(sqlite3_context*, int, sqlite3_value**);
void ltrim(sqlite3_context*, int, sqlite3_value**);
void rtrim(sqlite3_context*, int, sqlite3_value**);
void replace(sqlite3_context*, int, sqlite3_value**);
void translate(sqlite3_context*, int, sqlite3_value**);
void concat(sqlite3_context*, int, sqlite3_value**);
void charCmp(sqlite3_context*, int, sqlite3_value**);

// number_functions.cpp
void abs(sqlite3_context*, int, sqlite3_value**);
void round(sqlite3_context*, int, sqlite3_value**);
void trunc(sqlite3_context*, int, sqlite3_value**);
void mod(sqlite3_context*, int, sqlite3_value**);
void ceil(sqlite3_context*, int, sqlite3_value**);
void floor(sqlite3_context*, int, sqlite3_value**);
void sign(sqlite3_context*, int, sqlite3_value**);
void power(sqlite3_context*, int, sqlite3_value**);
void add(sqlite3_context*, int, sqlite3_value**);
void subtract(sqlite3_context*, int, sqlite3_value**);
void multiply(sqlite3_context*, int, sqlite3_value**);
void div(sqlite3_context*, int, sqlite3_value**);
void negate(sqlite3_context*, int, sqlite3_value**);
void native(sqlite3_context*, int, sqlite3_value**);

// date_functions.cpp
void sysdate(sqlite3_context*, int, sqlite3_value**);
void addMonths(sqlite3_context*, int, sqlite3_value**);
void monthsBetween(sqlite3_context*, int, sqlite3_value**);
void lastDay(sqlite3_context*, int, sqlite3_value**);
void roundDate(sqlite3_context*, int, sqlite3_value**);
void truncDate(sqlite3_context*, int, sqlite3_value**);
void dateAdd(sqlite3_context*, int, sqlite3_value**);
void dateSub(sqlite3_context*, int, sqlite3_value**);
void dateDiff(sqlite3_context*, int, sqlite3_value**);

// interval_functions.cpp
void intervalText(sqlite3_context*, int, sqlite3_value**);
void timestampMinus(sqlite3_context*, int, sqlite3_value**);
void datetimeAddDs(sqlite3_context*, int, sqlite3_value**);
void datetimeAddYm(sqlite3_context*, int, sqlite3_value**);
void intervalAdd(sqlite3_context*, int, sqlite3_value**);
void intervalNegate(sqlite3_context*, int, sqlite3_value**);
void intervalScale(sqlite3_context*, int, sqlite3_value**);
void numToDsInterval(sqlite3_context*, int, sqlite3_value**);
void numToYmInterval(sqlite3_context*, int, sqlite3_value**);
void intervalExtract(sqlite3_context*, int, sqlite3_value**);

// timestamp_functions.cpp
void toTimestamp(sqlite3_context*, int, sqlite3_value**);
void textToTimestamp(sqlite3_context*, int, sqlite3_value**);
void toCharTimestamp(sqlite3_context*, int, sqlite3_value**);
void localTimestampNow(sqlite3_context*, int, sqlite3_value**);
void roundTimestampTo(sqlite3_context*, int, sqlite3_value**);
void sysTimestamp(sqlite3_context*, int, sqlite3_value**);
void currentTimestamp(sqlite3_context*, int, sqlite3_value**);
void timestampTzAt(sqlite3_context*, int, sqlite3_value**);
void sessionTimeZone(sqlite3_context*, int, sqlite3_value**);
void dbTimeZone(sqlite3_context*, int, sqlite3_value**);

// zone_functions.cpp
void timestampTzOf(sqlite3_context*, int, sqlite3_value**);
void toTimestampTz(sqlite3_context*, int, sqlite3_value**);
void fromTz(sqlite3_context*, int, sqlite3_value**);
void tzOffset(sqlite3_context*, int, sqlite3_value**);
void timestampTzIn(sqlite3_context*, int, sqlite3_value**);
void timestampTzLiteral(sqlite3_context*, int, sqlite3_value**);
void timestampTzField(sqlite3_context*, int, sqlite3_value**);
void timestampTzRezone(sqlite3_context*, int, sqlite3_value**);
// timestamp_ltz_functions.cpp
void timestampLtzOf(sqlite3_context*, int, sqlite3_value**);
void timestampLtzAt(sqlite3_context*, int, sqlite3_value**);
void timestampLtzTz(sqlite3_context*, int, sqlite3_value**);
void toCharTimestampLtz(sqlite3_context*, int, sqlite3_value**);

// lob_functions.cpp
void emptyLob(sqlite3_context*, int, sqlite3_value**);
void lobLength(sqlite3_context*, int, sqlite3_value**);
void lobSubstr(sqlite3_context*, int, sqlite3_value**);
void lobInstr(sqlite3_context*, int, sqlite3_value**);
void concatLob(sqlite3_context*, int, sqlite3_value**);

// national_functions.cpp
void lengthbNational(sqlite3_context*, int, sqlite3_value**);

// null_functions.cpp
void nvl(sqlite3_context*, int, sqlite3_value**);
void nvl2(sqlite3_context*, int, sqlite3_value**);
void decode(sqlite3_context*, int, sqlite3_value**);
void coalesce(sqlite3_context*, int, sqlite3_value**);
void greatest(sqlite3_context*, int, sqlite3_value**);
void least(sqlite3_context*, int, sqlite3_value**);
void user(sqlite3_context*, int, sqlite3_value**);
void nlsSession(sqlite3_context*, int, sqlite3_value**);

// math_functions.cpp (MPFR)
void exp(sqlite3_context*, int, sqlite3_value**);
void ln(sqlite3_context*, int, sqlite3_value**);
void log(sqlite3_context*, int, sqlite3_value**);
void sqrt(sqlite3_context*, int, sqlite3_value**);
void sin(sqlite3_context*, int, sqlite3_value**);
void cos(sqlite3_context*, int, sqlite3_value**);
void tan(sqlite3_context*, int, sqlite3_value**);
void asin(sqlite3_context*, int, sqlite3_value**);
void acos(sqlite3_context*, int, sqlite3_value**);
void atan(sqlite3_context*, int, sqlite3_value**);
void atan2(sqlite3_context*, int, sqlite3_value**);
void sinh(sqlite3_context*, int, sqlite3_value**);
void cosh(sqlite3_context*, int, sqlite3_value**);
void tanh(sqlite3_context*, int, sqlite3_value**);

// date_more_functions.cpp
void nextDay(sqlite3_context*, int, sqlite3_value**);
void newTime(sqlite3_context*, int, sqlite3_value**);

// hash_functions.cpp
void standardHash(sqlite3_context*, int, sqlite3_value**);

// nls_case_functions.cpp
void nlsUpper(sqlite3_context*, int, sqlite3_value**);
void nlsLower(sqlite3_context*, int, sqlite3_value**);
void nlsInitcap(sqlite3_context*, int, sqlite3_value**);
void nlssort(sqlite3_context*, int, sqlite3_value**);
void nlsCharsetName(sqlite3_context*, int, sqlite3_value**);
void nlsCharsetId(sqlite3_context*, int, sqlite3_value**);

}  // namespace localdb::fn
