// Preparing a saved query's text for its test parse and for describing its columns.
//
// Line feeds, tabs and carriage returns become blanks; then a WHERE clause found after the
// first character (" WHERE ", case-sensitive) is removed, keeping a " GROUP " part after it,
// so that runtime names in the condition never take part in the test. A WHERE written in
// lower case is deliberately left in place.
#pragma once

#include <string>
#include <string_view>

namespace browser {

std::string prepareForTestParse(std::string_view sql);

}  // namespace browser
