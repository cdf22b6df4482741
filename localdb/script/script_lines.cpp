// Line ends of scripts: LF, CR LF, CR.
#include "localdb/script/script_lines.h"

namespace localdb {

void forEachScriptLine(std::string_view text, const std::function<bool(std::string_view)>& line) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            line(text.substr(pos));
            return;
        }
        if (!line(text.substr(pos, end - pos))) return;
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
}

bool ScriptLineReader::next(std::string& line) {
    line.clear();
    std::streambuf* buf = in_.rdbuf();
    for (;;) {
        int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            afterCr_ = false;
            return !line.empty();
        }
        if (afterCr_) {
            afterCr_ = false;
            if (c == '\n') continue;
        }
        if (c == '\n') return true;
        if (c == '\r') {
            afterCr_ = true;
            return true;
        }
        line += static_cast<char>(c);
    }
}

}  // namespace localdb
