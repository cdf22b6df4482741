// Text read as a value WITH TIME ZONE, shared by the functions that take one (TO_TIMESTAMP_TZ,
// a text assigned or compared to a value WITH TIME ZONE) and the session's zone model.
#pragma once

#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/types/ora_date.h"

struct sqlite3_context;

namespace localdb::fn {

// The session's NLS_TIMESTAMP_TZ_FORMAT compiled; null with the error set as the result.
const DateFormat* nlsTimestampTz(sqlite3_context* ctx);

// `text` through `model`, whose zone elements (TZR [TZD], TZH[:TZM]) come last: the value's
// storage text in `out`. A text without its zone takes the session's time zone.
bool readZonedText(sqlite3_context* ctx, std::string_view text, const DateFormat& model, std::string& out,
                   OraError& err);

}  // namespace localdb::fn
