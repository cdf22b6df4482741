// Where the CREATE dialog offers to write its script and what it remembers of the choice.
#pragma once

#include <string>
#include <string_view>

namespace ddlscript {

// The initial file name of the Save As dialog: the remembered folder followed by "*.SQL".
std::string initialScriptPath(std::string_view sqlPath);
// The chosen file's folder with its trailing separator ("/a/b/" of "/a/b/x.sql"); empty for a
// bare file name.
std::string folderOf(std::string_view path);

}  // namespace ddlscript
