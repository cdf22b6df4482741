// The words of a one-line client command of rukosql (DDL, UNLOAD, LOAD): words in capitals,
// double-quoted names and single-quoted texts (a doubled quote inside stands for one), the
// point and the comma. Blanks and semicolons only separate tokens.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include "base/ascii_case.h"

namespace ruko {

struct CommandToken {
    enum class Kind { Word, Name, Text, Point, Comma, End, Bad } kind = Kind::End;
    std::string text;  // a word in capitals; a quoted name or text without its quotes

    bool isWord(std::string_view word) const { return kind == Kind::Word && text == word; }
    bool isName() const { return kind == Kind::Word || kind == Kind::Name; }
};

class CommandTokens {
  public:
    explicit CommandTokens(std::string_view text) : text_(text) {}

    CommandToken next() {
        while (at_ < text_.size() &&
               (std::isspace(static_cast<unsigned char>(text_[at_])) || text_[at_] == ';'))
            ++at_;
        if (at_ >= text_.size()) return {};
        const char c = text_[at_];
        if (c == '.' || c == ',') {
            ++at_;
            return {c == '.' ? CommandToken::Kind::Point : CommandToken::Kind::Comma, std::string(1, c)};
        }
        if (c == '"' || c == '\'') return quoted(c);
        if (!isWordChar(c)) return {CommandToken::Kind::Bad, std::string(1, c)};
        const std::size_t from = at_;
        while (at_ < text_.size() && isWordChar(text_[at_])) ++at_;
        return {CommandToken::Kind::Word, asciiUpperText(text_.substr(from, at_ - from))};
    }

  private:
    static bool isWordChar(char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
    }

    CommandToken quoted(char quote) {
        std::string out;
        for (++at_; at_ < text_.size(); ++at_) {
            if (text_[at_] != quote) {
                out += text_[at_];
            } else if (at_ + 1 < text_.size() && text_[at_ + 1] == quote) {
                out += quote;
                ++at_;
            } else {
                ++at_;
                return {quote == '"' ? CommandToken::Kind::Name : CommandToken::Kind::Text, out};
            }
        }
        return {CommandToken::Kind::Bad, std::string(1, quote)};
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace ruko
