// Asking for a password on the terminal without echoing it.
#pragma once

#include <optional>
#include <string>

namespace rukosql {

// Prints `prompt` on the terminal and reads one line with echo off. Reads the controlling
// terminal, not standard input (which may carry the script). Empty when there is no terminal.
std::optional<std::string> readPassword(const char* prompt);

}  // namespace rukosql
