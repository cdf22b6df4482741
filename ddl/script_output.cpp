// Line-end translation of the script text.
#include "ddl/script_output.h"

namespace ddlscript {

void ScriptOutput::write(std::string_view text) {
    if (!crlf_) {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    std::size_t from = 0;
    // Text between line ends goes out in whole pieces: "a\nb" is written as "a", CR LF, "b".
    for (std::size_t at; (at = text.find('\n', from)) != std::string_view::npos; from = at + 1) {
        out_.write(text.data() + from, static_cast<std::streamsize>(at - from));
        out_.write("\r\n", 2);
    }
    // The rest after the last "\n"; its length is zero when the text ends with one.
    out_.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

}  // namespace ddlscript
