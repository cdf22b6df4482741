// Parsing column data types.
#include "localdb/parser/column_types.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "localdb/common/ora_types.h"
#include "localdb/parser/interval_grammar.h"
#include "localdb/parser/token_cursor.h"
#include "localdb/parser/unimplemented.h"

namespace localdb {

namespace {

bool sizeNumber(TokenCursor& p, std::int64_t& out, OraError& err) {
    if (p.peek().kind != TokenKind::Integer)
        return p.fail(p.atEnd() ? 921 : 2017, "integer value required", err);
    return p.integer(out, err);
}

// ( n [BYTE|CHAR] ) for character types of at most `maxBytes`.
bool characterLength(TokenCursor& p, ColumnDefinition& c, int maxBytes, bool required, OraError& err) {
    std::int64_t n = 1;
    bool charSemantics = false;
    if (p.peek().kind != TokenKind::LeftParen) {
        if (required) return p.fail(906, err);
    } else {
        p.take();
        int at = p.offset();
        if (!sizeNumber(p, n, err)) return false;
        if (p.accept("CHAR"))
            charSemantics = true;
        else
            p.accept("BYTE");
        if (!p.expect(TokenKind::RightParen, err)) return false;
        if (n == 0) {
            err = oraError(1723, "zero-length columns are not allowed", at);
            return false;
        }
        if (n < 0 || n > maxBytes) {
            err = oraError(910, "specified length too long for its datatype", at);
            return false;
        }
    }
    c.charLength = static_cast<int>(n);
    c.charSemantics = charSemantics;
    c.length =
        charSemantics ? static_cast<int>(std::min<std::int64_t>(n * 4, maxBytes)) : static_cast<int>(n);
    return true;
}

}  // namespace

std::string timestampTypeName(std::uint16_t code, int precision) {
    const std::string base = "TIMESTAMP(" + std::to_string(precision) + ")";
    if (code == kOraTimestampTz) return base + " WITH TIME ZONE";
    if (code == kOraTimestampLtz) return base + " WITH LOCAL TIME ZONE";
    return base;
}

int timestampTypeLength(std::uint16_t code) { return code == kOraTimestampTz ? 13 : 11; }

bool isCharacterType(const ColumnDefinition& c) {
    return c.typeCode == kOraVarchar2 || c.typeCode == kOraChar || c.typeCode == kOraLong;
}

bool parseColumnType(TokenCursor& p, ColumnDefinition& c, OraError& err) {
    const Token& t = p.peek();
    if (t.kind != TokenKind::Identifier) return p.fail(902, err);
    c.precision = -1;
    c.scale = -1;
    c.charLength = 0;
    c.charSemantics = false;
    if (p.accept("VARCHAR2") || p.accept("VARCHAR")) {
        c.dataType = "VARCHAR2";
        c.typeCode = kOraVarchar2;
        return characterLength(p, c, 4000, true, err);
    }
    if (p.accept("CHAR") || p.accept("CHARACTER")) {
        if (p.accept("VARYING")) {
            c.dataType = "VARCHAR2";
            c.typeCode = kOraVarchar2;
            return characterLength(p, c, 4000, true, err);
        }
        c.dataType = "CHAR";
        c.typeCode = kOraChar;
        return characterLength(p, c, 2000, false, err);
    }
    if (p.isKeyword("NVARCHAR2") || p.isKeyword("NCHAR")) {
        // The national character set is AL16UTF16: lengths count characters, two bytes each.
        const bool varying = p.accept("NVARCHAR2") || (p.accept("NCHAR") && p.accept("VARYING"));
        c.dataType = varying ? "NVARCHAR2" : "NCHAR";
        c.typeCode = varying ? kOraVarchar2 : kOraChar;
        const int maxChars = varying ? 2000 : 1000;
        std::int64_t n = 1;
        if (p.peek().kind != TokenKind::LeftParen) {
            if (varying) return p.fail(906, err);
        } else {
            p.take();
            const int at = p.offset();
            if (!sizeNumber(p, n, err) || !p.expect(TokenKind::RightParen, err)) return false;
            if (n == 0) {
                err = oraError(1723, "zero-length columns are not allowed", at);
                return false;
            }
            if (n < 0 || n > maxChars) {
                err = oraError(910, "specified length too long for its datatype", at);
                return false;
            }
        }
        c.charLength = static_cast<int>(n);
        c.charSemantics = true;
        c.length = static_cast<int>(n) * 2;
        return true;
    }
    if (p.accept("NUMBER")) {
        c.dataType = "NUMBER";
        c.typeCode = kOraNumber;
        c.length = 22;
        if (!p.accept(TokenKind::LeftParen)) return true;
        int at = p.offset();
        if (!p.accept(TokenKind::Star)) {
            std::int64_t prec = 0;
            if (!sizeNumber(p, prec, err)) return false;
            if (prec < 1 || prec > 38) {
                err = oraError(1727, "numeric precision specifier is out of range (1 to 38)", at);
                return false;
            }
            c.precision = static_cast<int>(prec);
            c.scale = 0;
        } else {
            c.scale = 0;
        }
        bool star = c.precision == -1;
        if (p.accept(TokenKind::Comma)) {
            at = p.offset();
            std::int64_t scale = 0;
            if (!p.integer(scale, err, 2017)) return false;
            if (scale < -84 || scale > 127) {
                err = oraError(1728, "numeric scale specifier is out of range (-84 to 127)", at);
                return false;
            }
            c.scale = static_cast<int>(scale);
        } else if (star) {
            c.scale = -1;
        }
        return p.expect(TokenKind::RightParen, err);
    }
    if (p.accept("INTEGER") || p.accept("INT") || p.accept("SMALLINT")) {
        c.dataType = "NUMBER";
        c.typeCode = kOraNumber;
        c.length = 22;
        c.scale = 0;
        return true;
    }
    if (p.accept("FLOAT")) {
        c.dataType = "FLOAT";
        c.typeCode = kOraNumber;
        c.length = 22;
        c.precision = 126;
        if (!p.accept(TokenKind::LeftParen)) return true;
        int at = p.offset();
        std::int64_t prec = 0;
        if (!sizeNumber(p, prec, err)) return false;
        if (prec < 1 || prec > 126) {
            err = oraError(1724, "floating point precision is out of range (1 to 126)", at);
            return false;
        }
        c.precision = static_cast<int>(prec);
        return p.expect(TokenKind::RightParen, err);
    }
    if (p.accept("DATE")) {
        c.dataType = "DATE";
        c.typeCode = kOraDate;
        c.length = 7;
        return true;
    }
    if (p.isKeyword("CLOB") || p.isKeyword("NCLOB") || p.isKeyword("BLOB")) {
        c.dataType = ruko::asciiUpperText(p.take().text);
        c.typeCode = c.dataType == "BLOB" ? kOraBlob : kOraClob;
        c.length = 4000;
        return true;
    }
    if (p.accept("TIMESTAMP")) {
        // TIMESTAMP[(n)]: DATA_TYPE names the precision, DATA_SCALE holds it (timestampTypeName).
        std::int64_t digits = 6;
        if (p.accept(TokenKind::LeftParen)) {
            const int at = p.offset();
            if (!sizeNumber(p, digits, err)) return false;
            if (digits < 0 || digits > 9) {
                err = oraError(30088, "datetime/interval precision is out of range", at);
                return false;
            }
            if (!p.expect(TokenKind::RightParen, err)) return false;
        }
        c.typeCode = kOraTimestamp;
        if (p.peek().isKeyword("WITH")) {
            // WITH TIME ZONE: the value keeping its own offset. WITH LOCAL TIME ZONE: the value
            // stored at the database's time zone.
            p.take();
            const bool local = p.accept("LOCAL");
            if (!p.expect("TIME", err) || !p.expect("ZONE", err)) return false;
            c.typeCode = local ? kOraTimestampLtz : kOraTimestampTz;
        }
        c.dataType = timestampTypeName(c.typeCode, static_cast<int>(digits));
        c.length = timestampTypeLength(c.typeCode);
        c.scale = static_cast<int>(digits);
        return true;
    }
    if (p.accept("INTERVAL")) return parseIntervalColumnType(p, c, err);
    if (p.isKeyword("BINARY_FLOAT") || p.isKeyword("BINARY_DOUBLE")) {
        c.dataType = ruko::asciiUpperText(p.take().text);
        c.typeCode = c.dataType == "BINARY_FLOAT" ? kOraBinaryFloat : kOraBinaryDouble;
        c.length = c.typeCode == kOraBinaryFloat ? 4 : 8;
        return true;
    }
    if (p.accept("LONG")) {
        if (p.accept("RAW")) {
            c.dataType = "LONG RAW";
            c.typeCode = kOraLongRaw;
        } else {
            c.dataType = "LONG";
            c.typeCode = kOraLong;
        }
        c.length = 0;
        return true;
    }
    if (p.accept("RAW")) {
        c.dataType = "RAW";
        c.typeCode = kOraRaw;
        if (!characterLength(p, c, 2000, true, err)) return false;
        c.charLength = 0;
        c.charSemantics = false;
        return true;
    }
    const std::string name = ruko::asciiUpperText(t.text);
    if (isUnimplementedType(name)) {
        err = unimplementedFeature(name + " columns", t.offset);
        return false;
    }
    return p.fail(902, err);
}

}  // namespace localdb
