// The runtime names of a saved query's text and their substitution.
//
// A runtime name is the run of characters after an ampersand up to (not including) the next
// carriage return, line feed, blank, tab, single quote or the end of the text; the scan for
// the next ampersand resumes after that ending character. Every occurrence counts, so a name
// written twice takes two slots. The input dialog has kMaxRuntimeNames slots; a text with
// more names is refused by its callers, never cut.
#pragma once

#include <string>
#include <vector>

namespace grid {

inline constexpr int kMaxRuntimeNames = 5;

// Every runtime name of `sql`, in order of occurrence.
std::vector<std::string> findRuntimeNames(const std::string& sql);

// `sql` with, for each name in order (empty names skipped), every "&name" replaced left to
// right by its value: trailing white space dropped when `trimValues`, single quotes doubled.
std::string substituteRuntimeValues(std::string sql, const std::vector<std::string>& names,
                                    const std::vector<std::string>& values, bool trimValues);

}  // namespace grid
