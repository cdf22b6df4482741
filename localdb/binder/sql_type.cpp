// The Oracle type rules of bound expressions.
#include "localdb/binder/sql_type.h"

#include <algorithm>
#include <string>

#include "localdb/catalog/catalog.h"

namespace localdb {

namespace {
constexpr std::uint32_t kMaxVarchar = 4000;
}

SqlType SqlType::number(int precision, int scale) {
    SqlType t;
    t.code = kOraNumber;
    t.size = 22;
    t.precision = precision;
    t.scale = scale;
    return t;
}

SqlType SqlType::date() {
    SqlType t;
    t.code = kOraDate;
    t.size = 7;
    t.scale = 0;
    return t;
}

SqlType SqlType::lob(std::uint16_t code) {
    SqlType t;
    t.code = code;
    t.size = 4000;
    t.scale = 0;
    return t;
}

SqlType SqlType::timestamp(int precision) {
    SqlType t;
    t.code = kOraTimestamp;
    t.size = 11;
    t.scale = precision;
    return t;
}

SqlType SqlType::timestampTz(int precision) {
    SqlType t = timestamp(precision);
    t.code = kOraTimestampTz;
    t.size = 13;
    return t;
}

SqlType SqlType::timestampLtz(int precision) {
    SqlType t = timestamp(precision);
    t.code = kOraTimestampLtz;
    return t;
}

SqlType SqlType::intervalDs(int leading, int fraction) {
    SqlType t;
    t.code = kOraIntervalDs;
    t.size = 11;
    t.precision = leading;
    t.scale = fraction;
    return t;
}

SqlType SqlType::intervalYm(int leading) {
    SqlType t;
    t.code = kOraIntervalYm;
    t.size = 5;
    t.precision = leading;
    t.scale = 0;
    return t;
}

SqlType SqlType::varchar2(std::uint32_t size) {
    SqlType t;
    t.code = kOraVarchar2;
    t.size = size;
    t.scale = 0;
    return t;
}

SqlType SqlType::character(std::uint32_t size) {
    SqlType t = varchar2(size);
    t.code = kOraChar;
    return t;
}

SqlType SqlType::rowid() {
    SqlType t;
    t.code = kOraRowidDesc;
    t.size = 18;
    t.scale = 0;
    return t;
}

SqlType SqlType::binary(std::uint16_t code) {
    SqlType t;
    t.code = code;
    t.size = code == kOraBinaryFloat ? 4 : 8;
    t.scale = 0;
    return t;
}

SqlType SqlType::null() {
    SqlType t = varchar2(0);
    t.isNull = true;
    return t;
}

SqlType SqlType::ofColumn(const ColumnDef& c) {
    SqlType t;
    t.code = c.typeCode;
    t.size = static_cast<std::uint32_t>(std::max(0, c.length));
    if (t.code == kOraNumber) {
        t.size = 22;
        t.precision = c.precision < 0 ? 0 : c.precision;
        t.scale = c.precision < 0 && c.scale < 0 ? -127 : std::max(0, c.scale);
        // FLOAT keeps its binary precision; Oracle describes it with scale -127.
        if (c.dataType == "FLOAT") t.scale = -127;
    } else if (t.code == kOraTimestamp || t.code == kOraTimestampTz || t.code == kOraTimestampLtz) {
        t.size = t.code == kOraTimestampTz ? 13 : 11;
        t.scale = c.scale < 0 ? 6 : c.scale;
    } else if (t.code == kOraIntervalDs || t.code == kOraIntervalYm) {
        t.precision = c.precision;
        t.scale = t.code == kOraIntervalDs ? c.scale : 0;
    } else {
        t.scale = 0;
    }
    if (t.code == kOraDate) t.size = 7;
    if (t.isBinary()) t.size = t.code == kOraBinaryFloat ? 4 : 8;
    t.national = c.dataType == "NCHAR" || c.dataType == "NVARCHAR2" || c.dataType == "NCLOB";
    return t;
}

SqlType SqlType::ofDesc(const ColumnDesc& d) {
    SqlType t;
    t.code = d.type;
    t.size = d.size;
    t.precision = d.precision;
    t.scale = d.scale;
    return t;
}

ColumnDesc describeType(const SqlType& t, std::string_view name, bool nullable) {
    ColumnDesc d;
    d.name = std::string(name);
    d.type = t.isNull ? static_cast<std::uint16_t>(kOraVarchar2) : t.code;
    if (t.isLiteral && d.type == kOraVarchar2) d.type = kOraChar;
    d.size = t.size;
    d.precision = t.code == kOraNumber || t.isInterval() ? t.precision : 0;
    d.scale =
        t.code == kOraNumber || t.isTimestamp() || t.isTimestampTz() || t.isTimestampLtz() || t.isIntervalDs()
            ? t.scale
            : 0;
    d.nullable = nullable;
    d.national = t.national && (t.isCharacter() || t.isClob());
    return d;
}

CompareRule compareRule(const SqlType& a, const SqlType& b) {
    if (a.isNull || b.isNull) return CompareRule::Plain;
    if ((a.isInterval() || b.isInterval()) && a.code != b.code) return CompareRule::AsInterval;
    if ((a.isBinary() || b.isBinary()) && a.code != b.code) return CompareRule::AsBinary;
    if (a.isNumber() && b.isCharacter()) return CompareRule::AsNumber;
    if (b.isNumber() && a.isCharacter()) return CompareRule::AsNumber;
    if ((a.isTimestamp() && (b.isDate() || b.isCharacter())) ||
        (b.isTimestamp() && (a.isDate() || a.isCharacter())))
        return CompareRule::AsTimestamp;
    if (a.isDate() && b.isCharacter()) return CompareRule::AsDate;
    if (b.isDate() && a.isCharacter()) return CompareRule::AsDate;
    bool aPadded = a.isChar() || (a.isLiteral && a.isCharacter());
    bool bPadded = b.isChar() || (b.isLiteral && b.isCharacter());
    if ((a.isChar() || b.isChar()) && aPadded && bPadded) return CompareRule::BlankPadded;
    return CompareRule::Plain;
}

namespace {
std::uint32_t displaySize(const SqlType& t) {
    if (t.isNull) return 0;
    if (t.isCharacter() || t.isRaw()) return t.size;
    if (t.isDatetime()) return 75;  // TO_CHAR of a date or timestamp without a format
    if (t.isRowid()) return 18;
    // '+999999999 23:59:59.999999999'
    if (t.isInterval()) return 29;
    return 40;  // a number's text
}
}  // namespace

SqlType concatType(const SqlType& a, const SqlType& b) {
    return SqlType::varchar2(std::min(kMaxVarchar, displaySize(a) + displaySize(b)));
}

SqlType arithmeticType(char op, const SqlType& a, const SqlType& b) {
    if ((op == '+' || op == '-') && a.isDatetime() && !b.isDatetime()) return SqlType::date();
    if (op == '+' && b.isDatetime() && !a.isDatetime()) return SqlType::date();
    return SqlType::number();
}

SqlType unionType(const SqlType& a, const SqlType& b) {
    if (a.isNull) return b;
    if (b.isNull) return a;
    if (a.isCharacter() && b.isCharacter()) {
        SqlType t = a;
        t.size = std::max(a.size, b.size);
        if (a.code != b.code) t.code = kOraVarchar2;
        t.isLiteral = a.isLiteral && b.isLiteral;
        return t;
    }
    if (a.isNumber() && b.isNumber() && (a.precision != b.precision || a.scale != b.scale))
        return SqlType::number();
    if (a.isTimestamp() && b.isTimestamp()) return SqlType::timestamp(std::max(a.scale, b.scale));
    if (a.isTimestampLtz() && b.isTimestampLtz()) return SqlType::timestampLtz(std::max(a.scale, b.scale));
    if (a.isIntervalDs() && b.isIntervalDs())
        return SqlType::intervalDs(std::max(a.precision, b.precision), std::max(a.scale, b.scale));
    if (a.isIntervalYm() && b.isIntervalYm()) return SqlType::intervalYm(std::max(a.precision, b.precision));
    // A float's value is exact as a double: the alternatives meet in the wider type unconverted.
    if (a.isBinary() && b.isBinary()) return a.code == kOraBinaryDouble ? a : b;
    return a;
}

std::uint32_t textSize(std::string_view text) { return static_cast<std::uint32_t>(text.size()); }

}  // namespace localdb
