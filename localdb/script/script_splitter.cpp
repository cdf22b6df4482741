// The line-by-line reader of SQL*Plus-style scripts.
//
// Quotes and comments are tracked across lines so that a ";" inside them never ends a
// statement; between statements, whole lines are read as SQL*Plus commands.
#include "localdb/script/script_splitter.h"

#include <cctype>

#include "base/ascii_case.h"

namespace localdb {

namespace {

std::string_view trimLeft(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    return s.substr(b);
}

std::string_view trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool isWordChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

// The first `count` words of `text` upper-cased, skipping comments and blanks.
std::vector<std::string> leadingWords(std::string_view text, std::size_t count) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size() && words.size() < count) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (text.substr(i, 2) == "--") {
            std::size_t nl = text.find('\n', i);
            i = nl == std::string_view::npos ? text.size() : nl + 1;
        } else if (text.substr(i, 2) == "/*") {
            std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else if (isWordChar(c)) {
            std::size_t b = i;
            while (i < text.size() && isWordChar(text[i])) ++i;
            words.push_back(ruko::asciiUpperText(text.substr(b, i - b)));
        } else {
            break;
        }
    }
    return words;
}

bool isPlsqlUnit(std::string_view text) {
    std::vector<std::string> w = leadingWords(text, 5);
    if (w.empty()) return false;
    if (w[0] == "DECLARE" || w[0] == "BEGIN") return true;
    if (w[0] != "CREATE") return false;
    std::size_t k = 1;
    if (k + 1 < w.size() && w[k] == "OR" && w[k + 1] == "REPLACE") k += 2;
    if (k < w.size() && (w[k] == "EDITIONABLE" || w[k] == "NONEDITIONABLE")) ++k;
    if (k >= w.size()) return false;
    return w[k] == "PROCEDURE" || w[k] == "FUNCTION" || w[k] == "PACKAGE" || w[k] == "TRIGGER" ||
           w[k] == "TYPE";
}

bool isOneLineCommand(const std::string& word) {
    static const char* const kCommands[] = {"SET",    "REM",      "REMARK",  "SPOOL",  "WHENEVER", "SHOW",
                                            "DEFINE", "UNDEFINE", "COLUMN",  "TTITLE", "BTITLE",   "BREAK",
                                            "CLEAR",  "DDL",      "UNLOAD",  "LOAD",   "CONNECT",  "CONN"};
    for (const char* c : kCommands)
        if (word == c) return true;
    return false;
}

// COMMIT or ROLLBACK alone on a line, with an optional WORK and ";".
bool isTransactionLine(std::string_view line, std::string& sql) {
    std::string_view t = trim(line);
    if (!t.empty() && t.back() == ';') t = trim(t.substr(0, t.size() - 1));
    std::vector<std::string> w = leadingWords(t, 3);
    std::size_t letters = 0;
    for (char c : t)
        if (!std::isspace(static_cast<unsigned char>(c))) ++letters;
    std::size_t wordLetters = 0;
    for (const std::string& s : w) wordLetters += s.size();
    if (letters != wordLetters || w.empty() || w.size() > 2) return false;
    if (w[0] != "COMMIT" && w[0] != "ROLLBACK") return false;
    if (w.size() == 2 && w[1] != "WORK") return false;
    sql = std::string(t);
    return true;
}

// Reads one line of a statement, carrying the quote and comment state from the lines before.
// Returns the byte offset within `line` of a ";" that is the last code of the line, or npos.
std::size_t scanLine(std::string_view line, ScriptSplitter::Scan& state, char& altClose) {
    using Scan = ScriptSplitter::Scan;
    std::size_t semicolon = std::string_view::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        switch (state) {
            case Scan::Code:
                if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') return semicolon;
                if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
                    state = Scan::BlockComment;
                    ++i;
                    break;
                }
                if (std::isspace(static_cast<unsigned char>(c))) break;
                semicolon = c == ';' ? i : std::string_view::npos;
                if ((c == 'q' || c == 'Q') && i + 2 < line.size() && line[i + 1] == '\'' &&
                    (i == 0 || !isWordChar(line[i - 1]) ||
                     ((line[i - 1] == 'n' || line[i - 1] == 'N') && (i == 1 || !isWordChar(line[i - 2]))))) {
                    char open = line[i + 2];
                    altClose = open == '['   ? ']'
                               : open == '(' ? ')'
                               : open == '{' ? '}'
                               : open == '<' ? '>'
                                             : open;
                    state = Scan::AltQuote;
                    i += 2;
                } else if (c == '\'') {
                    state = Scan::Text;
                } else if (c == '"') {
                    state = Scan::QuotedName;
                }
                break;
            case Scan::Text:
                if (c == '\'') state = Scan::Code;
                semicolon = std::string_view::npos;
                break;
            case Scan::QuotedName:
                if (c == '"') state = Scan::Code;
                semicolon = std::string_view::npos;
                break;
            case Scan::AltQuote:
                if (c == altClose && i + 1 < line.size() && line[i + 1] == '\'') {
                    state = Scan::Code;
                    ++i;
                }
                semicolon = std::string_view::npos;
                break;
            case Scan::BlockComment:
                if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') {
                    state = Scan::Code;
                    ++i;
                }
                break;
        }
    }
    return semicolon;
}

std::string rtrimmed(const std::string& s) {
    std::size_t e = s.size();
    while (e > 0 && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(0, e);
}

}  // namespace

void ScriptSplitter::finishStatement(std::string text, std::vector<ScriptItem>& items) {
    text = rtrimmed(text);
    if (!trim(text).empty()) items.push_back({ScriptItem::Kind::Sql, std::move(text), bufferLine_});
    buffer_.clear();
    bufferLine_ = 0;
    state_ = Scan::Code;
}

void ScriptSplitter::feedLine(std::string_view line, std::vector<ScriptItem>& items) {
    if (ended_) return;
    ++lineNo_;
    if (lineNo_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);

    if (bufferLine_ == 0) {
        // Between statements: skip comments, then read a command or the start of a statement.
        std::string_view rest = line;
        while (true) {
            if (betweenComment_) {
                std::size_t end = rest.find("*/");
                if (end == std::string_view::npos) {
                    rest = {};
                    break;
                }
                rest = rest.substr(end + 2);
                betweenComment_ = false;
            }
            std::string_view t = trimLeft(rest);
            if (t.substr(0, 2) == "/*") {
                betweenComment_ = true;
                rest = t.substr(2);
                continue;
            }
            rest = t;
            break;
        }
        std::string_view bare = trim(rest);
        if (bare.empty() || bare.substr(0, 2) == "--" || bare == "/") return;
        std::vector<std::string> words = leadingWords(rest, 1);
        std::string first = words.empty() ? std::string() : words[0];
        bool wordThenBlank = !first.empty() && (bare.size() == first.size() ||
                                                std::isspace(static_cast<unsigned char>(bare[first.size()])));
        std::string sql;
        if (wordThenBlank && first == "PROMPT") {
            items.push_back(
                {ScriptItem::Kind::Prompt, std::string(trim(bare.substr(first.size()))), lineNo_});
            return;
        }
        if (wordThenBlank && isOneLineCommand(first)) {
            items.push_back({ScriptItem::Kind::Command, std::string(bare), lineNo_});
            return;
        }
        if (wordThenBlank && (first == "EXIT" || first == "QUIT")) {
            items.push_back({ScriptItem::Kind::Exit, std::string(bare), lineNo_});
            ended_ = true;
            return;
        }
        if (isTransactionLine(bare, sql)) {
            items.push_back({ScriptItem::Kind::Sql, sql, lineNo_});
            return;
        }
        bufferLine_ = lineNo_;
        line = rest;
    } else if (trim(line) == "/") {
        finishStatement(buffer_, items);
        return;
    }

    std::size_t start = buffer_.size();
    std::size_t semicolon = scanLine(line, state_, altClose_);
    buffer_.append(line);
    buffer_ += '\n';
    if (semicolon != std::string_view::npos && state_ == Scan::Code && !isPlsqlUnit(buffer_))
        finishStatement(buffer_.substr(0, start + semicolon), items);
}

void ScriptSplitter::finish(std::vector<ScriptItem>& items) {
    if (bufferLine_ != 0 && !ended_) finishStatement(buffer_, items);
    ended_ = true;
}

int ScriptSplitter::openLines() const { return bufferLine_ == 0 ? 0 : lineNo_ - bufferLine_ + 1; }

std::vector<ScriptItem> splitScript(std::string_view script) {
    std::vector<ScriptItem> items;
    ScriptSplitter splitter;
    forEachScriptLine(script, [&](std::string_view line) {
        splitter.feedLine(line, items);
        return !splitter.ended();
    });
    splitter.finish(items);
    return items;
}

}  // namespace localdb
