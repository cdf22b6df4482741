// The DDL command of rukosql: the CREATE script of named objects of one owner, written to a
// file, in the manner of SQLcl's DDL command:
//   DDL [owner.]name[, [owner.]name ...] TO 'file' [DROP] [DEPENDENT] [DATA] [DATAONLY]
//       [COMMIT100] [STORAGE] [OWNER]
// Each word turns on the CREATE dialog's option of that meaning; with words, exactly the
// options named are on; without any, the dialog's defaults hold. Names without double quotes
// are taken in capitals; the owner defaults to the user. Every named object of the owner is
// taken with all its types (a package with its body), in the order the names are given.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/oci_session.h"
#include "ddl/script_options.h"

namespace ddlscript {

struct DdlCommand {
    std::string owner;
    std::vector<std::string> names;
    std::string file;
    ScriptOptions options;
};

// Whether `line` is a DDL command (its first word is DDL).
bool isDdlCommand(std::string_view line);
// The command of `text`; on a malformed command nothing, and `error` says what is wrong.
std::optional<DdlCommand> parseDdlCommand(std::string_view text, std::string_view user, std::string& error);
// The objects the command names, with their types as the owner's object list shows them; on
// an unknown name or a failed query nothing, and `error` says why.
std::optional<std::vector<ScriptObject>> resolveObjects(COciSession& session, const DdlCommand& command,
                                                        std::string& error);
// Writes the script of `command` into its file (CR LF line ends); false with `error` when the
// objects are not found or the file cannot be written.
bool runDdlCommand(COciSession& session, const DdlCommand& command, const std::tm& now, std::string& error);

}  // namespace ddlscript
