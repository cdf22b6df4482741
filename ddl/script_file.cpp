// The script file's folder.
#include "ddl/script_file.h"

namespace ddlscript {

std::string initialScriptPath(std::string_view sqlPath) { return std::string(sqlPath) + "*.SQL"; }

std::string folderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    // The cut keeps the slash because initialScriptPath appends "*.SQL" to the remembered folder
    // without adding a separator of its own.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace ddlscript
