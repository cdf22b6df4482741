// ScriptWriter: the driver of a CREATE script. Writes the banner, the SET DEFINE lines around
// a script with data, the fifteen steps in their fixed order (each announced to a progress
// callback before its writer runs, whether or not the options let it run) and the trailer.
//
// Nothing is reported: a failed catalog query leaves its part of the script empty. The
// engine's own DDL executor (localdb/ddl) runs DDL; this writes it.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "ddl/script_context.h"

namespace ddlscript {

class ScriptWriter {
  public:
    static constexpr int kSteps = 15;
    // Called before each step with the bar's new position (1 to 15) and the step's text.
    using Progress = std::function<void(int position, const std::string& text)>;

    explicit ScriptWriter(ScriptContext& context) : context_(context) {}
    // `now` is the local time the banner shows.
    void write(const std::tm& now, const Progress& progress = {});

  private:
    ScriptContext& context_;
};

// The banner's time: "Www Mmm dd hh:mm:ss yyyy" with English names.
std::string bannerTime(const std::tm& now);

}  // namespace ddlscript
