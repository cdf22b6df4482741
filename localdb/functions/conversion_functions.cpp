// TO_CHAR, TO_DATE, TO_NUMBER, the implicit conversions, ROWID helpers and column assignment.
#include <string>

#include "localdb/common/ora_types.h"
#include "localdb/functions/function_impls.h"
#include "localdb/functions/function_state.h"
#include "localdb/functions/sql_args.h"
#include "localdb/types/column_assign.h"
#include "localdb/types/nls_active.h"
#include "localdb/types/nls_params.h"
#include "localdb/types/number_bytes.h"
#include "localdb/types/number_fast.h"
#include "localdb/types/number_format.h"
#include "localdb/types/rowid.h"

namespace localdb::fn {

namespace {

std::string_view textOf(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    if (!p || n <= 0) return {};
    return std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
}

// The compiled model of argument `index`, or null (NULL model, or failed with ORA-01821).
const DateFormat* modelArg(sqlite3_context* ctx, sqlite3_value* v, bool& failed) {
    failed = false;
    std::string buffer;
    std::string_view model;
    if (!argText(v, buffer, model)) return nullptr;
    OraError err;
    const DateFormat* f = functionState(ctx).formats.get(model, err);
    if (!f) {
        resultError(ctx, err);
        failed = true;
    }
    return f;
}

// The NLS parameter argument of a date conversion; false once the call's result is set (NULL
// for a NULL argument, or ORA-12702).
bool dateParams(sqlite3_context* ctx, sqlite3_value* v) {
    std::string buffer;
    std::string_view text;
    if (!argText(v, buffer, text)) {
        sqlite3_result_null(ctx);
        return false;
    }
    OraError err;
    if (checkDateNlsParams(text, err)) return true;
    resultError(ctx, err);
    return false;
}

// The same for a number conversion, with the numeric characters it sets (empty: the session's).
bool numberParams(sqlite3_context* ctx, sqlite3_value* v, std::string& numericCharacters) {
    std::string buffer;
    std::string_view text;
    if (!argText(v, buffer, text)) {
        sqlite3_result_null(ctx);
        return false;
    }
    OraError err;
    if (parseNumberNlsParams(text, numericCharacters, err)) return true;
    resultError(ctx, err);
    return false;
}

const DateFormat* nlsOrFail(sqlite3_context* ctx) {
    OraError err;
    const DateFormat* f = functionState(ctx).nlsFormat(err);
    if (!f) resultError(ctx, err);
    return f;
}

void formatDateResult(sqlite3_context* ctx, const DateTime& d, int argc, sqlite3_value** argv) {
    if (argc >= 3 && !dateParams(ctx, argv[2])) return;
    const DateFormat* f = nullptr;
    if (argc >= 2) {
        bool failed = false;
        f = modelArg(ctx, argv[1], failed);
        if (!f) {
            if (!failed) sqlite3_result_null(ctx);
            return;
        }
    } else if (!(f = nlsOrFail(ctx))) {
        return;
    }
    std::string out;
    out.reserve(32);
    formatDate(d, *f, out);
    resultText(ctx, out);
}

void formatNumberResult(sqlite3_context* ctx, const Decimal& n, int argc, sqlite3_value** argv) {
    if (argc < 2) {
        std::string text = decimalText(n);
        localizeNumberText(text);
        resultText(ctx, text);
        return;
    }
    std::string numericCharacters;
    if (argc >= 3 && !numberParams(ctx, argv[2], numericCharacters)) return;
    std::string buffer;
    std::string_view model;
    if (!argText(argv[1], buffer, model)) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string out;
    OraError err;
    const ActiveNlsScope nls(numericCharacters, activeNls().firstWeekday);
    if (!formatNumber(n, model, out, err))
        resultError(ctx, err);
    else
        resultText(ctx, out);
}

bool parseWith(sqlite3_context* ctx, std::string_view text, const DateFormat& f, DateTime& out) {
    OraError err;
    if (parseDate(text, f, nowFor(f), out, err)) return true;
    resultError(ctx, err);
    return false;
}

}  // namespace

void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || (argc >= 2 && isNull(argv[1])) || (argc >= 3 && isNull(argv[2]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const int type = sqlite3_value_type(argv[0]);
    Decimal number;
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT || (type == SQLITE_BLOB && numberOfBlob(argv[0], number))) {
        toCharNumber(ctx, argc, argv);
        return;
    }
    if (type == SQLITE_BLOB || argc < 2) {
        std::string buffer;
        std::string_view text;
        argText(argv[0], buffer, text);
        resultText(ctx, text);
        return;
    }
    DateTime d;
    if (parseDateText(textOf(argv[0]), d)) {
        formatDateResult(ctx, d, argc, argv);
        return;
    }
    toCharNumber(ctx, argc, argv);
}

void toCharDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    DateTime d;
    bool failed = false;
    if (!argDate(ctx, argv[0], d, failed)) {
        if (!failed) sqlite3_result_null(ctx);
        return;
    }
    formatDateResult(ctx, d, argc, argv);
}

void toCharNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Decimal n;
    bool failed = false;
    if (!argDecimal(ctx, argv[0], n, failed)) {
        if (!failed) sqlite3_result_null(ctx);
        return;
    }
    formatNumberResult(ctx, n, argc, argv);
}

void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string buffer;
    std::string_view text;
    if (!argText(argv[0], buffer, text)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc >= 2) {
        if (argc >= 3 && !dateParams(ctx, argv[2])) return;
        bool failed = false;
        const DateFormat* f = modelArg(ctx, argv[1], failed);
        DateTime d;
        if (!f) {
            if (!failed) sqlite3_result_null(ctx);
        } else if (parseWith(ctx, text, *f, d)) {
            resultDate(ctx, d);
        }
        return;
    }
    textToDate(ctx, argc, argv);
}

void toNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string numericCharacters;
    if (argc >= 3 && !numberParams(ctx, argv[2], numericCharacters)) return;
    if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_INTEGER ||
        sqlite3_value_type(argv[0]) == SQLITE_FLOAT || sqlite3_value_type(argv[0]) == SQLITE_BLOB) {
        if (argc >= 2 && isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        num(ctx, argc, argv);
        return;
    }
    std::string textBuffer, modelBuffer;
    std::string_view text, model;
    if (!argText(argv[0], textBuffer, text) || !argText(argv[1], modelBuffer, model)) {
        sqlite3_result_null(ctx);
        return;
    }
    Decimal n;
    OraError err;
    const ActiveNlsScope nls(numericCharacters, activeNls().firstWeekday);
    if (parseNumberWithFormat(text, model, n, err))
        resultDecimal(ctx, std::move(n));
    else
        resultError(ctx, err);
}

void num(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // SQLite's integers (counts, ranks, row numbers) are encoded directly.
    constexpr sqlite3_int64 kSmallLimit = 1000000000000000000;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(argv[0]);
        if (i < kSmallLimit && i > -kSmallLimit) {
            const NumberBytes b = encodeSmallNumber(i, 0);
            sqlite3_result_blob(ctx, b.bytes, b.size, SQLITE_TRANSIENT);
            return;
        }
    }
    Decimal n;
    bool failed = false;
    if (argDecimal(ctx, argv[0], n, failed))
        resultDecimal(ctx, std::move(n));
    else if (!failed)
        sqlite3_result_null(ctx);
}

void textToDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string buffer;
    std::string_view text;
    if (!argText(argv[0], buffer, text)) {
        sqlite3_result_null(ctx);
        return;
    }
    const DateFormat* nls = nlsOrFail(ctx);
    if (!nls) return;
    DateTime d;
    OraError err;
    if (parseDate(text, *nls, nowFor(*nls), d, err)) {
        resultDate(ctx, d);
        return;
    }
    resultError(ctx, err);
}

void rowid(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string text = encodeRowid(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]));
    resultText(ctx, text);
}

void rowidRid(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::int64_t objectId = 0, rid = 0;
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || !decodeRowid(textOf(argv[0]), objectId, rid)) {
        resultError(ctx, oraError(1410));
        return;
    }
    sqlite3_result_int64(ctx, objectId == sqlite3_value_int64(argv[1]) ? rid : -1);
}

void assign(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto intOr = [](sqlite3_value* a, int dflt) {
        if (sqlite3_value_type(a) == SQLITE_NULL) return dflt;
        const std::int64_t x = sqlite3_value_int64(a);
        return x < -100000 || x > 1000000000 ? dflt : static_cast<int>(x);
    };
    // A NUMBER that a NUMBER column takes as it is (the common UPDATE and INSERT of numbers)
    // goes back as the same bytes, without the conversion or the session's formats. Copied as
    // a blob, they go into the result's buffer of the previous row (sqlite3_result_value would
    // allocate a new one for every row).
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB && intOr(argv[2], 0) == kOraNumber) {
        const int source = intOr(argv[1], 0);
        const void* bytes = sqlite3_value_blob(argv[0]);
        const int size = sqlite3_value_bytes(argv[0]);
        if ((source == kOraNumber || source == 0) && size > 0 &&
            fitsNumberColumn(static_cast<const unsigned char*>(bytes), static_cast<std::size_t>(size),
                             intOr(argv[4], -1), intOr(argv[5], -1))) {
            sqlite3_result_blob(ctx, bytes, size, SQLITE_TRANSIENT);
            return;
        }
    }
    SqlValue v;
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER:
            v.kind = SqlValue::Kind::Integer;
            v.i = sqlite3_value_int64(argv[0]);
            break;
        case SQLITE_FLOAT:
            v.kind = SqlValue::Kind::Real;
            v.d = sqlite3_value_double(argv[0]);
            break;
        case SQLITE_TEXT:
            v.kind = SqlValue::Kind::Text;
            v.bytes = textOf(argv[0]);
            break;
        case SQLITE_BLOB: {
            v.kind = SqlValue::Kind::Blob;
            const void* p = sqlite3_value_blob(argv[0]);
            const int n = sqlite3_value_bytes(argv[0]);
            if (p && n > 0)
                v.bytes = std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n));
            break;
        }
        default:
            break;
    }
    ColumnTarget target;
    const std::uint16_t sourceType = static_cast<std::uint16_t>(intOr(argv[1], 0));
    target.type = static_cast<std::uint16_t>(intOr(argv[2], 0));
    // A length below zero counts characters.
    target.length = intOr(argv[3], 0);
    if (target.length < 0) {
        target.chars = -target.length;
        target.length = 0;
    }
    target.precision = intOr(argv[4], -1);
    target.scale = intOr(argv[5], -1);
    target.owner = textOf(argv[6]);
    target.table = textOf(argv[7]);
    target.column = textOf(argv[8]);
    OraError err;
    const DateFormat* nls = nlsOrFail(ctx);
    if (!nls) return;
    // Only a text read into a DATE or TIMESTAMP column can need the current date.
    const bool timestamps = target.type == kOraTimestamp || sourceType == kOraTimestamp;
    const DateFormat* nlsTimestamp = timestamps ? functionState(ctx).nlsTimestampFormat(err) : nullptr;
    if (timestamps && !nlsTimestamp) {
        resultError(ctx, err);
        return;
    }
    const bool readsDate = (target.type == kOraDate || target.type == kOraTimestamp) &&
                           v.kind == SqlValue::Kind::Text && sourceType != kOraDate &&
                           sourceType != kOraTimestamp;
    const DateFormat& nowModel = target.type == kOraTimestamp ? *nlsTimestamp : *nls;
    StoredValue out;
    if (!assignToColumn(target, v, sourceType, *nls, readsDate ? nowFor(nowModel) : DateTime{}, out, err,
                        nlsTimestamp)) {
        // No column to name: a CAST, whose text too long for its type Oracle reports so.
        if (err.code == 12899 && target.column.empty()) err = oraError(25137, "Data value out of range");
        resultError(ctx, err);
        return;
    }
    switch (out.kind) {
        case SqlValue::Kind::Null:
            sqlite3_result_null(ctx);
            break;
        case SqlValue::Kind::Integer:
            sqlite3_result_int64(ctx, out.i);
            break;
        case SqlValue::Kind::Real:
            sqlite3_result_double(ctx, out.d);
            break;
        // Only an empty LOB is a value of no bytes: it stays one, not NULL.
        case SqlValue::Kind::Text:
            if (out.bytes.empty())
                sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
            else
                resultText(ctx, out.bytes);
            break;
        case SqlValue::Kind::Blob:
            if (out.bytes.empty())
                sqlite3_result_zeroblob(ctx, 0);
            else
                sqlite3_result_blob(ctx, out.bytes.data(), static_cast<int>(out.bytes.size()),
                                    SQLITE_TRANSIENT);
            break;
    }
}

}  // namespace localdb::fn
