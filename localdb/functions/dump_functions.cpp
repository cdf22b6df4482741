// ora_dump(type, value[, format[, start[, length]]]): DUMP of a value whose Oracle type code
// the translator passes (1 VARCHAR2, 96 CHAR and text literals, 2 NUMBER, 12 a DATE column,
// 13 a computed DATE, 23 RAW, 231 a value WITH LOCAL TIME ZONE).
//
// The bytes are Oracle's own: a text's UTF-8 bytes, a NUMBER's encoded form (number_bytes.h is
// Oracle's layout), a stored DATE's seven bytes (century and year plus 100, month, day, hour,
// minute and second plus 1), a computed DATE's eight (the year as two bytes low first, month,
// day, hour, minute, second, 0), a TIMESTAMP WITH LOCAL TIME ZONE's the DATE's seven and, when
// they are not zero, its nanoseconds in four bytes high first (at the database's zone, UTC).
// Formats 8, 10 and 16 write them in octal, decimal or hex, 17 as characters (printable ASCII
// only, else ORA-03001); 1000 more adds the character set of a text. `start` and `length` pick
// bytes as SUBSTRB does. A NULL value dumps as 'NULL'.
#include <cstdio>
#include <string>

#include "localdb/functions/function_impls.h"
#include "localdb/functions/sql_args.h"
#include "localdb/types/ora_timestamp.h"

namespace localdb::fn {

namespace {

// A stored DATE's seven bytes: century and year plus 100, month, day, time fields plus 1.
std::string internalDateBytes(const DateTime& d) {
    return {static_cast<char>(d.year / 100 + 100),
            static_cast<char>(d.year % 100 + 100),
            static_cast<char>(d.month),
            static_cast<char>(d.day),
            static_cast<char>(d.hour + 1),
            static_cast<char>(d.minute + 1),
            static_cast<char>(d.second + 1)};
}

}  // namespace

void dump(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 2 || argc > 5) {
        resultError(ctx, oraError(909));
        return;
    }
    const int type = sqlite3_value_int(argv[0]);
    sqlite3_value* v = argv[1];
    if (isNull(v)) {
        resultText(ctx, "NULL");
        return;
    }
    std::int64_t format = 10, start = 0, length = 0;
    bool failed = false;
    if (argc >= 3 && !isNull(argv[2]) && !argInteger(ctx, argv[2], format, failed)) return;
    if (argc >= 4 && !isNull(argv[3]) && !argInteger(ctx, argv[3], start, failed)) return;
    if (argc >= 5 && !isNull(argv[4]) && !argInteger(ctx, argv[4], length, failed)) return;

    std::string bytes;
    if (type == 2) {
        if (!argNumberBytes(ctx, v, bytes, failed)) return;
    } else if (type == 12 || type == 13) {
        DateTime t;
        if (!argDate(ctx, v, t, failed)) return;
        if (type == 12) {
            bytes = internalDateBytes(t);
        } else {
            bytes = {static_cast<char>(t.year & 0xFF), static_cast<char>((t.year >> 8) & 0xFF),
                     static_cast<char>(t.month),       static_cast<char>(t.day),
                     static_cast<char>(t.hour),        static_cast<char>(t.minute),
                     static_cast<char>(t.second),      0};
        }
    } else if (type == 231) {
        std::string buffer;
        std::string_view text;
        Timestamp t;
        if (!argText(v, buffer, text) || !parseTimestampText(text, t)) {
            resultError(ctx, oraError(1858));
            return;
        }
        const DateTime& d = t.date;
        bytes = internalDateBytes(d);
        if (t.nanos != 0)
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<char>((t.nanos >> shift) & 0xFF));
    } else if (sqlite3_value_type(v) == SQLITE_BLOB && type == 23) {
        bytes.assign(static_cast<const char*>(sqlite3_value_blob(v)),
                     static_cast<std::size_t>(sqlite3_value_bytes(v)));
    } else {
        std::string buffer;
        std::string_view text;
        argText(v, buffer, text);
        bytes = std::string(text);
    }

    const auto size = static_cast<std::int64_t>(bytes.size());
    std::int64_t from = start > 0 ? start - 1 : start < 0 ? size + start : 0;
    if (from < 0) from = 0;
    std::int64_t to = length > 0 ? std::min(size, from + length) : size;
    const bool charset = format >= 1000;
    const std::int64_t base = format % 1000;
    std::string out = "Typ=" + std::to_string(type) + " Len=" + std::to_string(size);
    if (charset && (type == 1 || type == 96)) out += " CharacterSet=AL32UTF8";
    out += ": ";
    for (std::int64_t k = from; k < to; ++k) {
        const auto b = static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]);
        char part[8];
        if (base == 17) {
            if (b < 0x20 || b > 0x7E) {
                resultError(ctx, oraError(3001,
                                          "unimplemented feature: DUMP format 17 of a byte that is no "
                                          "printable ASCII character"));
                return;
            }
            std::snprintf(part, sizeof part, "%c", b);
        } else {
            std::snprintf(part, sizeof part, base == 8 ? "%o" : base == 16 ? "%x" : "%u", b);
        }
        if (k > from) out += ',';
        out += part;
    }
    resultText(ctx, out);
}

}  // namespace localdb::fn
