// Conversions of engine values into define and bind buffers.
#include "db/local/define_values.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "base/utf8_cut.h"
#include "localdb/types/nls_active.h"
#include "localdb/types/number_arith.h"

namespace localdb::ocilocal {

namespace {

// Moves one value of a fetched row into caller memory. placeColumn settles NULL first, then picks
// a route by external type: placeInteger parses the number text and range-checks it, DATE is
// copied as seven raw bytes, and the rest goes to placeText, which cuts what does not fit. The
// indicator, length and return code are optional outputs, and a null pointer for one of them is
// skipped.
void setIndicator(const ValueTarget& t, oci::sb2 value) {
    if (t.indicator != nullptr) *t.indicator = value;
}
void setLength(const ValueTarget& t, std::size_t value) {
    if (t.length != nullptr) *t.length = static_cast<oci::ub2>(value);
}
void setReturnCode(const ValueTarget& t, oci::ub2 value) {
    if (t.returnCode != nullptr) *t.returnCode = value;
}

// The indicator carries the full byte length, or -2 when that does not fit a signed 16-bit value:
// a 40-byte text cut to 10 gives 40, a 40000-byte one gives -2.
PlaceResult truncated(const ValueTarget& t, std::size_t fullLength, OraError& err) {
    setIndicator(t, fullLength <= 32767 ? static_cast<oci::sb2>(fullLength) : static_cast<oci::sb2>(-2));
    setReturnCode(t, 1406);
    err = oraError(1406, "fetched column value was truncated");
    return PlaceResult::Truncated;
}

// The integer part of Oracle's text of a number (written with `decimal`), exactly; false when
// it is not a number or the integer does not fit 64 bits (which no integer target holds either).
bool readInteger(std::string_view text, char decimal, std::int64_t& out, bool& isNumber) {
    Decimal d;
    OraError ignored;
    std::string buffer;
    // isNumber is kept apart from the result so that placeInteger can tell text that is no number
    // (ORA-01722) from a number too large for 64 bits (ORA-01455).
    isNumber = canonicalNumberText(text, decimal, buffer, text) && parseDecimal(text, d, ignored);
    return isNumber && truncatedInt64(d, out);
}

PlaceResult placeInteger(std::string_view text, char decimal, const ValueTarget& t, OraError& err) {
    std::int64_t whole = 0;
    bool isNumber = false;
    const bool inRange = readInteger(text, decimal, whole, isNumber);
    if (!isNumber) {
        err = oraError(1722, "invalid number");
        return PlaceResult::Failed;
    }
    // The argument only carries a type. For a 1-byte target the value 200 exceeds 127, so ok stays
    // false and ORA-01455 follows with the target's value, indicator and length untouched.
    auto fits = [whole, inRange](auto sample) {
        using I = decltype(sample);
        return inRange && whole >= std::numeric_limits<I>::min() && whole <= std::numeric_limits<I>::max();
    };
    bool ok = false;
    switch (t.size) {
        case 1:
            if ((ok = fits(std::int8_t{})))
                *static_cast<std::int8_t*>(t.value) = static_cast<std::int8_t>(whole);
            break;
        case 2:
            if ((ok = fits(std::int16_t{})))
                *static_cast<std::int16_t*>(t.value) = static_cast<std::int16_t>(whole);
            break;
        case 4:
            if ((ok = fits(std::int32_t{})))
                *static_cast<std::int32_t*>(t.value) = static_cast<std::int32_t>(whole);
            break;
        case 8:
            if ((ok = inRange)) *static_cast<std::int64_t*>(t.value) = whole;
            break;
        default:
            err = oraError(3115, "unsupported network datatype or representation");
            return PlaceResult::Failed;
    }
    if (!ok) {
        err = oraError(1455, "converting column overflows integer datatype");
        return PlaceResult::Failed;
    }
    setIndicator(t, 0);
    setLength(t, static_cast<std::size_t>(t.size));
    setReturnCode(t, 0);
    return PlaceResult::Ok;
}

}  // namespace

// For SQLT_STR one byte is held back for the terminator: "abcdef" into size 5 stores abcd and the
// terminator, sets the length to 4 and the indicator to 6, and returns Truncated.
PlaceResult placeText(std::string_view text, const ValueTarget& t, OraError& err) {
    const bool terminated = t.dataType == oci::SQLT_STR;
    std::size_t room = t.size > 0 ? static_cast<std::size_t>(t.size) : 0;
    if (terminated) {
        if (room == 0) return truncated(t, text.size(), err);
        --room;
    }
    // The part can be shorter than the room, as when a two-byte character would start in the last
    // free byte.
    std::string_view part = ruko::utf8Prefix(text, room);
    auto* out = static_cast<char*>(t.value);
    std::memcpy(out, part.data(), part.size());
    if (terminated) out[part.size()] = '\0';
    setLength(t, part.size());
    if (part.size() < text.size()) return truncated(t, text.size(), err);
    setIndicator(t, 0);
    setReturnCode(t, 0);
    return PlaceResult::Ok;
}

PlaceResult placeColumn(const Statement& statement, char decimal, int column, const ValueTarget& t,
                        OraError& err) {
    // Length, return code and an empty string are set even when there is no indicator to take -1,
    // in which case the NULL becomes ORA-01405.
    if (statement.isNull(column)) {
        setLength(t, 0);
        setReturnCode(t, 1405);
        if (t.dataType == oci::SQLT_STR && t.size > 0) static_cast<char*>(t.value)[0] = '\0';
        if (t.indicator == nullptr) {
            err = oraError(1405, "fetched column value is NULL");
            return PlaceResult::Failed;
        }
        *t.indicator = -1;
        return PlaceResult::Ok;
    }
    switch (t.dataType) {
        case oci::SQLT_INT:
            return placeInteger(statement.text(column), decimal, t, err);
        case oci::SQLT_DAT: {
            unsigned char date[7];
            if (t.size < 7 || !statement.date7(column, date)) {
                err = oraError(932, "inconsistent datatypes");
                return PlaceResult::Failed;
            }
            std::memcpy(t.value, date, 7);
            setIndicator(t, 0);
            setLength(t, 7);
            setReturnCode(t, 0);
            return PlaceResult::Ok;
        }
        default:
            return placeText(statement.text(column), t, err);
    }
}

}  // namespace localdb::ocilocal
