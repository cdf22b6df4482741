// Numeric functions and the arithmetic operators, computed exactly on decimal values
// (number_arith.h). The operators return encoded NUMBERs (or an exact INTEGER) for the
// operators around them, ora_stored turns those into the stored form; the functions return
// the stored form. ROUND and TRUNC also take dates (by the
// first argument). SQRT goes through double, as Oracle computes it in binary.
#include <cmath>
#include <limits>

#include "localdb/functions/function_impls.h"
#include "localdb/functions/sql_args.h"

namespace localdb::fn {

namespace {

bool readDecimal(sqlite3_context* ctx, sqlite3_value* v, Decimal& out) {
    bool failed = false;
    if (argDecimal(ctx, v, out, failed)) return true;
    if (!failed) sqlite3_result_null(ctx);
    return false;
}

bool readNumber(sqlite3_context* ctx, sqlite3_value* v, OraNumber& out) {
    bool failed = false;
    if (argNumber(ctx, v, out, failed)) return true;
    if (!failed) sqlite3_result_null(ctx);
    return false;
}

void outOfRange(sqlite3_context* ctx, const Decimal& d) {
    resultError(ctx, oraError(1428, "argument '" + decimalText(d) + "' is out of range"));
}

bool isStoredDate(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const unsigned char* p = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    DateTime d;
    return p &&
           parseDateText(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)), d);
}

void roundOrTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool round) {
    if (isStoredDate(argv[0])) {
        round ? roundDate(ctx, argc, argv) : truncDate(ctx, argc, argv);
        return;
    }
    Decimal n;
    if (!readDecimal(ctx, argv[0], n)) return;
    std::int64_t places = 0;
    if (argc >= 2) {
        bool failed = false;
        if (!argInteger(ctx, argv[1], places, failed)) {
            if (!failed) sqlite3_result_null(ctx);
            return;
        }
    }
    const int p = places > 1000 ? 1000 : places < -1000 ? -1000 : static_cast<int>(places);
    roundDecimal(n, p, round);
    resultDecimal(ctx, n);
}

using Operation = bool (*)(const Decimal&, const Decimal&, Decimal&, OraError&);

// Two INTEGERs take SQLite's own exact 64-bit arithmetic when it does not overflow.
template <Operation Op, bool (*Native)(std::int64_t, std::int64_t, std::int64_t*), bool Exact = true>
void arithmetic(sqlite3_context* ctx, sqlite3_value** argv) {
    if (Native && sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        std::int64_t r = 0;
        if (!Native(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r)) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    Decimal a, b, r;
    if (!readDecimal(ctx, argv[0], a) || !readDecimal(ctx, argv[1], b)) return;
    OraError err;
    if (!Op(a, b, r, err))
        resultError(ctx, err);
    else if (Exact)
        resultExact(ctx, r);
    else
        resultDecimal(ctx, r);
}


bool addOverflows(std::int64_t a, std::int64_t b, std::int64_t* r) { return __builtin_add_overflow(a, b, r); }
bool subOverflows(std::int64_t a, std::int64_t b, std::int64_t* r) { return __builtin_sub_overflow(a, b, r); }
bool mulOverflows(std::int64_t a, std::int64_t b, std::int64_t* r) { return __builtin_mul_overflow(a, b, r); }

}  // namespace

void add(sqlite3_context* ctx, int, sqlite3_value** argv) { arithmetic<addDecimal, addOverflows>(ctx, argv); }
void subtract(sqlite3_context* ctx, int, sqlite3_value** argv) {
    arithmetic<subtractDecimal, subOverflows>(ctx, argv);
}
void multiply(sqlite3_context* ctx, int, sqlite3_value** argv) {
    arithmetic<multiplyDecimal, mulOverflows>(ctx, argv);
}
void div(sqlite3_context* ctx, int, sqlite3_value** argv) { arithmetic<divideDecimal, nullptr>(ctx, argv); }
void mod(sqlite3_context* ctx, int, sqlite3_value** argv) { arithmetic<modDecimal, nullptr, false>(ctx, argv); }

void negate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_int64(argv[0]) != std::numeric_limits<std::int64_t>::min()) {
        sqlite3_result_int64(ctx, -sqlite3_value_int64(argv[0]));
        return;
    }
    Decimal n;
    if (readDecimal(ctx, argv[0], n)) resultExact(ctx, negateDecimal(std::move(n)));
}

void stored(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    Decimal n;
    if (readDecimal(ctx, argv[0], n)) resultDecimal(ctx, n);
}

void abs(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Decimal n;
    if (!readDecimal(ctx, argv[0], n)) return;
    n.negative = false;
    resultDecimal(ctx, n);
}

void round(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundOrTrunc(ctx, argc, argv, true); }
void trunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundOrTrunc(ctx, argc, argv, false); }

void ceil(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Decimal n;
    if (readDecimal(ctx, argv[0], n)) resultDecimal(ctx, ceilDecimal(std::move(n)));
}

void floor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Decimal n;
    if (readDecimal(ctx, argv[0], n)) resultDecimal(ctx, floorDecimal(std::move(n)));
}

void sign(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Decimal n;
    if (readDecimal(ctx, argv[0], n)) sqlite3_result_int(ctx, n.isZero() ? 0 : (n.negative ? -1 : 1));
}

void power(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Decimal m, n;
    if (!readDecimal(ctx, argv[0], m) || !readDecimal(ctx, argv[1], n)) return;
    std::int64_t k = 0;
    if (isIntegral(n) && truncatedInt64(n, k) && k > -1000000000 && k < 1000000000) {
        if (m.isZero() && k < 0) {
            outOfRange(ctx, n);
            return;
        }
        Decimal r;
        OraError err;
        if (powerDecimal(m, k, r, err))
            resultDecimal(ctx, r);
        else
            resultError(ctx, err);
        return;
    }
    // A fractional exponent: Oracle computes it in binary.
    if (m.negative) {
        outOfRange(ctx, m);
        return;
    }
    if (m.isZero() && n.negative) {
        outOfRange(ctx, n);
        return;
    }
    resultNumber(ctx, OraNumber::ofDouble(std::pow(storedOf(m).toDouble(), storedOf(n).toDouble())));
}

void sqrt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    OraNumber n;
    if (!readNumber(ctx, argv[0], n)) return;
    if (n.sign() < 0) {
        resultError(ctx, oraError(1428, "argument '" + numberText(n) + "' is out of range"));
        return;
    }
    resultNumber(ctx, OraNumber::ofDouble(std::sqrt(n.toDouble())));
}

}  // namespace localdb::fn
