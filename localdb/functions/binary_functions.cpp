// BINARY_FLOAT and BINARY_DOUBLE in SQL: conversion to the storage form (binary_float.h),
// IEEE arithmetic, the text form and the functions that stay binary.
//
// Every argument reads as a binary value of the asked width: a REAL as it is (rounded to single
// when asked), the TEXT 'NaN' or any other text through parseBinary (ORA-01722), an encoded
// NUMBER from its exact decimal text, rounded once. Arithmetic never fails: division by zero
// gives an infinity or NaN, as IEEE and Oracle do. A NaN result is the TEXT 'NaN'.
#include <cmath>
#include <string>

#include "localdb/functions/function_impls.h"
#include "localdb/functions/sql_args.h"
#include "localdb/types/binary_float.h"
#include "localdb/types/nls_active.h"
#include "localdb/types/number_arith.h"

namespace localdb::fn {

namespace {

bool argBinary(sqlite3_context* ctx, sqlite3_value* v, bool single, double& out) {
    OraError err;
    switch (sqlite3_value_type(v)) {
        case SQLITE_FLOAT:
            out = binaryRounded(sqlite3_value_double(v), single);
            return true;
        case SQLITE_INTEGER:
            if (parseBinary(std::to_string(sqlite3_value_int64(v)), single, out, err)) return true;
            break;
        case SQLITE_TEXT: {
            std::string_view text(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                  static_cast<std::size_t>(sqlite3_value_bytes(v)));
            std::string buffer;
            if (!canonicalNumberText(text, buffer, text))
                err = oraError(1722, "invalid number");
            else if (parseBinary(text, single, out, err))
                return true;
            break;
        }
        default: {
            Decimal d;
            if (!numberOfBlob(v, d)) {
                err = oraError(1722, "invalid number");
                break;
            }
            if (parseBinary(decimalText(d), single, out, err)) return true;
        }
    }
    resultError(ctx, err);
    return false;
}

void resultBinary(sqlite3_context* ctx, double v, bool single) {
    if (std::isnan(v)) {
        resultText(ctx, kBinaryNanText);
        return;
    }
    sqlite3_result_double(ctx, binaryRounded(v, single));
}

bool singleArg(sqlite3_value* v) { return sqlite3_value_int(v) != 0; }

}  // namespace

// ora_bin(x, single): x as a binary value (a double without `single`).
void toBinary(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const bool single = argc > 1 && singleArg(argv[1]);
    double v = 0;
    if (argBinary(ctx, argv[0], single, v)) resultBinary(ctx, v, single);
}

// ora_bin_op(op, a, b, single): '+', '-', '*', '/' of a and b; 'n' negates a.
void binaryOperation(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const bool single = singleArg(argv[3]);
    const unsigned char* op = sqlite3_value_text(argv[0]);
    if (!op || isNull(argv[1]) || (op[0] != 'n' && isNull(argv[2]))) return sqlite3_result_null(ctx);
    double a = 0, b = 0;
    if (!argBinary(ctx, argv[1], single, a)) return;
    if (op[0] != 'n' && !argBinary(ctx, argv[2], single, b)) return;
    double r = 0;
    switch (op[0]) {
        case '+':
            r = single ? static_cast<double>(static_cast<float>(a) + static_cast<float>(b)) : a + b;
            break;
        case '-':
            r = single ? static_cast<double>(static_cast<float>(a) - static_cast<float>(b)) : a - b;
            break;
        case '*':
            r = single ? static_cast<double>(static_cast<float>(a) * static_cast<float>(b)) : a * b;
            break;
        case '/':
            r = single ? static_cast<double>(static_cast<float>(a) / static_cast<float>(b)) : a / b;
            break;
        default:
            r = -a;
    }
    resultBinary(ctx, r, single);
}

// ora_bin_text(x, single): TO_CHAR of a binary value without a format.
void binaryToText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const bool single = singleArg(argv[1]);
    double v = 0;
    if (!argBinary(ctx, argv[0], single, v)) return;
    std::string text = binaryText(v, single);
    localizeNumberText(text);
    resultText(ctx, text);
}

// ora_bin_fn(name, x, single): ABS, SQRT (of a negative NaN), ROUND (ties to even), TRUNC, CEIL and
// FLOOR to a whole binary value.
void binaryFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[1])) return sqlite3_result_null(ctx);
    const bool single = singleArg(argv[2]);
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text) return sqlite3_result_null(ctx);
    const std::string name(reinterpret_cast<const char*>(text));
    double v = 0;
    if (!argBinary(ctx, argv[1], single, v)) return;
    if (name == "ABS")
        v = std::fabs(v);
    else if (name == "ROUND")
        v = std::nearbyint(v);  // ties to even in the default rounding mode, as Oracle rounds binaries
    else if (name == "TRUNC")
        v = std::trunc(v);
    else if (name == "CEIL")
        v = std::ceil(v);
    else if (name == "FLOOR")
        v = std::floor(v);
    else
        v = single ? static_cast<double>(std::sqrt(static_cast<float>(v))) : std::sqrt(v);
    resultBinary(ctx, v, single);
}

}  // namespace localdb::fn
