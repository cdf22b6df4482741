// Decimal texts of sequence numbers.
#include "localdb/parser/sequence_number.h"

namespace localdb {

bool parseSequenceNumber(std::string_view text, SequenceNumber& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // The limit keeps v in range: 38 nines stay below 2^127, about 1.7 * 10^38. Leading zeros
    // count as digits too. On false, out keeps its old value.
    if (i == text.size() || text.size() - i > 38) return false;
    SequenceNumber v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    out = negative ? -v : v;
    return true;
}

std::string formatSequenceNumber(SequenceNumber value) {
    if (value == 0) return "0";
    bool negative = value < 0;
    std::string digits;
    while (value != 0) {
        int d = static_cast<int>(value % 10);
        // The remainder takes the sign of value (-12 % 10 is -2), so the sign goes digit by digit
        // and the lowest 128-bit value needs no negation.
        digits.insert(digits.begin(), static_cast<char>('0' + (d < 0 ? -d : d)));
        value /= 10;
    }
    return negative ? "-" + digits : digits;
}

}  // namespace localdb
