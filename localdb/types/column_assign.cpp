// Column assignment: one conversion per target type family, then the column's limits.
#include "localdb/types/column_assign.h"

#include <cmath>

#include "localdb/common/ora_types.h"
#include "localdb/types/interval_assign.h"
#include "localdb/types/binary_float.h"
#include "localdb/types/nls_active.h"
#include "localdb/types/number_arith.h"
#include "localdb/types/number_bytes.h"
#include "localdb/types/number_fast.h"
#include "localdb/types/ora_number.h"
#include "localdb/types/ora_timestamp.h"

namespace localdb {

namespace {

// A text given to a number column reads with the session's decimal character.
bool userNumberText(std::string_view text, std::string& buffer, std::string_view& out, OraError& err) {
    // Callers declare the buffer next to the view they pass, so a view into the buffer stays valid
    // while the number is parsed.
    if (canonicalNumberText(text, buffer, out)) return true;
    err = oraError(1722);
    return false;
}

using Kind = SqlValue::Kind;

// The expression's declared type is asked before the storage kind, because dates, timestamps and a
// binary NaN are held as text and would otherwise be named CHAR. The kind decides when the source
// type is unknown or has no name of its own here.
const char* typeName(Kind k, std::uint16_t sourceType) {
    if (sourceType == kOraDate) return "DATE";
    if (sourceType == kOraTimestamp) return "TIMESTAMP";
    if (sourceType == kOraTimestampTz) return "TIMESTAMP WITH TIME ZONE";
    if (sourceType == kOraTimestampLtz) return "TIMESTAMP WITH LOCAL TIME ZONE";
    if (const char* interval = intervalKindName(sourceType)) return interval;
    if (sourceType == kOraBinaryDouble) return "BINARY_DOUBLE";
    if (sourceType == kOraBinaryFloat) return "BINARY_FLOAT";
    if (sourceType == kOraNumber) return "NUMBER";
    switch (k) {
        case Kind::Integer:
        case Kind::Real:
            return "NUMBER";
        case Kind::Blob:
            return "BINARY";
        default:
            return "CHAR";
    }
}

// Builds the ORA-00932 that the converters return when the source type has no conversion to the
// column's type.
OraError inconsistent(const char* expected, const SqlValue& v, std::uint16_t sourceType) {
    return oraError(932, std::string("inconsistent datatypes: expected ") + expected + " got " +
                             typeName(v.kind, sourceType));
}

// Writes two uppercase digits per byte, so the byte 10 becomes "0A". The loop variable is unsigned
// because a negative char would index outside the digit table.
std::string hexText(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

// Returns 0 to 15, or -1 for a character that is no hex digit; fromHex relies on the negative
// result to reject the text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Packs pairs of hex digits into bytes: "ABC" gives 0x0A 0xBC. Empty text succeeds with no bytes,
// and on failure out may hold the bytes read so far, so callers must not use it then.
bool fromHex(std::string_view text, std::string& out, OraError& err) {
    out.clear();
    out.reserve(text.size() / 2 + 1);
    std::size_t p = 0;
    if (text.size() % 2 == 1) {
        // An odd count of digits reads as if led by a zero.
        const int d = hexDigit(text[0]);
        if (d < 0) {
            err = oraError(1465, "invalid hex number");
            return false;
        }
        out.push_back(static_cast<char>(d));
        p = 1;
    }
    // After the odd leading digit an even count remains, so text[p + 1] is always inside the text.
    for (; p < text.size(); p += 2) {
        const int hi = hexDigit(text[p]), lo = hexDigit(text[p + 1]);
        if (hi < 0 || lo < 0) {
            err = oraError(1465, "invalid hex number");
            return false;
        }
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// Always returns false, so a caller can report the error and fail in one return statement. The
// actual size must be in the unit of the limit: characters when t.chars is set, otherwise bytes.
bool tooLarge(const ColumnTarget& t, std::size_t actual, OraError& err) {
    err = oraError(12899, "value too large for column " + quotedColumnName(t) +
                              " (actual: " + std::to_string(actual) +
                              ", maximum: " + std::to_string(t.chars ? t.chars : t.length) + ")");
    return false;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. The two
// bytes C3 A9 count as one character.
std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A BLOB holds a NUMBER when its expression is one, or (type unknown) when it decodes as one.
bool blobNumber(const SqlValue& v, std::uint16_t sourceType, Decimal& out) {
    // RAW bytes can happen to look like an encoded NUMBER, so a source declared RAW or LONG RAW is
    // refused before any decoding is tried.
    if (v.kind != Kind::Blob || sourceType == kOraRaw || sourceType == kOraLongRaw) return false;
    return decodeNumber(reinterpret_cast<const unsigned char*>(v.bytes.data()), v.bytes.size(), out);
}

// An encoded NUMBER that the column takes as it is (number_fast.h says when).
bool fitsAsItIs(const ColumnTarget& t, const SqlValue& v, std::uint16_t sourceType) {
    // The same RAW exclusion as in blobNumber: without it, raw bytes that resemble a NUMBER would
    // be stored in a number column unchecked.
    if (v.kind != Kind::Blob || sourceType == kOraRaw || sourceType == kOraLongRaw) return false;
    return fitsNumberColumn(reinterpret_cast<const unsigned char*>(v.bytes.data()), v.bytes.size(), t.precision,
                            t.scale);
}

bool isBinarySource(std::uint16_t sourceType) {
    return sourceType == kOraBinaryFloat || sourceType == kOraBinaryDouble;
}

// A binary expression's storage value (a REAL, or the TEXT 'NaN') as a double.
double binaryOfStored(const SqlValue& v) {
    // The text itself is not inspected: for a binary source, a value that is neither Real nor
    // Integer is taken as NaN. Call this for binary sources only, or ordinary text would turn into
    // NaN.
    if (v.kind == Kind::Real) return v.d;
    if (v.kind == Kind::Integer) return static_cast<double>(v.i);
    return std::nan("");
}

// Converts a value for a BINARY_FLOAT or BINARY_DOUBLE column. Each branch leaves in d a value
// already rounded to the column's type, and the end of the method picks the storage form.
bool toBinary(const ColumnTarget& t, const SqlValue& v, std::uint16_t sourceType, StoredValue& out,
              OraError& err) {
    const bool single = t.type == kOraBinaryFloat;
    double d = 0;
    Decimal n;
    if (isBinarySource(sourceType)) {
        // A double going into a float column is rounded here and may become an infinity; NaN
        // passes through unchanged.
        d = binaryRounded(binaryOfStored(v), single);
    } else {
        switch (v.kind) {
            case Kind::Integer:
                // The integer goes through its decimal text so that it is rounded once. Casting it
                // to double first would already round values beyond 2^53, and a float column would
                // then round a second time.
                if (!parseBinary(std::to_string(v.i), single, d, err)) return false;
                break;
            case Kind::Real:
                d = binaryRounded(v.d, single);
                break;
            case Kind::Text: {
                // Dates are held as text too. Without this check they would reach the number
                // parser and fail as an invalid number instead of as a type mismatch.
                if (sourceType == kOraDate || sourceType == kOraTimestamp) {
                    err = inconsistent(single ? "BINARY_FLOAT" : "BINARY_DOUBLE", v, sourceType);
                    return false;
                }
                std::string buffer;
                std::string_view text;
                if (!userNumberText(v.bytes, buffer, text, err) || !parseBinary(text, single, d, err)) return false;
                break;
            }
            default:
                // A NUMBER converts from its exact decimal text, rounded once to the type.
                if (!blobNumber(v, sourceType, n)) {
                    err = inconsistent(single ? "BINARY_FLOAT" : "BINARY_DOUBLE", v, sourceType);
                    return false;
                }
                if (!parseBinary(decimalText(n), single, d, err)) return false;
        }
    }
    // NaN is stored as text under the exact spelling of kBinaryNanText, so that equal NaNs compare
    // equal; infinities stay REAL.
    if (std::isnan(d)) {
        out.kind = Kind::Text;
        out.bytes = std::string(kBinaryNanText);
    } else {
        out.kind = Kind::Real;
        out.d = d;
    }
    return true;
}

// Converts a value for a NUMBER column in three stages: read the source into a Decimal, fit it to
// the column's precision and scale, then encode it. An encoded NUMBER that already fits skips them
// all.
bool toNumber(const ColumnTarget& t, const SqlValue& v, std::uint16_t sourceType, StoredValue& out,
              OraError& err) {
    // The bytes are copied unchanged, which avoids decoding and encoding the number again.
    if (fitsAsItIs(t, v, sourceType)) {
        out.kind = Kind::Blob;
        out.bytes = std::string(v.bytes);
        return true;
    }
    Decimal n;
    // A binary value becomes the shortest decimal that reads back as it; NaN and the
    // infinities have no NUMBER.
    const double binary = isBinarySource(sourceType) ? binaryOfStored(v) : 0;
    // This must come before the round-trip text is made, because that text is a decimal number for
    // finite values only.
    if (isBinarySource(sourceType) && !std::isfinite(binary)) {
        err = oraError(1426, "numeric overflow");
        return false;
    }
    if (isBinarySource(sourceType)) {
        // A float column's 0.1 is held as the double 0.10000000149..., yet the shortest text that
        // reads back as the same float is 1e-01, so the NUMBER becomes 0.1.
        if (!parseDecimal(binaryRoundTripText(binary, sourceType == kOraBinaryFloat), n, err)) return false;
    } else {
        switch (v.kind) {
            case Kind::Integer:
                n = decimalOf(v.i);
                break;
            case Kind::Real:
                // A plain REAL can be infinite as well, and a Decimal has to be built from a
                // finite value.
                if (!std::isfinite(v.d)) {
                    err = oraError(1426, "numeric overflow");
                    return false;
                }
                n = decimalOf(OraNumber::ofDouble(v.d));
                break;
            case Kind::Text: {
                // Stored date text is rejected as a type mismatch before the number parser sees
                // it.
                if (sourceType == kOraDate || sourceType == kOraTimestamp) {
                    err = inconsistent("NUMBER", v, sourceType);
                    return false;
                }
                std::string buffer;
                std::string_view text;
                if (!userNumberText(v.bytes, buffer, text, err) || !parseDecimal(text, n, err)) return false;
                break;
            }
            default:
                if (!blobNumber(v, sourceType, n)) {
                    err = inconsistent("NUMBER", v, sourceType);
                    return false;
                }
        }
    }
    // A scale of -1 means that none is given. Precision 10 without a scale goes to
    // fitFloatDecimal; precision 10 with scale 2 goes to fitDecimal as 10 and 2; scale 0 without a
    // precision is fitted as 38 and 0; with neither, both arguments are -1.
    if (t.precision >= 0 && t.scale == -1)
        fitFloatDecimal(n, t.precision);
    else if (!fitDecimal(n, t.precision >= 0 ? t.precision : (t.scale != -1 ? 38 : -1), t.scale, err))
        return false;
    // Runs after the column's own limits, on the value that will be encoded, and can still fail
    // the assignment.
    if (!keepPrecision(n, err)) return false;
    out.kind = Kind::Blob;
    out.bytes = std::string(encodeNumber(n).view());
    return true;
}

// Converts a value for a character, LONG or CLOB column. It first renders the source as text
// according to its declared type, then turns empty text into NULL, checks the length and pads
// CHAR. The padding must follow the length check, since it fills up to the same limit.
bool toText(const ColumnTarget& t, const SqlValue& v, std::uint16_t sourceType, const DateFormat& nls,
            const DateFormat* nlsTimestamp, StoredValue& out, OraError& err) {
    std::string text;
    switch (v.kind) {
        case Kind::Integer:
            text = numberText(OraNumber::ofInt(v.i));
            break;
        case Kind::Real:
            // A binary source prints in scientific form, such as 1.5E+000, and any other REAL
            // prints as a NUMBER. Both then take the session's decimal character.
            text = isBinarySource(sourceType) ? binaryText(v.d, sourceType == kOraBinaryFloat)
                                              : numberText(OraNumber::ofDouble(v.d));
            localizeNumberText(text);
            break;
        case Kind::Blob: {
            Decimal n;
            // With an unknown source type, a blob that decodes as a NUMBER is written as a number;
            // other bytes become hex digits.
            if (blobNumber(v, sourceType, n)) {
                text = decimalText(n);
                localizeNumberText(text);
            } else {
                text = hexText(v.bytes);
            }
            break;
        }
        default: {
            DateTime d;
            Timestamp ts;
            // A finite binary value normally arrives as Real, so this branch handles the stored
            // NaN, which is rewritten from the storage spelling to "Nan".
            if (isBinarySource(sourceType)) {
                text = binaryText(binaryOfStored(v), false);
            } else if (sourceType == kOraDate && parseDateText(v.bytes, d)) {
                // Stored dates are shown in the session's date format. If the text does not parse
                // as a date, it falls through and is copied as it stands.
                text = formatDate(d, nls);
            } else if (sourceType == kOraTimestamp && parseTimestampText(v.bytes, ts)) {
                // The timestamp format is an optional argument, and a timestamp cannot be rendered
                // without it. Other sources do not need it here.
                if (!nlsTimestamp) {
                    err = oraError(1821, "date format not recognized");
                    return false;
                }
                formatTimestamp(ts, 9, *nlsTimestamp, text);
            } else {
                text = std::string(v.bytes);
            }
        }
    }
    // Empty text is NULL, and returning here also keeps a CHAR column from being filled with
    // blanks.
    if (text.empty()) {
        out.kind = Kind::Null;
        return true;
    }
    // Size and limit use the same unit. For a CHAR of 5 characters, a single two-byte character
    // counts as 1 and gets 4 blanks, which makes 6 bytes.
    const std::size_t size = t.chars ? characterCount(text) : text.size();
    const auto limit = static_cast<std::size_t>(t.chars ? t.chars : t.length);
    // LONG and CLOB have no limit checked here, so their length field is not consulted.
    if (t.type != kOraLong && t.type != kOraClob && size > limit) return tooLarge(t, size, err);
    if (t.type == kOraChar && size < limit) text.append(limit - size, ' ');
    out.kind = Kind::Text;
    out.bytes = std::move(text);
    return true;
}

// Converts text for a DATE column. Numbers and binary values, whatever their storage kind other
// than Text, are a type mismatch.
bool toDate(const SqlValue& v, std::uint16_t sourceType, const DateFormat& nls, const DateTime& now,
            StoredValue& out, OraError& err) {
    if (v.kind != Kind::Text) {
        err = inconsistent("DATE", v, sourceType);
        return false;
    }
    DateTime d;
    Timestamp ts;
    // The storage form is tried for a date, a timestamp or an unknown source (type 0). Text of a
    // declared character type must follow the session's format, even if it looks like a stored
    // date.
    const bool mayBeDate = sourceType == kOraDate || sourceType == kOraTimestamp || sourceType == 0;
    if (mayBeDate && parseTimestampText(v.bytes, ts))
        d = timestampDate(ts);
    else if (!parseDate(v.bytes, nls, now, d, err))
        return false;
    out.kind = Kind::Text;
    // The result is written anew from the parsed date, so the column holds one uniform form
    // whatever format the input used.
    out.bytes = dateText(d);
    return true;
}

// Converts text for a TIMESTAMP column: it reads the storage form or the session's timestamp
// format, then rounds to the column's scale.
bool toTimestamp(const ColumnTarget& t, const SqlValue& v, std::uint16_t sourceType,
                 const DateFormat* nlsTimestamp, const DateTime& now, StoredValue& out, OraError& err) {
    if (v.kind != Kind::Text) {
        err = inconsistent("TIMESTAMP", v, sourceType);
        return false;
    }
    Timestamp ts;
    const bool mayBeDatetime = sourceType == kOraDate || sourceType == kOraTimestamp || sourceType == 0;
    // The session's format is needed only when the storage form does not apply or does not parse,
    // so a missing format does not fail a stored datetime.
    if (!(mayBeDatetime && parseTimestampText(v.bytes, ts))) {
        if (!nlsTimestamp) {
            err = oraError(1821, "date format not recognized");
            return false;
        }
        if (!parseTimestamp(v.bytes, *nlsTimestamp, now, ts, err)) return false;
    }
    Timestamp fitted;
    // A negative scale means the column declares none and the default precision applies. Rounding
    // can itself fail, and that error is passed on.
    if (!roundTimestamp(ts, t.scale < 0 ? kDefaultTimestampPrecision : t.scale, fitted, err)) return false;
    out.kind = Kind::Text;
    out.bytes = timestampText(fitted);
    return true;
}

// WITH TIME ZONE: the value reaches the column as its text 'local +HH:MM [region]' (the
// translator adds the session's time zone to a DATE or TIMESTAMP and reads text through
// NLS_TIMESTAMP_TZ_FORMAT). A region's value is rounded as its instant, so that it keeps the
// region's offset at the rounded time.
bool toTimestampTz(const ColumnTarget& t, const SqlValue& v, std::uint16_t sourceType, StoredValue& out,
                   OraError& err) {
    Timestamp local, fitted;
    int offset = 0;
    std::string_view region;
    // Interval and binary sources are refused by type, before their text is looked at; any other
    // text must already be in the zoned storage form.
    if (v.kind != Kind::Text || intervalKindName(sourceType) || isBinarySource(sourceType) ||
        !parseTimestampTzText(v.bytes, local, offset, region)) {
        err = inconsistent("TIMESTAMP WITH TIME ZONE", v, sourceType);
        return false;
    }
    // A text in the storage form that no function wrote.
    if (!consistentZone(local, offset, region)) {
        err = oraError(1857, "not a valid time zone");
        return false;
    }
    const int precision = t.scale < 0 ? kDefaultTimestampPrecision : t.scale;
    out.kind = Kind::Text;
    // A fixed offset does not depend on the time, so the local time can be rounded directly and
    // keeps its offset.
    if (region.empty()) {
        if (!roundTimestamp(local, precision, fitted, err)) return false;
        out.bytes = timestampTzText(fitted, offset);
        return true;
    }
    Timestamp utc, rounded;
    TimeZoneSpec zone;
    zone.region = std::string(region);
    // The local time is shifted to offset 0, rounded there and rendered again in the region. If
    // rounding carries the value across a daylight saving change, the new offset and local time
    // come out together. The chain stops at the first failing step, which has set err.
    return shiftTimestamp(local, offset, 0, utc, err) && roundTimestamp(utc, precision, rounded, err) &&
           instantInZone(rounded, zone, out.bytes, err);
}

// WITH LOCAL TIME ZONE: the value reaches the column as the UTC timestamp text of its instant
// (the translator converts a DATE, TIMESTAMP, text or value WITH TIME ZONE through ora_ltz_of).
bool toTimestampLtz(const ColumnTarget& t, const SqlValue& v, std::uint16_t sourceType, StoredValue& out,
                    OraError& err) {
    Timestamp utc, fitted;
    // The NUMBER check covers a numeric expression that arrives as text, which must be a type
    // mismatch even if the text could parse.
    if (v.kind != Kind::Text || intervalKindName(sourceType) || isBinarySource(sourceType) ||
        sourceType == kOraNumber || !parseTimestampText(v.bytes, utc)) {
        err = inconsistent("TIMESTAMP WITH LOCAL TIME ZONE", v, sourceType);
        return false;
    }
    // Rounding works on the UTC value, so no offset or region has to be considered.
    if (!roundTimestamp(utc, t.scale < 0 ? kDefaultTimestampPrecision : t.scale, fitted, err)) return false;
    out.kind = Kind::Text;
    out.bytes = timestampText(fitted);
    return true;
}

// Converts a value for a RAW, LONG RAW or BLOB column. Bytes are taken as they are, while text and
// numbers are read as hex digits.
bool toRaw(const ColumnTarget& t, const SqlValue& v, std::uint16_t sourceType, StoredValue& out, OraError& err) {
    // Checked first, because a binary REAL would otherwise be converted through its number text,
    // and a stored NaN would be read as hex.
    if (isBinarySource(sourceType)) {
        err = inconsistent("BINARY", v, sourceType);
        return false;
    }
    std::string bytes;
    Decimal n;
    switch (v.kind) {
        case Kind::Blob:
            // A NUMBER converts through its text, as any number does.
            if (sourceType == kOraNumber && blobNumber(v, sourceType, n)) {
                // The decimal digits are read as hex digits: 123 becomes the bytes 01 23. A minus
                // sign or decimal point is no hex digit and gives ORA-01465.
                if (!fromHex(decimalText(n), bytes, err)) return false;
            } else {
                bytes = std::string(v.bytes);
            }
            break;
        case Kind::Text:
            if (!fromHex(v.bytes, bytes, err)) return false;
            break;
        case Kind::Integer:
            if (!fromHex(numberText(OraNumber::ofInt(v.i)), bytes, err)) return false;
            break;
        default:
            // NULL never reaches this method, since assignToColumn returns earlier, so the
            // remaining kind is Real.
            if (!fromHex(numberText(OraNumber::ofDouble(v.d)), bytes, err)) return false;
    }
    if (bytes.empty()) {
        out.kind = Kind::Null;
        return true;
    }
    // The length limit applies to RAW; LONG RAW and BLOB values pass without one.
    if (t.type == kOraRaw && bytes.size() > static_cast<std::size_t>(t.length))
        return tooLarge(t, bytes.size(), err);
    out.kind = Kind::Blob;
    out.bytes = std::move(bytes);
    return true;
}

}  // namespace

// Builds "OWNER"."TABLE"."COLUMN" for error messages. The 8 extra characters reserved are the six
// quotes and two dots.
std::string quotedColumnName(const ColumnTarget& target) {
    std::string s;
    s.reserve(target.owner.size() + target.table.size() + target.column.size() + 8);
    s += '"';
    s += target.owner;
    s += "\".\"";
    s += target.table;
    s += "\".\"";
    s += target.column;
    s += '"';
    return s;
}

// Converts one value to the column's stored form. NULLs and empty values are settled first, then
// intervals and local time zone values, and the rest goes to one converter per target type. On
// false, err is set and out must not be used, since a converter may have filled part of it.
bool assignToColumn(const ColumnTarget& target, const SqlValue& value, std::uint16_t sourceType,
                    const DateFormat& nlsDateFormat, const DateTime& now, StoredValue& out, OraError& err,
                    const DateFormat* nlsTimestampFormat) {
    out = StoredValue{};
    if (value.kind == Kind::Null) return true;
    const bool lob = target.type == kOraClob || target.type == kOraBlob;
    // An empty LOB is a value of its own and not NULL. This test must stay ahead of the general
    // rule for empty bytes below, which would turn it into NULL.
    if (lob && (value.kind == Kind::Text || value.kind == Kind::Blob) && value.bytes.empty() &&
        (sourceType == kOraClob || sourceType == kOraBlob)) {
        out.kind = target.type == kOraClob ? Kind::Text : Kind::Blob;
        return true;
    }
    // Empty text or bytes count as NULL, so out stays as it was reset. Numbers are exempt because
    // they carry no bytes.
    if (value.kind != Kind::Integer && value.kind != Kind::Real && value.bytes.empty()) return true;
    if (target.type == kOraIntervalDs || target.type == kOraIntervalYm)
        return assignInterval(target, value, sourceType, out, err);
    // Interval columns have been handled above, so an interval source here has no matching target.
    // Its value is text, and without this check a character column would accept it as ordinary
    // text.
    if (intervalKindName(sourceType)) {
        const std::uint16_t t = target.type;
        const bool binary = t == kOraRaw || t == kOraLongRaw || t == kOraBlob;
        const char* expected = t == kOraNumber      ? "NUMBER"
                               : t == kOraDate      ? "DATE"
                               : t == kOraTimestamp ? "TIMESTAMP"
                               : t == kOraTimestampTz ? "TIMESTAMP WITH TIME ZONE"
                               : t == kOraTimestampLtz ? "TIMESTAMP WITH LOCAL TIME ZONE"
                               : binary             ? "BINARY"
                                                    : "CHAR";
        err = inconsistent(expected, value, sourceType);
        return false;
    }
    // A stored UTC text is no local time: the translator converts it before any other target.
    if (sourceType == kOraTimestampLtz && target.type != kOraTimestampLtz) {
        err = inconsistent(target.type == kOraNumber ? "NUMBER" : "CHAR", value, sourceType);
        return false;
    }
    switch (target.type) {
        case kOraNumber:
            return toNumber(target, value, sourceType, out, err);
        case kOraBinaryFloat:
        case kOraBinaryDouble:
            return toBinary(target, value, sourceType, out, err);
        case kOraDate:
            return toDate(value, sourceType, nlsDateFormat, now, out, err);
        case kOraTimestamp:
            return toTimestamp(target, value, sourceType, nlsTimestampFormat, now, out, err);
        case kOraTimestampTz:
            return toTimestampTz(target, value, sourceType, out, err);
        case kOraTimestampLtz:
            return toTimestampLtz(target, value, sourceType, out, err);
        case kOraRaw:
        case kOraLongRaw:
        case kOraBlob:
            return toRaw(target, value, sourceType, out, err);
        case kOraClob:
        case kOraVarchar2:
        case kOraChar:
        case kOraLong:
            return toText(target, value, sourceType, nlsDateFormat, nlsTimestampFormat, out, err);
        default:
            break;
    }
    // A target type with no converter takes the value unchanged, with no limits applied.
    out.kind = value.kind;
    out.i = value.i;
    out.d = value.d;
    out.bytes = std::string(value.bytes);
    return true;
}

}  // namespace localdb
