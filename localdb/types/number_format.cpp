// Number format models: TO_CHAR(n, model) and TO_NUMBER(text, model).
//
// A model is parsed into its slots (digits before and after the point, group separators,
// sign, currency, V, EEEE, X) for each call; the value is laid out from its decimal digits
// (number_internal.h), so that nothing depends on the process's locale. The elements ',' and
// '.' are those characters; G and D are the session's group separator and decimal character
// (nls_active.h), and one model takes one kind or the other, as Oracle's does.
#include "localdb/types/number_format.h"

#include <charconv>
#include <limits>

#include "base/ascii_case.h"
#include "localdb/types/number_arith.h"
#include "localdb/types/nls_active.h"
#include "localdb/types/number_internal.h"

namespace localdb {

using namespace numeric;

namespace {

// A parsed number format model.
struct NumberModel {
    // Drops the padding blanks, and the trailing zeros of the fraction that stand in '9' slots.
    bool fm = false;
    bool dollar = false;
    bool blankZero = false;  // B
    enum Sign { Default, LeadingS, TrailingS, Mi, Pr } sign = Default;
    std::string intSlots;   // '9', '0' and ',' in the integer part
    int firstZero = -1;     // index in intSlots of the first '0'
    std::string fracSlots;  // '9' and '0' after the point
    bool point = false;
    int vDigits = -1;  // digits after V; -1 without V
    bool eeee = false;
    int hexDigits = 0;  // X count (0 leading digits count too)
    int hexZeros = 0;   // leading 0 of a hexadecimal model: zero fill
    bool hexLower = false;
    // TM and TM9 set the first, TME the second; neither uses the slots above.
    bool textMinimum = false, textMinimumE = false;
    char group = ',', decimal = '.';  // what ',' and '.' of intSlots and the point stand for
    enum Separators { None, Literal, Session } separators = None;

    // A separator element of the kind `kind`; false when the model has the other kind already.
    bool takeSeparators(Separators kind) {
        // The first separator element fixes the kind for the whole model, so 9G999.99 is refused.
        if (separators != None && separators != kind) return false;
        separators = kind;
        // intSlots holds ',' for G as well, so code that walks the slots tests one character and
        // takes the one to print from group.
        if (kind == Session) {
            const ActiveNls nls = activeNls();
            group = nls.group;
            decimal = nls.decimal;
        }
        return true;
    }
};

// Reads the model from left to right, consuming one element per turn and refusing it as soon as an
// element is out of place. On false, nm may be partly filled and must not be used.
bool parseNumberModel(std::string_view m, NumberModel& nm) {
    // The limit of 63 characters is checked before FM is removed, so the prefix counts toward it.
    if (m.empty() || m.size() > 63) return false;
    if (ruko::startsWithIgnoringCase(m, "FM")) {
        nm.fm = true;
        m.remove_prefix(2);
    }
    // TM takes the rest of the model: only nothing, 9 or E may follow it.
    if (ruko::startsWithIgnoringCase(m, "TM")) {
        m.remove_prefix(2);
        if (m.empty() || m == "9")
            nm.textMinimum = true;
        else if (m == "e" || m == "E")
            nm.textMinimumE = true;
        else
            return false;
        return true;
    }
    // An S here, after an optional FM, is the leading sign; an S met later in the loop is a
    // trailing one.
    if (ruko::startsWithIgnoringCase(m, "S")) {
        nm.sign = NumberModel::LeadingS;
        m.remove_prefix(1);
    }
    bool digitsSeen = false, end = false, afterE = false;
    int zeroHex = 0;
    while (!m.empty()) {
        const char c = m[0];
        const char u = ruko::asciiUpper(c);
        // A trailing sign element closes the model, so whatever comes after it is an error.
        if (end) return false;
        if (c == 'x' || c == 'X') {
            if (nm.point || nm.dollar || nm.sign != NumberModel::Default || nm.blankZero) return false;
            nm.hexLower = c == 'x';
            ++nm.hexDigits;
            m.remove_prefix(1);
            continue;
        }
        // Once an X has been read, only further X elements may follow.
        if (nm.hexDigits > 0) return false;
        if (c == '9' || c == '0') {
            digitsSeen = true;
            if (afterE) return false;
            // Digits after V go into fracSlots as '0' whichever digit was written. The value is
            // then rounded to that many decimals, and FM does not trim them: 1.2 in 99V99 prints
            // the digits 120.
            if (nm.vDigits >= 0) {
                ++nm.vDigits;
                nm.fracSlots.push_back('0');
            } else if (nm.point) {
                nm.fracSlots.push_back(c);
            } else {
                if (c == '0' && nm.firstZero < 0) nm.firstZero = static_cast<int>(nm.intSlots.size());
                if (c == '0') ++zeroHex;
                nm.intSlots.push_back(c);
            }
            m.remove_prefix(1);
        } else if (afterE && !(ruko::startsWithIgnoringCase(m, "MI") || ruko::startsWithIgnoringCase(m, "PR") || u == 'S')) {
            return false;
        } else if (c == ',' || u == 'G') {
            // A group separator needs a digit somewhere before it and belongs to the integer part
            // only.
            if (!digitsSeen || nm.point || nm.vDigits >= 0) return false;
            if (!nm.takeSeparators(c == ',' ? NumberModel::Literal : NumberModel::Session)) return false;
            nm.intSlots.push_back(',');
            m.remove_prefix(1);
        } else if (c == '.' || u == 'D') {
            if (nm.point || nm.vDigits >= 0) return false;
            if (!nm.takeSeparators(c == '.' ? NumberModel::Literal : NumberModel::Session)) return false;
            nm.point = true;
            m.remove_prefix(1);
        } else if (c == '$') {
            if (nm.dollar) return false;
            nm.dollar = true;
            m.remove_prefix(1);
        } else if (u == 'B') {
            if (nm.blankZero) return false;
            nm.blankZero = true;
            m.remove_prefix(1);
        } else if (u == 'V') {
            if (nm.point || nm.vDigits >= 0) return false;
            nm.vDigits = 0;
            m.remove_prefix(1);
        } else if (ruko::startsWithIgnoringCase(m, "EEEE")) {
            if (!digitsSeen || nm.eeee || nm.vDigits >= 0) return false;
            nm.eeee = true;
            afterE = true;
            m.remove_prefix(4);
        } else if (ruko::startsWithIgnoringCase(m, "MI") || ruko::startsWithIgnoringCase(m, "PR") || u == 'S') {
            // A model has one sign element, so a leading S rules out a trailing S, MI or PR.
            if (nm.sign != NumberModel::Default) return false;
            nm.sign = u == 'S' ? NumberModel::TrailingS : (u == 'M' ? NumberModel::Mi : NumberModel::Pr);
            m.remove_prefix(u == 'S' ? 1 : 2);
            end = true;
        } else {
            return false;
        }
    }
    if (nm.hexDigits > 0) {
        // Before the X elements only zeros may stand. They count as hexadecimal digits and ask for
        // zero fill: 0XXX has four digits and shows 10 as 000A.
        if (nm.intSlots.find_first_not_of('0') != std::string::npos) return false;
        nm.hexDigits += zeroHex;
        nm.hexZeros = zeroHex;
    }
    if (nm.hexDigits == 0 && !digitsSeen) return false;
    if (!nm.intSlots.empty() && nm.intSlots.back() == ',' && !nm.point) return false;
    return true;
}

// Gives at least one '#', so an overflow never turns into an empty text.
std::string hashes(std::size_t n) { return std::string(n == 0 ? 1 : n, '#'); }

// Shows the value rounded to an integer, with one blank in front for the sign column unless FM is
// given: 10 in XXX is three blanks and A. Negative values, values that do not come back from
// fromDecimal as an integer, and values with too many digits fill the width with '#'; none of
// these is an error.
bool formatHex(const Decimal& n, const NumberModel& nm, std::string& out) {
    const std::size_t width = static_cast<std::size_t>(nm.hexDigits) + (nm.fm ? 0 : 1);
    Decimal rounded = n;
    roundPlaces(rounded, 0, true);
    const OraNumber r = fromDecimal(rounded);
    if (r.sign() < 0 || !r.isInteger) {
        out = hashes(width);
        return true;
    }
    static constexpr char kUpper[] = "0123456789ABCDEF", kLower[] = "0123456789abcdef";
    const char* digits = nm.hexLower ? kLower : kUpper;
    std::string hex;
    std::uint64_t u = static_cast<std::uint64_t>(r.i);
    // The body runs at least once, so zero gives the digit 0.
    do {
        hex.insert(hex.begin(), digits[u % 16]);
        u /= 16;
    } while (u != 0);
    if (hex.size() > static_cast<std::size_t>(nm.hexDigits)) {
        out = hashes(width);
        return true;
    }
    // hexDigits already includes the leading zeros of the model, so the fill reaches its full
    // digit count.
    if (nm.hexZeros > 0) hex.insert(0, static_cast<std::size_t>(nm.hexDigits) - hex.size(), '0');
    out.clear();
    if (!nm.fm) out.append(width - hex.size(), ' ');
    out += hex;
    return true;
}

void appendSignedBody(const NumberModel& nm, bool negative, std::string& body, std::string& out) {
    // body holds the digits; the sign goes right before them, blanks (width) to the left.
    std::string lead;
    switch (nm.sign) {
        case NumberModel::Default:
            // The blank holds the column a minus would take, which keeps positive and negative
            // results equally wide; FM gives that up.
            lead = negative ? "-" : (nm.fm ? "" : " ");
            break;
        case NumberModel::LeadingS:
            lead = negative ? "-" : "+";
            break;
        case NumberModel::Pr:
            lead = negative ? "<" : (nm.fm ? "" : " ");
            break;
        // The trailing S and MI put nothing in front, as their sign follows the body.
        default:
            break;
    }
    // The currency sign stands between the sign and the digits, as in -$5.
    if (nm.dollar) lead += "$";
    out += lead;
    out += body;
    switch (nm.sign) {
        case NumberModel::TrailingS:
            out += negative ? "-" : "+";
            break;
        case NumberModel::Mi:
            if (negative)
                out += "-";
            else if (!nm.fm)
                out += " ";
            break;
        case NumberModel::Pr:
            if (negative)
                out += ">";
            else if (!nm.fm)
                out += " ";
            break;
        default:
            break;
    }
}

std::size_t modelWidth(const NumberModel& nm) {
    // Width of the full result without FM, used for the '#' fill and for the blanks of B. Group
    // separators count because they are in intSlots: 9,999.99 is 8 columns plus one for the sign.
    std::size_t w = nm.intSlots.size() + nm.fracSlots.size() + (nm.point ? 1 : 0) + (nm.dollar ? 1 : 0);
    switch (nm.sign) {
        // PR needs a column on both sides of the digits; the other sign styles need one.
        case NumberModel::Pr:
            w += 2;
            break;
        default:
            w += 1;
            break;
    }
    if (nm.eeee) w += 4;
    return w;
}

void formatScientific(const Decimal& n, const NumberModel& nm, std::string& out) {
    Decimal d = n;
    const int frac = static_cast<int>(nm.fracSlots.size());
    int e = 0;
    if (!d.isZero()) {
        // Rounding comes before the exponent is read because it can carry: 9.996 in 9.99EEEE
        // becomes 10.0, so e is 1 and the text is 1.00E+01.
        keepDigits(d, 1 + frac, true);
        e = d.exp - 1;
    }
    std::string body;
    body.push_back(d.isZero() ? '0' : d.digits[0]);
    if (nm.point) {
        body.push_back(nm.decimal);
        for (int k = 0; k < frac; ++k) {
            const std::size_t idx = static_cast<std::size_t>(k + 1);
            // Digits the value does not have are shown as 0, which keeps the number of decimals as
            // the model gives it.
            body.push_back(idx < d.digits.size() ? d.digits[idx] : '0');
        }
    }
    body.push_back('E');
    body.push_back(e < 0 ? '-' : '+');
    const int a = e < 0 ? -e : e;
    // The exponent has at least two digits, and three when it needs them.
    if (a < 10) body.push_back('0');
    body += std::to_string(a);
    std::string signedBody;
    appendSignedBody(nm, d.negative, body, signedBody);
    if (!nm.fm) {
        // Digit slots before the mantissa's one digit stay blank.
        const std::size_t digitSlots = nm.intSlots.size();
        if (digitSlots > 1) out.append(digitSlots - 1, ' ');
    }
    out += signedBody;
}

}  // namespace

// The model is checked before the value, so a bad model is the error reported when both are wrong.
// Plain TM is answered from the stored number; other models go on to the Decimal overload, which
// parses the model again.
bool formatNumber(const OraNumber& n, std::string_view model, std::string& out, OraError& err) {
    NumberModel nm;
    if (!parseNumberModel(model, nm)) {
        err = badNumberModel();
        return false;
    }
    if (!checkRange(n, err)) return false;
    if (nm.textMinimum) {
        out = numberText(n);
        localizeNumberText(out);
        return true;
    }
    return formatNumber(toDecimal(n), model, out, err);
}

// TM, hexadecimal and EEEE models have their own layouts and leave early. For the rest the value
// is rounded, split into integer and fraction digits, checked against the slots, and then laid
// into them.
bool formatNumber(const Decimal& n, std::string_view model, std::string& out, OraError& err) {
    NumberModel nm;
    if (!parseNumberModel(model, nm)) {
        err = badNumberModel();
        return false;
    }
    out.clear();
    if (nm.textMinimum || nm.textMinimumE) {
        out = nm.textMinimum ? decimalText(n) : n.isZero() ? "0E+00" : exponentText(n);
        localizeNumberText(out);
        return true;
    }
    if (nm.hexDigits > 0) return formatHex(n, nm, out);
    if (nm.eeee) {
        formatScientific(n, nm, out);
        return true;
    }

    Decimal d = n;
    const int frac = static_cast<int>(nm.fracSlots.size());
    // Rounding must come before the integer digits are counted: 99.96 in 99.9 becomes 100.0, which
    // no longer fits two slots and gives '#####'.
    roundPlaces(d, frac, true);
    const bool negative = d.negative;

    std::string intDigits;
    std::string fracDigits(static_cast<std::size_t>(frac), '0');
    if (!d.isZero()) {
        const int nd = static_cast<int>(d.digits.size());
        // exp is the number of digits before the point, so places past the stored digits are
        // zeros: 1200, held as 12 with exp 4, gives 1200. With exp at 0 or below there are no
        // integer digits.
        for (int k = 0; k < d.exp; ++k)
            intDigits.push_back(k < nd ? d.digits[static_cast<std::size_t>(k)] : '0');
        for (int k = 0; k < frac; ++k) {
            // The index is negative for zeros right after the point: 0.05 has exp -1, so its first
            // decimal keeps the 0 filled in above and the second takes the 5.
            const int idx = d.exp + k;
            if (idx >= 0 && idx < nd)
                fracDigits[static_cast<std::size_t>(k)] = d.digits[static_cast<std::size_t>(idx)];
        }
    }

    int digitSlots = 0;
    for (char c : nm.intSlots)
        if (c != ',') ++digitSlots;
    int shown = static_cast<int>(intDigits.size());
    // From the first '0' on, each digit slot shows a digit even when the value is shorter: 5 in
    // 0999 is 0005, and in 9099 it is 005 after a blank.
    if (nm.firstZero >= 0) {
        int zeroSlots = 0;
        for (std::size_t k = static_cast<std::size_t>(nm.firstZero); k < nm.intSlots.size(); ++k)
            if (nm.intSlots[k] != ',') ++zeroSlots;
        if (zeroSlots > shown) shown = zeroSlots;
    }
    // A zero integer part shows one 0 when nothing follows the point.
    if (shown == 0 && digitSlots > 0 && frac == 0) {
        shown = 1;
        intDigits = "0";
    }
    // Only digits are compared here, not separators. Past this test shown is at most digitSlots,
    // which the subtraction and the walk below rely on.
    if (static_cast<int>(intDigits.size()) > digitSlots) {
        out = hashes(modelWidth(nm));
        return true;
    }
    // B blanks a value that is zero after rounding, not only an exact zero. With FM the result is
    // a single blank rather than an empty string.
    if (nm.blankZero && d.isZero()) {
        out = nm.fm ? std::string() : std::string(modelWidth(nm), ' ');
        if (out.empty()) out = " ";
        return true;
    }

    std::string blanks, body;
    const int leadingBlankSlots = digitSlots - shown;
    const std::string padded =
        std::string(static_cast<std::size_t>(shown - static_cast<int>(intDigits.size())), '0') + intDigits;
    int slot = 0;
    std::size_t next = 0;
    // Walks the slots from the left, sending those before the first shown digit to blanks and the
    // rest to body. A separator prints only once a digit stands before it: 1234 in 9,999,999
    // leaves five blanks, two of them for separators or the slots beside them, and the body 1,234.
    for (char c : nm.intSlots) {
        if (c == ',') {
            if (slot > leadingBlankSlots || (slot == leadingBlankSlots && next > 0))
                body.push_back(nm.group);
            else
                blanks.push_back(' ');
            continue;
        }
        if (slot < leadingBlankSlots)
            blanks.push_back(' ');
        else
            body.push_back(padded[next++]);
        ++slot;
    }
    if (nm.point || nm.vDigits > 0) {
        int keep = frac;
        // FM trims zeros from the end and stops at the first '0' slot or other digit. The point
        // itself stays, so 5 in FM99.99 is "5.".
        if (nm.fm)
            while (keep > 0 && nm.fracSlots[static_cast<std::size_t>(keep - 1)] == '9' &&
                   fracDigits[static_cast<std::size_t>(keep - 1)] == '0')
                --keep;
        if (nm.point) body.push_back(nm.decimal);
        body.append(fracDigits, 0, static_cast<std::size_t>(keep));
    }
    // The blanks go out before the sign, so the sign stands right next to the digits.
    if (!nm.fm) out += blanks;
    appendSignedBody(nm, negative, body, out);
    return true;
}

bool parseNumberWithFormat(std::string_view text, std::string_view model, OraNumber& out, OraError& err) {
    Decimal d;
    // out is written only on success.
    if (!parseNumberWithFormat(text, model, d, err)) return false;
    out = fromDecimal(d);
    return true;
}

// Takes the text apart from the outside in: blanks, sign, currency, then digits, which are counted
// against the slots. What is left over at any step makes the text invalid.
bool parseNumberWithFormat(std::string_view text, std::string_view model, Decimal& out, OraError& err) {
    NumberModel nm;
    if (!parseNumberModel(model, nm)) {
        err = badNumberModel();
        return false;
    }
    std::string_view s = trimBlanks(text);
    if (nm.textMinimum || nm.textMinimumE) {
        std::string buffer;
        if (canonicalNumberText(s, buffer, s)) return parseDecimal(s, out, err);
        err = invalidNumber();
        return false;
    }
    if (nm.hexDigits > 0) {
        // Sixteen hexadecimal digits are what 64 bits hold, so longer text is refused whatever the
        // model allows.
        if (s.empty() || s.size() > static_cast<std::size_t>(nm.hexDigits) || s.size() > 16) {
            err = invalidNumber();
            return false;
        }
        std::uint64_t u = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), u, 16);
        // The end pointer is checked because from_chars stops quietly at the first character that
        // is not a digit; a minus sign fails too, as u is unsigned.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
            err = invalidNumber();
            return false;
        }
        // Goes through decimal text because u may be above the int64 range: sixteen F digits are
        // 18446744073709551615.
        return parseDecimal(std::to_string(u), out, err);
    }
    bool negative = false;
    // Removes one sign character from the chosen end and records it. Whether a missing sign
    // matters is up to the caller: S requires one, a model without a sign element does not.
    auto takeSign = [&](bool front) {
        if (s.empty()) return false;
        const char c = front ? s.front() : s.back();
        if (c != '+' && c != '-') return false;
        negative = c == '-';
        front ? s.remove_prefix(1) : s.remove_suffix(1);
        return true;
    };
    bool ok = true;
    switch (nm.sign) {
        case NumberModel::LeadingS:
            ok = takeSign(true);
            break;
        case NumberModel::TrailingS:
            ok = takeSign(false);
            break;
        case NumberModel::Mi:
            // Only a minus is taken for MI; a trailing plus stays in s and fails in the digit
            // loop.
            if (!s.empty() && s.back() == '-') {
                negative = true;
                s.remove_suffix(1);
            }
            break;
        case NumberModel::Pr:
            // Both brackets must be present; a lone one is left in s and refused as a character
            // that is not a digit.
            if (s.size() >= 2 && s.front() == '<' && s.back() == '>') {
                negative = true;
                s = s.substr(1, s.size() - 2);
            }
            break;
        case NumberModel::Default:
            takeSign(true);
            break;
    }
    if (ok && nm.dollar) {
        if (!s.empty() && s.front() == '$')
            s.remove_prefix(1);
        else
            ok = false;
        // Without a sign element the sign may also follow the currency sign, as in $-5. After a
        // minus in front no second one is taken.
        if (ok && nm.sign == NumberModel::Default && !negative) takeSign(true);
    }
    std::string plain;
    int intCount = 0, fracCount = 0;
    bool point = false;
    for (char c : s) {
        if (!ok) break;
        if (c >= '0' && c <= '9') {
            plain.push_back(c);
            point ? ++fracCount : ++intCount;
        } else if (c == nm.group && !point && nm.intSlots.find(',') != std::string::npos) {
            continue;
        } else if (c == nm.decimal && nm.point && !point) {
            point = true;
            // plain gets '.' whatever the session's decimal character is, so readDecimal sees a
            // single spelling.
            plain.push_back('.');
        } else {
            ok = false;
        }
    }
    int digitSlots = 0;
    for (char c : nm.intSlots)
        if (c != ',') ++digitSlots;
    // Fewer digits than slots are accepted, more are not. A V model has no point in its text, so
    // its digits after V count with the integer ones: 99V99 takes up to four.
    if (!ok || plain.empty() || plain == "." || intCount > digitSlots + (nm.vDigits > 0 ? nm.vDigits : 0) ||
        (nm.point && fracCount > static_cast<int>(nm.fracSlots.size()))) {
        err = invalidNumber();
        return false;
    }
    Decimal d;
    readDecimal(plain, d);
    // Zero keeps no sign, since NUMBER has no negative zero.
    d.negative = negative && !d.isZero();
    // Lowering exp divides by 10 for each digit after V: 120 read with 9V99 is 1.2.
    if (nm.vDigits > 0 && !d.isZero()) d.exp -= nm.vDigits;
    out = d;
    return keepPrecision(out, err);
}

}  // namespace localdb
