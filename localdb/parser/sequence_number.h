// The numbers of sequences: integers whose limits reach 28 digits, beyond 64 bits, as
// CREATE SEQUENCE writes them and md_sequences keeps them (decimal text when beyond 64 bits).
#pragma once

#include <string>
#include <string_view>

namespace localdb {

__extension__ typedef __int128 SequenceNumber;

// Reads a decimal integer text ("-12"); false when it is not one or has more than 38 digits.
bool parseSequenceNumber(std::string_view text, SequenceNumber& out);
std::string formatSequenceNumber(SequenceNumber value);

// The largest number of 28 digits, the MAXVALUE of an ascending sequence by default.
inline const SequenceNumber kNines28 = [] {
    SequenceNumber v = 0;
    for (int i = 0; i < 28; ++i) v = v * 10 + 9;
    return v;
}();

}  // namespace localdb
