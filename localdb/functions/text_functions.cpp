// Character functions as SQLite functions: arguments read as texts and whole numbers, results
// with '' as NULL.
#include "base/ascii_case.h"
#include "localdb/functions/function_impls.h"
#include "localdb/functions/sql_args.h"
#include "localdb/types/ora_text.h"

namespace localdb::fn {

namespace {

// One text argument: false (and NULL returned) when it is NULL.
struct TextArg {
    std::string buffer;
    std::string_view view;
};

bool readText(sqlite3_context* ctx, sqlite3_value* v, TextArg& a) {
    if (argText(v, a.buffer, a.view)) return true;
    sqlite3_result_null(ctx);
    return false;
}

bool readInteger(sqlite3_context* ctx, sqlite3_value* v, std::int64_t& out) {
    bool failed = false;
    if (argInteger(ctx, v, out, failed)) return true;
    if (!failed) sqlite3_result_null(ctx);
    return false;
}

void resultOpt(sqlite3_context* ctx, const OptText& t) {
    if (t)
        resultText(ctx, *t);
    else
        sqlite3_result_null(ctx);
}

void substrCommon(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool bytes) {
    TextArg s;
    std::int64_t pos = 0, len = 0;
    if (!readText(ctx, argv[0], s) || !readInteger(ctx, argv[1], pos)) return;
    if (argc >= 3 && !readInteger(ctx, argv[2], len)) return;
    resultOpt(ctx,
              bytes ? substrBytes(s.view, pos, argc >= 3, len) : substrChars(s.view, pos, argc >= 3, len));
}

void padCommon(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    TextArg s, pad;
    std::int64_t n = 0;
    if (!readText(ctx, argv[0], s) || !readInteger(ctx, argv[1], n)) return;
    if (argc >= 3 && !readText(ctx, argv[2], pad)) return;
    resultOpt(ctx, padText(s.view, n, argc >= 3 ? pad.view : std::string_view(" "), left));
}

void trimCommon(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left, bool right) {
    TextArg s, set;
    if (!readText(ctx, argv[0], s)) return;
    if (argc >= 2 && !readText(ctx, argv[1], set)) return;
    resultOpt(ctx, trimSet(s.view, argc >= 2 ? set.view : std::string_view(" "), left, right));
}

}  // namespace

void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv) { substrCommon(ctx, argc, argv, false); }
void substrb(sqlite3_context* ctx, int argc, sqlite3_value** argv) { substrCommon(ctx, argc, argv, true); }

void instr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    TextArg s, sub;
    std::int64_t pos = 1, occurrence = 1;
    if (!readText(ctx, argv[0], s) || !readText(ctx, argv[1], sub)) return;
    if (argc >= 3 && !readInteger(ctx, argv[2], pos)) return;
    if (argc >= 4 && !readInteger(ctx, argv[3], occurrence)) return;
    std::int64_t result = 0;
    OraError err;
    if (!instrChars(s.view, sub.view, pos, occurrence, result, err))
        resultError(ctx, err);
    else
        resultNumber(ctx, OraNumber::ofInt(result));
}

void length(sqlite3_context* ctx, int, sqlite3_value** argv) {
    TextArg s;
    if (readText(ctx, argv[0], s)) resultNumber(ctx, OraNumber::ofInt(static_cast<std::int64_t>(charLength(s.view))));
}

void lengthb(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Decimal number;
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB && !numberOfBlob(argv[0], number)) {
        const int n = sqlite3_value_bytes(argv[0]);
        if (n > 0)
            resultNumber(ctx, OraNumber::ofInt(n));
        else
            sqlite3_result_null(ctx);
        return;
    }
    TextArg s;
    if (readText(ctx, argv[0], s)) resultNumber(ctx, OraNumber::ofInt(static_cast<std::int64_t>(s.view.size())));
}

void upper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    TextArg s;
    if (readText(ctx, argv[0], s)) resultText(ctx, upperText(s.view));
}

void lower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    TextArg s;
    if (readText(ctx, argv[0], s)) resultText(ctx, lowerText(s.view));
}

void initcap(sqlite3_context* ctx, int, sqlite3_value** argv) {
    TextArg s;
    if (readText(ctx, argv[0], s)) resultText(ctx, initcapText(s.view));
}

void lpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { padCommon(ctx, argc, argv, true); }
void rpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { padCommon(ctx, argc, argv, false); }

void trim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    TextArg s, set, mode;
    if (!readText(ctx, argv[0], s)) return;
    if (argc >= 2 && !readText(ctx, argv[1], set)) return;
    if (argc >= 3 && !readText(ctx, argv[2], mode)) return;
    const std::string_view c = argc >= 2 ? set.view : std::string_view(" ");
    if (utf8CharLength(c, 0) != c.size()) {
        resultError(ctx, oraError(30001, "trim set should have only one character"));
        return;
    }
    bool left = true, right = true;
    if (argc >= 3) {
        if (ruko::equalsIgnoringCase(mode.view, "LEADING"))
            right = false;
        else if (ruko::equalsIgnoringCase(mode.view, "TRAILING"))
            left = false;
    }
    resultOpt(ctx, trimSet(s.view, c, left, right));
}

void ltrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimCommon(ctx, argc, argv, true, false); }
void rtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimCommon(ctx, argc, argv, false, true); }

void replace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    TextArg s, search, replacement;
    if (!readText(ctx, argv[0], s)) return;
    if (!argText(argv[1], search.buffer, search.view)) {
        resultText(ctx, s.view);
        return;
    }
    if (argc >= 3) argText(argv[2], replacement.buffer, replacement.view);
    OptText out;
    OraError err;
    if (!replaceText(s.view, search.view, replacement.view, out, err)) {
        resultError(ctx, err);
        return;
    }
    resultOpt(ctx, out);
}

void translate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    TextArg s, from, to;
    if (!readText(ctx, argv[0], s) || !readText(ctx, argv[1], from) || !readText(ctx, argv[2], to)) return;
    resultOpt(ctx, translateText(s.view, from.view, to.view));
}

void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string out, buffer;
    for (int k = 0; k < argc; ++k) {
        std::string_view part;
        if (!argText(argv[k], buffer, part)) continue;
        OraError err;
        if (!textLengthFits(out.size() + part.size(), err)) {
            resultError(ctx, err);
            return;
        }
        out.append(part);
    }
    resultText(ctx, out);
}

void charCmp(sqlite3_context* ctx, int, sqlite3_value** argv) {
    TextArg a, b;
    if (!readText(ctx, argv[0], a) || !readText(ctx, argv[1], b)) return;
    const int c = compareBlankPadded(a.view, b.view);
    sqlite3_result_int(ctx, c < 0 ? -1 : c > 0 ? 1 : 0);
}

}  // namespace localdb::fn
