// DUMP, VSIZE and STANDARD_HASH, which see the Oracle type of their argument (its storage
// form does not tell a stored DATE from a computed one, nor CHAR from VARCHAR2), LNNVL, a
// condition that is true where its argument is false or unknown, and the result sizes of
// functions whose texts grow or shrink past their arguments'.
#include <algorithm>
#include <string>

#include "base/ascii_case.h"
#include "localdb/parser/unimplemented.h"
#include "localdb/translate/translator_internal.h"

namespace localdb {

namespace {

// The Oracle type code DUMP shows and STANDARD_HASH hashes by: 1 VARCHAR2, 96 CHAR and text
// literals, 2 NUMBER, 12 a DATE column, 13 a computed DATE, 23 RAW, 231 a value WITH LOCAL TIME
// ZONE.
int oracleTypeCode(const Value& v) {
    return v.type.isNumber()                     ? 2
           : v.type.isTimestampLtz()             ? 231
           : v.type.isDate()                     ? (v.plainColumn ? 12 : 13)
           : v.type.isRaw()                      ? 23
           : v.type.isChar() || v.type.isLiteral ? 96
                                                 : 1;
}

// STANDARD_HASH(expr[, method]) as ora_standard_hash(type, value[, method]): a RAW of the
// method's digest size (the widest when the method is not a literal).
bool standardHash(const std::vector<Value>& args, int offset, Value& out, OraError& err) {
    const Value& v = args[0];
    if (v.type.isDate() || v.type.isRowid()) {
        err = oraError(3001, "unimplemented feature: STANDARD_HASH of a DATE or ROWID", offset);
        return false;
    }
    if (v.type.isTimestampLtz()) {
        err = unimplementedFeature("STANDARD_HASH of a TIMESTAMP WITH LOCAL TIME ZONE", offset);
        return false;
    }
    std::uint32_t size = 20;
    if (args.size() == 2) {
        struct Digest {
            const char* literal;
            std::uint32_t size;
        };
        static constexpr Digest kDigests[] = {
            {"'SHA1'", 20}, {"'SHA256'", 32}, {"'SHA384'", 48}, {"'SHA512'", 64}, {"'MD5'", 16}};
        size = 64;
        for (const Digest& d : kDigests)
            if (ruko::equalsIgnoringCase(args[1].sql, d.literal)) size = d.size;
    }
    out.type = SqlType::varchar2(size);
    out.type.code = kOraRaw;
    out.sql = "ora_standard_hash(" + std::to_string(v.type.isNull ? 1 : oracleTypeCode(v)) + ", " + v.sql;
    if (args.size() == 2) out.sql += ", " + args[1].sql;
    out.sql += ")";
    return true;
}

}  // namespace

void resultSize(std::string_view name, std::size_t argCount, const SqlType* first, std::uint32_t widest,
                SqlType& type) {
    if (name == "REGEXP_REPLACE" || name == "ASCIISTR" || name == "DECOMPOSE" ||
        (name == "SYS_CONTEXT" && argCount == 3)) {
        type = SqlType::varchar2(4000);
    } else if (name == "SYS_CONTEXT" || name == "USERENV") {
        type = SqlType::varchar2(256);
    } else if (name == "SOUNDEX") {
        type = SqlType::varchar2(4);
    } else if (name == "RAWTOHEX") {
        type = SqlType::varchar2(
            std::min<std::uint32_t>(4000, (first && first->isRaw() ? first->size : widest) * 2));
    } else if (name == "SYS_GUID" || name == "HEXTORAW") {
        type.code = kOraRaw;
        type.size = name == "SYS_GUID" ? 16 : std::min<std::uint32_t>(2000, (widest + 1) / 2);
    } else if (name == "NLSSORT") {
        // The text's bytes and a closing zero byte.
        type.code = kOraRaw;
        type.size = std::min<std::uint32_t>(2000, (widest ? widest : 4000) + 1);
    }
}

bool Translator::typeFunction(const FunctionExpr& e, Context& c, Value& out, OraError& err) {
    const std::string_view name = e.name().value;
    const std::size_t n = e.args.size();
    if (e.star || e.distinct || n < 1 || (name == "DUMP" ? n > 4 : name == "STANDARD_HASH" ? n > 2 : n > 1)) {
        err = oraError(909, e.offset);
        return false;
    }
    if (name == "LNNVL" && !e.condition) {
        err = oraError(904, "\"LNNVL\": invalid identifier", e.offset);
        return false;
    }
    std::vector<Value> args(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!expr(*e.args[i], c, args[i], err)) return false;
        out.aggregate = out.aggregate || args[i].aggregate;
        out.ungrouped = out.ungrouped || args[i].ungrouped;
    }
    const Value& v = args[0];
    if (v.type.isInterval()) {
        err = unimplementedFeature(std::string(name) + " of an INTERVAL", e.offset);
        return false;
    }
    if (name == "LNNVL") {
        out.sql = "(coalesce(" + v.sql + ", 0) = 0)";
        out.type = SqlType::number();
        return true;
    }
    if (name == "VSIZE") {
        out.type = SqlType::number();
        out.sql = v.type.isNull       ? "NULL"
                  : v.type.isBinary() ? "ora_num(CASE WHEN " + v.sql + " IS NULL THEN NULL ELSE " +
                                            std::to_string(v.type.size) + " END)"
                  : v.type.isDate() ? "ora_num(CASE WHEN " + v.sql + " IS NULL THEN NULL ELSE 7 END)"
                  // Oracle keeps the four bytes of nanoseconds only when they are not all zero.
                  : v.type.isTimestampLtz()
                      ? "ora_num(CASE WHEN " + v.sql + " IS NULL THEN NULL WHEN substr(" + v.sql +
                            ", 21) = '000000000' THEN 7 ELSE 11 END)"
                      : "ora_num(nullif(length(CAST(" + v.sql + " AS BLOB)), 0))";
        return true;
    }
    if (name == "STANDARD_HASH") return standardHash(args, e.offset, out, err);
    out.type = SqlType::varchar2(4000);
    if (v.type.isNull) {
        out.sql = "'NULL'";
        return true;
    }
    if (v.type.isRowid()) {
        err = oraError(3001, "unimplemented feature: DUMP of a ROWID", e.offset);
        return false;
    }
    if (v.type.isBinary()) {
        err = oraError(3001,
                       std::string("unimplemented feature: DUMP of a ") +
                           (v.type.code == kOraBinaryFloat ? "BINARY_FLOAT" : "BINARY_DOUBLE"),
                       e.offset);
        return false;
    }
    out.sql = "ora_dump(" + std::to_string(oracleTypeCode(v));
    for (const Value& a : args) out.sql += ", " + a.sql;
    out.sql += ")";
    return true;
}

}  // namespace localdb
