// Writing and reading the saved-query SQL file: see the header.
#include "savedsql/sql_file.h"

#include "base/ascii_case.h"
#include "savedsql/leading_int.h"

namespace savedsql {

namespace {

// Every line feed of `text` as CR LF.
void appendWithCrLf(std::string& out, std::string_view text) {
    for (char c : text) {
        // A CR is added even when one already stands before the line feed, since crLfAsLineFeed
        // takes off exactly one. Skipping it here would lose the SQL text's own CR on reading.
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
}

void appendLine(std::string& out, std::string_view prefix, std::string_view value) {
    out.append(prefix);
    appendWithCrLf(out, value);
    out.append("\r\n");
}

// What a C reader sees of a file opened as text: each CR LF one line feed.
std::string crLfAsLineFeed(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only the CR directly before a line feed goes: CR CR LF becomes CR LF, and a lone CR
        // stays. The bounds test lets a CR as the last byte through.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text.push_back(bytes[i]);
    }
    return text;
}

// Removes one CR, then one line feed, then one CR from the end, each when present.
void trimLineEnd(std::string& text) {
    // The order lets both line end forms go: for "x\r\n" the first step finds nothing, the second
    // takes the line feed, the third the CR. At most one line feed is removed, so "x\n\n" keeps
    // one.
    for (char end : {'\r', '\n', '\r'}) {
        if (!text.empty() && text.back() == end) text.pop_back();
    }
}

bool startsWithIgnoringCase(std::string_view line, std::string_view prefix) {
    return line.size() >= prefix.size() && ruko::equalsIgnoringCase(line.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string sqlFileText(const SavedQuery& q) {
    std::string out;
    appendLine(out, "--Name : ", q.name);
    if (!q.dateFormat.empty()) appendLine(out, "--DtFm : ", q.dateFormat);
    // Leaving out a run-time choice loses nothing, because parseSqlFile starts from a default
    // record that already holds it.
    if (q.header != ruko::header_option::kRunTime) appendLine(out, "--Head : ", std::to_string(q.header));
    if (q.separate != ruko::separate_option::kRunTime)
        appendLine(out, "--Sepa : ", std::to_string(q.separate));
    if (q.enclosed != ruko::enclosed_option::kRunTime)
        appendLine(out, "--Enc : ", std::to_string(q.enclosed));
    if (q.limit != ruko::limit_option::kRunTime) appendLine(out, "--Lim : ", std::to_string(q.limit));
    if (q.limitCount != kDefaultLimitCount) appendLine(out, "--LimCnt : ", std::to_string(q.limitCount));
    // The line end added here is the one parseSqlFile trims again. "A\r\nB" is written as
    // "A\r\r\nB\r\n", becomes "A\r\nB\n" after conversion and ends as "A\r\nB".
    appendLine(out, "", q.sql);
    out.append("/\r\n");
    return out;
}

SavedQuery parseSqlFile(std::string_view bytes, int slot) {
    SavedQuery q;
    q.name = "SQL" + std::to_string(slot);
    const std::string text = crLfAsLineFeed(bytes);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t feed = text.find('\n', start);
        // The line keeps its line feed; a last line without one runs to the end of the text.
        // `line` is a view into `text`, so `text` must not change inside the loop.
        const std::size_t end = feed == std::string::npos ? text.size() : feed + 1;
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end;
        // The number passed must equal the length of the prefix just matched: 9 for "--Name : ", 8
        // for "--Enc : ", 11 for "--LimCnt : ".
        const auto rest = [&](std::size_t prefixLength) {
            std::string value(line.substr(prefixLength));
            trimLineEnd(value);
            return value;
        };
        if (startsWithIgnoringCase(line, "--Name : ")) {
            q.name = rest(9);
        } else if (startsWithIgnoringCase(line, "--DtFm : ")) {
            q.dateFormat = rest(9);
        } else if (startsWithIgnoringCase(line, "--Head : ")) {
            // No trimming is needed, as leadingInt stops at the line feed; a line without digits
            // sets 0, not the run-time choice.
            q.header = leadingInt(line.substr(9));
        } else if (startsWithIgnoringCase(line, "--Sepa : ")) {
            q.separate = leadingInt(line.substr(9));
        } else if (startsWithIgnoringCase(line, "--Enc : ")) {
            q.enclosed = leadingInt(line.substr(8));
        } else if (startsWithIgnoringCase(line, "--Lim : ")) {
            q.limit = leadingInt(line.substr(8));
        } else if (startsWithIgnoringCase(line, "--LimCnt : ")) {
            q.limitCount = leadingInt(line.substr(11));
        } else if (!line.starts_with('/') && !line.starts_with("--")) {
            q.sql.append(line);
        }
    }
    trimLineEnd(q.sql);
    return q;
}

}  // namespace savedsql
