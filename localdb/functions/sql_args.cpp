// Argument conversions shared by every SQL function.
#include "localdb/functions/sql_args.h"

#include <cmath>

#include "localdb/execution/session_context.h"
#include "localdb/functions/function_state.h"
#include "localdb/types/nls_active.h"
#include "localdb/types/number_bytes.h"
#include "localdb/types/number_fast.h"

namespace localdb {

const DateFormat* FunctionState::nlsFormat(OraError& err) {
    static const std::string kDefaultModel = "RR-MM-DD";
    const std::string& model = session ? session->nlsDateFormat : kDefaultModel;
    if (!nlsCompiled_ || nlsModel_ != model) {
        nlsModel_ = model;
        nlsCompiled_ = true;
        OraError ignored;
        nlsValid_ = compileDateFormat(model, nlsFormat_, ignored);
    }
    if (!nlsValid_) {
        err = oraError(1821, "date format not recognized");
        return nullptr;
    }
    return &nlsFormat_;
}

const DateFormat* FunctionState::nlsTimestampFormat(OraError& err) {
    static const std::string kDefaultModel = "DD-MON-RR HH.MI.SSXFF AM";
    const std::string& model = session ? session->nlsTimestampFormat : kDefaultModel;
    if (tsModel_.empty() || tsModel_ != model) {
        tsModel_ = model;
        OraError ignored;
        tsValid_ = compileDateFormat(model, tsFormat_, ignored, true);
    }
    if (!tsValid_) {
        err = oraError(1821, "date format not recognized");
        return nullptr;
    }
    return &tsFormat_;
}

FunctionState& functionState(sqlite3_context* ctx) {
    return *static_cast<FunctionState*>(sqlite3_user_data(ctx));
}

void resultError(sqlite3_context* ctx, const OraError& err) {
    const std::string text = err.text();
    sqlite3_result_error(ctx, text.data(), static_cast<int>(text.size()));
}

void resultNumber(sqlite3_context* ctx, const OraNumber& n) {
    if (!n.isInteger && !std::isfinite(n.d)) {
        resultError(ctx, oraError(1426, "numeric overflow"));
        return;
    }
    resultDecimal(ctx, decimalOf(n));
}

void resultDecimal(sqlite3_context* ctx, Decimal d) {
    OraError err;
    if (!keepPrecision(d, err)) {
        resultError(ctx, err);
        return;
    }
    const NumberBytes b = encodeNumber(d);
    sqlite3_result_blob(ctx, b.bytes, b.size, SQLITE_TRANSIENT);
}

void resultText(sqlite3_context* ctx, std::string_view text) {
    if (text.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void resultDate(sqlite3_context* ctx, const DateTime& d) {
    char buf[kDateTextLength];
    writeDateText(d, buf);
    sqlite3_result_text(ctx, buf, static_cast<int>(kDateTextLength), SQLITE_TRANSIENT);
}

bool isNull(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_NULL || ((t == SQLITE_TEXT || t == SQLITE_BLOB) && sqlite3_value_bytes(v) == 0);
}

bool numberOfBlob(sqlite3_value* v, Decimal& out);

namespace {

std::string_view rawText(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    if (!p || n <= 0) return {};
    return std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
}

}  // namespace

bool argNumber(sqlite3_context* ctx, sqlite3_value* v, OraNumber& out, bool& failed) {
    failed = false;
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            out = OraNumber::ofInt(sqlite3_value_int64(v));
            return true;
        case SQLITE_FLOAT:
            out = OraNumber::ofDouble(sqlite3_value_double(v));
            return true;
        case SQLITE_TEXT: {
            std::string_view s = rawText(v);
            if (s.empty()) return false;
            OraError err;
            std::string buffer;
            if (!canonicalNumberText(s, buffer, s))
                err = oraError(1722);
            else if (parseOraNumber(s, out, err))
                return true;
            resultError(ctx, err);
            failed = true;
            return false;
        }
        case SQLITE_BLOB: {
            Decimal d;
            if (!argDecimal(ctx, v, d, failed)) return false;
            out = storedOf(d);
            return true;
        }
        default:
            return false;
    }
}

bool numberOfBlob(sqlite3_value* v, Decimal& out) {
    const int n = sqlite3_value_bytes(v);
    return n > 0 && decodeNumber(static_cast<const unsigned char*>(sqlite3_value_blob(v)), static_cast<std::size_t>(n), out);
}

bool argDecimal(sqlite3_context* ctx, sqlite3_value* v, Decimal& out, bool& failed) {
    failed = false;
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        std::string_view s = rawText(v);
        if (s.empty()) return false;
        OraError err;
        std::string buffer;
        if (!canonicalNumberText(s, buffer, s))
            err = oraError(1722);
        else if (parseDecimal(s, out, err))
            return true;
        resultError(ctx, err);
        failed = true;
        return false;
    }
    if (sqlite3_value_type(v) == SQLITE_BLOB) {
        if (sqlite3_value_bytes(v) == 0) return false;
        if (numberOfBlob(v, out)) return true;
        resultError(ctx, oraError(1722));
        failed = true;
        return false;
    }
    OraNumber n;
    if (!argNumber(ctx, v, n, failed)) return false;
    if (!n.isInteger && !std::isfinite(n.d)) {
        resultError(ctx, oraError(1426, "numeric overflow"));
        failed = true;
        return false;
    }
    out = decimalOf(n);
    return true;
}

bool argNumberBytes(sqlite3_context* ctx, sqlite3_value* v, std::string& out, bool& failed) {
    Decimal d;
    if (!argDecimal(ctx, v, d, failed)) return false;
    OraError err;
    if (!keepPrecision(d, err)) {
        resultError(ctx, err);
        failed = true;
        return false;
    }
    out = std::string(encodeNumber(d).view());
    return true;
}

bool argInteger(sqlite3_context* ctx, sqlite3_value* v, std::int64_t& out, bool& failed) {
    OraNumber n;
    if (!argNumber(ctx, v, n, failed)) return false;
    constexpr std::int64_t kMax = std::int64_t{1} << 62;
    if (n.isInteger) {
        out = n.i > kMax ? kMax : n.i < -kMax ? -kMax : n.i;
    } else {
        constexpr double kLimit = 4611686018427387904.0;  // 2^62
        const double t = std::trunc(n.d);
        out = std::isnan(t)  ? 0
              : t >= kLimit  ? (std::int64_t{1} << 62)
              : t <= -kLimit ? -(std::int64_t{1} << 62)
                             : static_cast<std::int64_t>(t);
    }
    return true;
}

bool argText(sqlite3_value* v, std::string& buffer, std::string_view& out) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            buffer = numberText(OraNumber::ofInt(sqlite3_value_int64(v)));
            out = buffer;
            return true;
        case SQLITE_FLOAT:
            buffer = numberText(OraNumber::ofDouble(sqlite3_value_double(v)));
            localizeNumberText(buffer);
            out = buffer;
            return true;
        case SQLITE_TEXT:
            out = rawText(v);
            return !out.empty();
        case SQLITE_BLOB: {
            const char decimal = activeNls().decimal;
            if (plainNumberText(static_cast<const unsigned char*>(sqlite3_value_blob(v)),
                                static_cast<std::size_t>(sqlite3_value_bytes(v)), buffer, decimal)) {
                out = buffer;
                return true;
            }
            Decimal d;
            if (numberOfBlob(v, d)) {
                buffer = decimalText(d);
                localizeNumberText(buffer, decimal);
                out = buffer;
                return true;
            }
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v));
            const int n = sqlite3_value_bytes(v);
            if (!p || n <= 0) return false;
            buffer.clear();
            for (int k = 0; k < n; ++k) {
                buffer.push_back(kHex[p[k] >> 4]);
                buffer.push_back(kHex[p[k] & 15]);
            }
            out = buffer;
            return true;
        }
        default:
            return false;
    }
}

bool argDate(sqlite3_context* ctx, sqlite3_value* v, DateTime& out, bool& failed) {
    failed = false;
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) return false;
    if (type != SQLITE_TEXT) {
        if (type == SQLITE_BLOB && sqlite3_value_bytes(v) == 0) return false;
        resultError(ctx, oraError(932, std::string("inconsistent datatypes: expected DATE got ") +
                                           (type == SQLITE_BLOB ? "BINARY" : "NUMBER")));
        failed = true;
        return false;
    }
    const std::string_view s = rawText(v);
    if (s.empty()) return false;
    if (parseDateText(s, out)) return true;
    OraError err;
    const DateFormat* nls = functionState(ctx).nlsFormat(err);
    if (nls && parseDate(s, *nls, nowFor(*nls), out, err)) return true;
    resultError(ctx, err);
    failed = true;
    return false;
}

bool readDate(sqlite3_context* ctx, sqlite3_value* v, DateTime& out) {
    bool failed = false;
    if (argDate(ctx, v, out, failed)) return true;
    if (!failed) sqlite3_result_null(ctx);
    return false;
}

DateTime nowFor(const DateFormat& fmt) { return fmt.needsNow ? currentDateTime() : DateTime{}; }

}  // namespace localdb
