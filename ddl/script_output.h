// The text sink of a CREATE script: the section writers write "\n" line ends, which the
// script file receives as CR LF (the file format's line end); a test may keep "\n".
// Write errors are not reported: the stream keeps its failure state for the caller.
#pragma once

#include <ostream>
#include <string_view>

namespace ddlscript {

class ScriptOutput {
  public:
    ScriptOutput(std::ostream& out, bool crlf) : out_(out), crlf_(crlf) {}
    void write(std::string_view text);

  private:
    std::ostream& out_;
    bool crlf_;
};

}  // namespace ddlscript
