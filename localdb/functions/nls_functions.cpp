// ora_nls_session(parameter): the session's value of an NLS parameter, for the
// NLS_SESSION_PARAMETERS view; NULL for a parameter the session does not keep.
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "localdb/execution/session_context.h"
#include "localdb/functions/function_impls.h"
#include "localdb/functions/function_state.h"
#include "localdb/functions/sql_args.h"
#include "localdb/types/nls_settings.h"

namespace localdb::fn {

void nlsSession(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const SessionContext* s = functionState(ctx).session;
    const unsigned char* p = sqlite3_value_text(argv[0]);
    if (s == nullptr || p == nullptr) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view name(reinterpret_cast<const char*>(p),
                                static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
    const NlsTerritory* territory = findNlsTerritory(s->nlsTerritory);
    std::string_view value;
    if (name == "NLS_LANGUAGE")
        value = s->nlsLanguage;
    else if (name == "NLS_DATE_LANGUAGE")
        value = s->nlsDateLanguage;
    else if (name == "NLS_SORT")
        value = s->nlsSort;
    else if (name == "NLS_TERRITORY")
        value = s->nlsTerritory;
    else if (name == "NLS_DATE_FORMAT")
        value = s->nlsDateFormat;
    else if (name == "NLS_TIMESTAMP_FORMAT")
        value = s->nlsTimestampFormat;
    else if (name == "NLS_TIMESTAMP_TZ_FORMAT")
        value = s->nlsTimestampTzFormat;
    else if (name == "NLS_TIME_FORMAT" && territory != nullptr)
        value = territory->timeFormat;
    else if (name == "NLS_TIME_TZ_FORMAT" && territory != nullptr)
        value = territory->timeTzFormat;
    else if (name == "NLS_NUMERIC_CHARACTERS")
        value = s->nlsNumericCharacters;
    else if (name == "NLS_CURRENCY" && territory != nullptr)
        value = s->nlsCurrency.empty() ? territory->currency : s->nlsCurrency;
    else if (name == "NLS_ISO_CURRENCY" && territory != nullptr)
        value = s->nlsIsoCurrency.empty() ? territory->isoCurrency : s->nlsIsoCurrency;
    else if (name == "NLS_DUAL_CURRENCY" && territory != nullptr)
        value = s->nlsDualCurrency.empty() ? territory->dualCurrency : s->nlsDualCurrency;
    if (value.empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_text(ctx, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

}  // namespace localdb::fn
