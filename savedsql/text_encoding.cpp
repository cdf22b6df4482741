// Decoding SQL files: see the header.
#include "savedsql/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <optional>

namespace savedsql {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

class Iconv {
  public:
    explicit Iconv(const char* from) : cd_(iconv_open("UTF-8", from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// `bytes` in the encoding `from` as UTF-8. An invalid or cut-off sequence fails the whole
// conversion, or with `replaceInvalid` becomes one U+FFFD for its first byte. Nothing when
// the converter is missing.
std::optional<std::string> toUtf8(std::string_view bytes, const char* from, bool replaceInvalid) {
    Iconv cd(from);
    if (!cd.ok()) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        if (!replaceInvalid) return std::nullopt;
        out.append(kReplacement);
        ++in;
        --inLeft;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

bool isValidUtf8(std::string_view text) { return toUtf8(text, "UTF-8", false).has_value(); }

std::string decodeSqlFileBytes(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
        return std::string(bytes);
    }
    if (auto text = toUtf8(bytes, "CP932", true)) return *std::move(text);
    // Without a CP932 converter the ASCII part is kept and every other byte replaced.
    std::string out;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80)
            out.push_back(c);
        else
            out.append(kReplacement);
    }
    return out;
}

}  // namespace savedsql
