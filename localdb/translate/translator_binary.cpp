// BINARY_FLOAT and BINARY_DOUBLE in expressions: literals (1.5f, 2e3d), the constants
// BINARY_FLOAT_NAN / _INFINITY and BINARY_DOUBLE_NAN / _INFINITY, TO_BINARY_FLOAT and
// TO_BINARY_DOUBLE, and the operators and functions over binary operands.
//
// Oracle's precedence decides the type of a mix: BINARY_DOUBLE over BINARY_FLOAT over NUMBER;
// each operand is converted to that type (ora_bin) before it is compared or computed. The
// storage form (binary_float.h) compares natively, NaN above +Inf and equal to itself. What a
// binary operand cannot do exactly here is refused with ORA-03001 naming it.
#include <cmath>
#include <cstdio>
#include <string>

#include "localdb/parser/unimplemented.h"
#include "localdb/translate/translator_internal.h"
#include "localdb/types/binary_float.h"

namespace localdb {

namespace {

// A code other than BINARY_FLOAT reads as BINARY_DOUBLE here, so the answer means something only
// for a type already known to be binary.
const char* binaryName(const SqlType& t) {
    return t.code == kOraBinaryFloat ? "BINARY_FLOAT" : "BINARY_DOUBLE";
}

// The SQL text of a binary constant in storage form.
std::string binarySql(double v) {
    // SQLite keeps no NaN number (it would turn into NULL), so NaN is stored as text. SQLite sorts
    // text above numbers, which puts NaN above +Inf and makes it equal to itself without a special
    // comparison.
    if (std::isnan(v)) return "'NaN'";
    // SQLite has no literal for infinity, but 9e999 is beyond the range of a double and is read as
    // +Inf.
    if (std::isinf(v)) return v > 0 ? "9e999" : "-9e999";
    char buf[40];
    // Seventeen digits after the point are enough to read back the same double, and the exponent
    // makes SQLite take a whole value as REAL, not INTEGER: 2 becomes 2.00000000000000000e+00. The
    // longest result, with sign and a three-digit exponent, is 25 characters and fits the buffer.
    std::snprintf(buf, sizeof buf, "%.17e", v);
    return buf;
}

// The last argument of the ora_bin family of SQL functions: 1 for a BINARY_FLOAT, 0 for a
// BINARY_DOUBLE.
std::string singleFlag(const SqlType& t) { return t.code == kOraBinaryFloat ? "1" : "0"; }

}  // namespace

// False means that the text did not read as a binary literal. An overflowing literal returns true
// with err set and sql empty, so the caller has to look at err even after true. For 1.5f the
// suffix gives BINARY_FLOAT and 1.5 is parsed.
bool binaryLiteralValue(std::string_view text, SqlType& type, std::string& sql, OraError& err) {
    if (text.empty()) return false;
    // Setting bit 0x20 turns an upper-case ASCII letter into its lower-case one, so F and f, or D
    // and d, are the same suffix.
    const char suffix = static_cast<char>(text.back() | 0x20);
    if (suffix != 'f' && suffix != 'd') return false;
    type = SqlType::binary(suffix == 'f' ? kOraBinaryFloat : kOraBinaryDouble);
    double v = 0;
    if (!parseBinary(text.substr(0, text.size() - 1), suffix == 'f', v, err)) return false;
    if (std::isinf(v)) {
        err = oraError(1426, "numeric overflow");
        sql.clear();
        return true;
    }
    sql = binarySql(v);
    return true;
}

// Matches exactly, so the name must already be in upper case. When it is none of the constants,
// out is left untouched.
bool binaryConstant(std::string_view upperName, Value& out) {
    struct Constant {
        std::string_view name;
        std::uint16_t code;
        bool nan;
    };
    static constexpr Constant kConstants[] = {{"BINARY_FLOAT_NAN", kOraBinaryFloat, true},
                                              {"BINARY_FLOAT_INFINITY", kOraBinaryFloat, false},
                                              {"BINARY_DOUBLE_NAN", kOraBinaryDouble, true},
                                              {"BINARY_DOUBLE_INFINITY", kOraBinaryDouble, false}};
    for (const Constant& k : kConstants) {
        if (upperName != k.name) continue;
        out.sql = k.nan ? "'NaN'" : "9e999";
        out.type = SqlType::binary(k.code);
        out.nullable = false;
        return true;
    }
    return false;
}

std::string binaryAsText(const Value& v) { return "ora_bin_text(" + v.sql + ", " + singleFlag(v.type) + ")"; }

// One BINARY_DOUBLE on either side is enough for BINARY_DOUBLE. Otherwise the result is
// BINARY_FLOAT, even beside a NUMBER, so the caller must know that at least one side is binary.
SqlType binaryCommonType(const SqlType& a, const SqlType& b) {
    const bool dbl = a.code == kOraBinaryDouble || b.code == kOraBinaryDouble;
    return SqlType::binary(dbl ? kOraBinaryDouble : kOraBinaryFloat);
}

// Converts only when the type codes differ: for a BINARY_FLOAT target, the NUMBER 2 becomes
// ora_bin(2, 1), while a BINARY_FLOAT value keeps its SQL as it is.
std::string binaryOf(const Value& v, const SqlType& target) {
    if (v.type.code == target.code) return v.sql;
    return "ora_bin(" + v.sql + ", " + singleFlag(target) + ")";
}

// Expects at least one binary operand. Both are brought to the common type first, then arithmetic
// goes through ora_bin_op and comparisons are left to SQLite.
bool binaryOperator(BinaryOp op, const Value& a, const Value& b, int offset, Value& out, OraError& err) {
    for (const Value* v : {&a, &b}) {
        // NULL, binary, NUMBER and character operands can be converted by ora_bin; any other type
        // is ORA-00932, naming the binary side as the type expected.
        if (v->type.isNull || v->type.isBinary() || v->type.isNumber() || v->type.isCharacter()) continue;
        const SqlType& bin = a.type.isBinary() ? a.type : b.type;
        err = oraError(932,
                       std::string("inconsistent datatypes: expected ") + binaryName(bin) + " got " +
                           (v->type.isDatetime() ? "DATE"
                            : v->type.isRaw()    ? "BINARY"
                                                 : "CHAR"),
                       offset);
        return false;
    }
    const SqlType t = binaryCommonType(a.type, b.type);
    const std::string x = binaryOf(a, t), y = binaryOf(b, t);
    switch (op) {
        case BinaryOp::Add:
        case BinaryOp::Subtract:
        case BinaryOp::Multiply:
        case BinaryOp::Divide: {
            const char sym = op == BinaryOp::Add        ? '+'
                             : op == BinaryOp::Subtract ? '-'
                             : op == BinaryOp::Multiply ? '*'
                                                        : '/';
            // For 1.5f + 2 the common type is BINARY_FLOAT, so this gives ora_bin_op('+',
            // 1.50000000000000000e+00, ora_bin(2, 1), 1).
            out.sql = std::string("ora_bin_op('") + sym + "', " + x + ", " + y + ", " + singleFlag(t) + ")";
            out.type = t;
            return true;
        }
        case BinaryOp::Equal:
        case BinaryOp::NotEqual:
        case BinaryOp::Less:
        case BinaryOp::LessEqual:
        case BinaryOp::Greater:
        case BinaryOp::GreaterEqual:
            // Both sides are in storage form by now, so SQLite's own operator orders them. The
            // result is its 1, 0 or NULL, hence a NUMBER.
            out.sql = "(" + x + " " + binaryOperatorText(op) + " " + y + ")";
            out.type = SqlType::number();
            return true;
        default:
            break;
    }
    err = unimplementedFeature(std::string(binaryOperatorText(op)) + " of " + binaryName(t), offset);
    return false;
}

// The two vectors are parallel: offsets[i] is the place in the text reported for types[i]. Without
// a binary type there is nothing to check; BINARY_FLOAT beside BINARY_DOUBLE is accepted, and so
// is NULL.
bool binaryAlternatives(const std::vector<SqlType>& types, const std::vector<int>& offsets,
                        std::string_view construct, OraError& err) {
    const SqlType* bin = nullptr;
    for (const SqlType& t : types)
        if (t.isBinary()) bin = &t;
    if (!bin) return true;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i].isNull || types[i].isBinary()) continue;
        err = unimplementedFeature(std::string(construct) + " of " + binaryName(*bin) + " and another type",
                                   offsets[i]);
        return false;
    }
    return true;
}

// A binary value may be the first argument of the functions listed. Elsewhere it is refused,
// except as the offset of LAG or LEAD: in LAG(x, 1, 0f) the default at index 2 is what raises the
// error.
bool binaryAnalyticArgs(std::string_view name, const std::vector<Value>& args, int offset, OraError& err) {
    const bool passes = name == "MIN" || name == "MAX" || name == "FIRST_VALUE" || name == "LAST_VALUE" ||
                        name == "COUNT" || ((name == "LAG" || name == "LEAD") && !args.empty());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].type.isBinary() || (passes && i == 0)) continue;
        if ((name == "LAG" || name == "LEAD") && i == 1) continue;
        err = unimplementedFeature(std::string(name) + " of " + binaryName(args[i].type), offset);
        return false;
    }
    return true;
}

// Negation shares ora_bin_op with the two-operand arithmetic: 'n' selects it and NULL fills the
// unused second operand.
bool binaryNegate(const Value& v, Value& out) {
    out.sql = "ora_bin_op('n', " + v.sql + ", NULL, " + singleFlag(v.type) + ")";
    out.type = v.type;
    return true;
}

// There are three outcomes. True with handled set means that out holds the call; true with handled
// cleared leaves the call to the caller's own translation; false means err is set, whatever
// handled says. Arguments are read by index, so their number must have been checked before.
bool binaryCall(std::string_view name, const std::vector<Value>& args, int offset, Value& out, OraError& err,
                bool& handled) {
    handled = true;
    const bool toBinary = name == "TO_BINARY_DOUBLE" || name == "TO_BINARY_FLOAT";
    if (toBinary) {
        const SqlType t = SqlType::binary(name == "TO_BINARY_FLOAT" ? kOraBinaryFloat : kOraBinaryDouble);
        const Value& v = args[0];
        if (v.type.isDatetime() || v.type.isRaw() || v.type.isLob()) {
            err = oraError(
                932,
                std::string("inconsistent datatypes: expected NUMBER got ") + (v.type.isRaw()   ? "BINARY"
                                                                               : v.type.isLob() ? "LOB"
                                                                                                : "DATE"),
                offset);
            return false;
        }
        if (args.size() > 1) {
            // A format model makes sense for text alone, so one given with a NUMBER or a binary
            // value is ORA-01481.
            if (!v.type.isCharacter() && !v.type.isNull) {
                err = oraError(1481, "invalid number format model", offset);
                return false;
            }
            // The text reads exactly through the format (TO_NUMBER), then rounds once.
            out.sql = "ora_bin(ora_to_number(" + v.sql + ", " + args[1].sql + "), " + singleFlag(t) + ")";
        } else {
            out.sql = binaryOf(v, t);
            // binaryOf leaves a value of the target type unchanged; it is wrapped all the same, so
            // that each form of the function ends in an ora_bin call.
            if (out.sql == v.sql) out.sql = "ora_bin(" + v.sql + ", " + singleFlag(t) + ")";
        }
        out.type = t;
        return true;
    }
    const Value* bin = nullptr;
    for (const Value& v : args)
        if (v.type.isBinary()) bin = &v;
    if (name == "NANVL" && bin) {
        // Both in the wider binary type: the second where the first is NaN.
        const SqlType t = binaryCommonType(args[0].type, args[1].type);
        const std::string x = binaryOf(args[0], t);
        // 'NaN' is the storage form, so a plain comparison finds it. A NULL x makes the test NULL,
        // iif takes its last argument and the result is NULL.
        out.sql = "iif(" + x + " = 'NaN', " + binaryOf(args[1], t) + ", " + x + ")";
        out.type = t;
        return true;
    }
    if (!bin) {
        handled = false;
        return true;
    }
    // The NULL functions pass their alternatives through as they are: binary values of one
    // another, or NULL, need no conversion.
    if (name == "NVL" || name == "NVL2" || name == "COALESCE") {
        std::vector<SqlType> types;
        std::vector<int> offsets;
        // NVL2's first argument is only tested for NULL and is not a possible result, so its type
        // does not matter here.
        for (std::size_t i = name == "NVL2" ? 1 : 0; i < args.size(); ++i) {
            types.push_back(args[i].type);
            offsets.push_back(offset);
        }
        handled = false;
        return binaryAlternatives(types, offsets, name, err);
    }
    // TO_NUMBER converts as a NUMBER column takes the value (the shortest decimal that reads
    // back as it; ORA-01426 for NaN and the infinities).
    if (name == "TO_NUMBER" && args.size() == 1) {
        // The arguments follow the order assignmentSql uses: value, source code, target code,
        // length, precision, scale, then the owner, table and column names.
        out.sql = "ora_assign(" + args[0].sql + ", " + std::to_string(args[0].type.code) + ", " +
                  std::to_string(kOraNumber) + ", 0, -1, -1, '', '', '')";
        out.type = SqlType::number();
        return true;
    }
    if (name == "TO_CHAR" && args.size() == 1) {
        out.sql = binaryAsText(args[0]);
        out.type = SqlType::varchar2(40);
        return true;
    }
    if ((name == "ABS" || name == "SQRT" || name == "ROUND" || name == "TRUNC" || name == "CEIL" ||
         name == "FLOOR") &&
        args.size() == 1) {
        // The function's name travels as the first argument, as in ora_bin_fn('ABS', x, 0). A
        // second argument, as in ROUND(x, 2), does not match here and is refused below.
        out.sql =
            "ora_bin_fn('" + std::string(name) + "', " + args[0].sql + ", " + singleFlag(args[0].type) + ")";
        out.type = args[0].type;
        return true;
    }
    err = unimplementedFeature(std::string(name) + " of " + binaryName(bin->type), offset);
    return false;
}

}  // namespace localdb
