// Cutting a script into lines: LF, CR LF and a lone CR each end a line.
//
// A line is handed over as soon as its line end has been read, never waiting for the next
// byte, so that a statement typed or piped line by line runs at once. A last line without a
// line end is handed over at the end of the input.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace localdb {

// Calls `line` for each line of `text` until it returns false.
void forEachScriptLine(std::string_view text, const std::function<bool(std::string_view)>& line);

// Reads the lines of a stream one at a time.
class ScriptLineReader {
  public:
    explicit ScriptLineReader(std::istream& in) : in_(in) {}
    // The next line without its line end; false at the end of the input.
    bool next(std::string& line);

  private:
    std::istream& in_;
    bool afterCr_ = false;  // the last line ended with CR: a LF right after it belongs to it
};

}  // namespace localdb
