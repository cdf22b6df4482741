// USER[/PASSWORD][@SERVICE] split into its parts.
#include "logon_text.h"

namespace rukosql {

LogonText parseLogon(std::string_view text) {
    LogonText logon;
    std::size_t at = text.rfind('@');
    if (at != std::string_view::npos) {
        logon.service = std::string(text.substr(at + 1));
        text = text.substr(0, at);
    }
    std::size_t slash = text.find('/');
    logon.user = std::string(text.substr(0, slash));
    if (slash != std::string_view::npos) logon.password = std::string(text.substr(slash + 1));
    return logon;
}

}  // namespace rukosql
