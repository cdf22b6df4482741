// The iconv converter: see the header.
#include "csv/text_converter.h"

#include <cerrno>

namespace csv {

namespace {

// Converts lines between UTF-8 and CP932 through iconv, and passes UTF-8 files through
// unconverted. The constructor chooses the path once, and convert() follows it for each line. In
// the pass-through case this check decides whether bytes read from a file are accepted.
bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The shortest form only: no overlong sequences, no surrogates, nothing past U+10FFFF.
        std::size_t n = 0;
        // These bounds apply to the second byte only; later ones range from 0x80 to 0xBF. E0 80 80
        // is refused because 0x80 is below 0xA0.
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if (c == 0xE0)
            n = 2, lo = 0xA0;
        else if (c >= 0xE1 && c <= 0xEC)
            n = 2;
        else if (c == 0xED)
            n = 2, hi = 0x9F;
        else if (c >= 0xEE && c <= 0xEF)
            n = 2;
        else if (c == 0xF0)
            n = 3, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3)
            n = 3;
        else if (c == 0xF4)
            n = 3, hi = 0x8F;
        else
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return false;
        }
        i += n + 1;
    }
    return true;
}

}  // namespace

TextConverter::TextConverter(Encoding encoding, Direction direction) {
    if (encoding != Encoding::Cp932) {
        passThrough_ = true;
        // The program's own text is UTF-8 already; only a file's bytes need checking.
        checkUtf8_ = direction == Direction::FromFile;
        return;
    }
    // If the conversion cannot be opened, cd_ is -1 and every convert() call returns false.
    cd_ = direction == Direction::ToFile ? iconv_open("CP932", "UTF-8") : iconv_open("UTF-8", "CP932");
}

TextConverter::~TextConverter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
}

bool TextConverter::convert(std::string_view text, std::string& out) {
    if (passThrough_) {
        if (checkUtf8_ && !validUtf8(text)) return false;
        out.append(text);
        return true;
    }
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[4096];
    // A full buffer (E2BIG) is no error: iconv has advanced `in` and `inLeft`, so the next round
    // continues where it stopped.
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t r = iconv(cd_, &in, &inLeft, &to, &toLeft);
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // Puts the descriptor back in its initial state, so that a later call does not start
            // from the broken sequence.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            return false;
        }
    }
    return true;
}

}  // namespace csv
