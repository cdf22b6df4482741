// NVL, NVL2, DECODE, COALESCE, GREATEST, LEAST and USER.
//
// DECODE compares in the type of its first search value (numbers as numbers, anything else as
// texts) and treats two NULLs as equal; GREATEST and LEAST compare in the type of their first
// argument and give NULL when any argument is NULL.
#include <cstring>

#include "localdb/execution/session_context.h"
#include "localdb/functions/function_impls.h"
#include "localdb/functions/function_state.h"
#include "localdb/functions/sql_args.h"

namespace localdb::fn {

namespace {

bool isNumeric(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    Decimal d;
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT || (t == SQLITE_BLOB && numberOfBlob(v, d));
}

// Compares a and b as numbers (asNumbers) or texts; false when a conversion failed (the call
// has then failed with its error).
bool compareValues(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b, bool asNumbers, int& result) {
    if (asNumbers) {
        Decimal x, y;
        bool failed = false;
        argDecimal(ctx, a, x, failed);
        if (failed) return false;
        argDecimal(ctx, b, y, failed);
        if (failed) return false;
        result = compareDecimal(x, y);
        return true;
    }
    std::string bufA, bufB;
    std::string_view x, y;
    argText(a, bufA, x);
    argText(b, bufB, y);
    const int c = x.compare(y);
    result = c < 0 ? -1 : c > 0 ? 1 : 0;
    return true;
}

void resultOf(sqlite3_context* ctx, sqlite3_value* v) {
    if (isNull(v))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, v);
}

void extreme(sqlite3_context* ctx, int argc, sqlite3_value** argv, int wanted) {
    if (argc < 1) {
        resultError(ctx, oraError(909));
        return;
    }
    for (int k = 0; k < argc; ++k) {
        if (isNull(argv[k])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const bool asNumbers = isNumeric(argv[0]);
    int best = 0;
    for (int k = 1; k < argc; ++k) {
        int c = 0;
        if (!compareValues(ctx, argv[k], argv[best], asNumbers, c)) return;
        if (c == wanted) best = k;
    }
    if (asNumbers) {
        Decimal n;
        bool failed = false;
        if (argDecimal(ctx, argv[best], n, failed)) resultDecimal(ctx, std::move(n));
        return;
    }
    std::string buffer;
    std::string_view text;
    argText(argv[best], buffer, text);
    resultText(ctx, text);
}

}  // namespace

void nvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultOf(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void nvl2(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultOf(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

void decode(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 3) {
        resultError(ctx, oraError(909));
        return;
    }
    const bool asNumbers = isNumeric(argv[1]);
    const bool exprNull = isNull(argv[0]);
    for (int k = 1; k + 1 < argc; k += 2) {
        const bool searchNull = isNull(argv[k]);
        bool equal = exprNull && searchNull;
        if (!exprNull && !searchNull) {
            int c = 0;
            if (!compareValues(ctx, argv[0], argv[k], asNumbers, c)) return;
            equal = c == 0;
        }
        if (equal) {
            resultOf(ctx, argv[k + 1]);
            return;
        }
    }
    if (argc % 2 == 0)
        resultOf(ctx, argv[argc - 1]);
    else
        sqlite3_result_null(ctx);
}

void coalesce(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int k = 0; k < argc; ++k) {
        if (!isNull(argv[k])) {
            sqlite3_result_value(ctx, argv[k]);
            return;
        }
    }
    sqlite3_result_null(ctx);
}

void greatest(sqlite3_context* ctx, int argc, sqlite3_value** argv) { extreme(ctx, argc, argv, 1); }
void least(sqlite3_context* ctx, int argc, sqlite3_value** argv) { extreme(ctx, argc, argv, -1); }

void user(sqlite3_context* ctx, int, sqlite3_value**) {
    const SessionContext* s = functionState(ctx).session;
    if (s)
        resultText(ctx, s->user);
    else
        sqlite3_result_null(ctx);
}

}  // namespace localdb::fn
