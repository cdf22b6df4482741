// CHR: the character of a code in the database character set (AL32UTF8), whose codes are the
// bytes of a character's UTF-8 form read as one number (CHR(50089) is 'é', C3 A9).
#include "localdb/functions/function_impls.h"
#include "localdb/functions/sql_args.h"

namespace localdb::fn {

void chr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t code = 0;
    bool failed = false;
    if (!argInteger(ctx, argv[0], code, failed)) {
        if (!failed) sqlite3_result_null(ctx);
        return;
    }
    if (code < 0 || code > 0xFFFFFFFFLL) {
        resultError(ctx, oraError(1426));
        return;
    }
    // The code's bytes, most significant first, without the leading zero bytes (CHR(0) is
    // the one byte 00), as Oracle gives them even where they are no whole character.
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<char>((code >> shift) & 0xFF);
        if (!bytes.empty() || byte != 0 || shift == 0) bytes += byte;
    }
    resultText(ctx, bytes);
}

}  // namespace localdb::fn
