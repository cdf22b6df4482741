// Reading a logon as SQL*Plus writes it: USER[/PASSWORD][@SERVICE].
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rukosql {

struct LogonText {
    std::string user;
    std::optional<std::string> password;  // absent: to be asked
    std::optional<std::string> service;   // absent: the current or default one
};

// Splits `text` at its first "/" and its last "@" after it. An empty user is kept empty (the
// logon then fails as the database decides).
LogonText parseLogon(std::string_view text);

}  // namespace rukosql
