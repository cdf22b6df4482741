// Numeric functions. Integers stay integers where the result is exact and fits 64 bits;
// everything else is a double. ROUND and TRUNC also take dates (by the first argument).
#include <cmath>
#include <limits>

#include "localdb/functions/function_impls.h"
#include "localdb/functions/sql_args.h"

namespace localdb::fn {

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

bool readNumber(sqlite3_context* ctx, sqlite3_value* v, OraNumber& out) {
    bool failed = false;
    if (argNumber(ctx, v, out, failed)) return true;
    if (!failed) sqlite3_result_null(ctx);
    return false;
}

void outOfRange(sqlite3_context* ctx, const OraNumber& n) {
    resultError(ctx, oraError(1428, "argument '" + numberText(n) + "' is out of range"));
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
    OraNumber n;
    if (!readNumber(ctx, argv[0], n)) return;
    std::int64_t places = 0;
    if (argc >= 2) {
        bool failed = false;
        if (!argInteger(ctx, argv[1], places, failed)) {
            if (!failed) sqlite3_result_null(ctx);
            return;
        }
    }
    const int p = places > 1000 ? 1000 : places < -1000 ? -1000 : static_cast<int>(places);
    resultNumber(ctx, round ? roundNumber(n, p) : truncNumber(n, p));
}

}  // namespace

void abs(sqlite3_context* ctx, int, sqlite3_value** argv) {
    OraNumber n;
    if (!readNumber(ctx, argv[0], n)) return;
    if (n.isInteger)
        resultNumber(ctx, n.i == kMin ? OraNumber::ofDouble(-static_cast<double>(n.i))
                                      : OraNumber::ofInt(n.i < 0 ? -n.i : n.i));
    else
        resultNumber(ctx, OraNumber::ofDouble(std::fabs(n.d)));
}

void round(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundOrTrunc(ctx, argc, argv, true); }
void trunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundOrTrunc(ctx, argc, argv, false); }

void mod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    OraNumber m, n;
    if (!readNumber(ctx, argv[0], m) || !readNumber(ctx, argv[1], n)) return;
    if (n.isZero()) {
        resultNumber(ctx, m);
        return;
    }
    if (m.isInteger && n.isInteger) {
        resultNumber(ctx, OraNumber::ofInt(n.i == -1 ? 0 : m.i % n.i));
        return;
    }
    resultNumber(ctx, OraNumber::ofDouble(std::fmod(m.toDouble(), n.toDouble())));
}

void ceil(sqlite3_context* ctx, int, sqlite3_value** argv) {
    OraNumber n;
    if (readNumber(ctx, argv[0], n)) resultNumber(ctx, n.isInteger ? n : OraNumber::ofDouble(std::ceil(n.d)));
}

void floor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    OraNumber n;
    if (readNumber(ctx, argv[0], n))
        resultNumber(ctx, n.isInteger ? n : OraNumber::ofDouble(std::floor(n.d)));
}

void sign(sqlite3_context* ctx, int, sqlite3_value** argv) {
    OraNumber n;
    if (readNumber(ctx, argv[0], n)) sqlite3_result_int(ctx, n.sign());
}

void power(sqlite3_context* ctx, int, sqlite3_value** argv) {
    OraNumber m, n;
    if (!readNumber(ctx, argv[0], m) || !readNumber(ctx, argv[1], n)) return;
    if (m.isInteger && n.isInteger && n.i >= 0 && n.i < 64) {
        // Exact integer powers while they fit.
        std::int64_t result = 1;
        bool fits = true;
        for (std::int64_t k = 0; k < n.i && fits; ++k) fits = !__builtin_mul_overflow(result, m.i, &result);
        if (fits) {
            resultNumber(ctx, OraNumber::ofInt(result));
            return;
        }
    }
    if (m.sign() < 0 && !n.isInteger) {
        outOfRange(ctx, m);
        return;
    }
    if (m.isZero() && n.sign() < 0) {
        outOfRange(ctx, n);
        return;
    }
    resultNumber(ctx, OraNumber::ofDouble(std::pow(m.toDouble(), n.toDouble())));
}

void sqrt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    OraNumber n;
    if (!readNumber(ctx, argv[0], n)) return;
    if (n.sign() < 0) {
        outOfRange(ctx, n);
        return;
    }
    resultNumber(ctx, OraNumber::ofDouble(std::sqrt(n.toDouble())));
}

void div(sqlite3_context* ctx, int, sqlite3_value** argv) {
    OraNumber a, b;
    if (!readNumber(ctx, argv[0], a) || !readNumber(ctx, argv[1], b)) return;
    if (b.isZero()) {
        resultError(ctx, oraError(1476));
        return;
    }
    if (a.isInteger && b.isInteger && !(a.i == kMin && b.i == -1) && a.i % b.i == 0) {
        resultNumber(ctx, OraNumber::ofInt(a.i / b.i));
        return;
    }
    resultNumber(ctx, OraNumber::ofDouble(a.toDouble() / b.toDouble()));
}

}  // namespace localdb::fn
