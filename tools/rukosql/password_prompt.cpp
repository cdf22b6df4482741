// Password entry through /dev/tty with the terminal's echo turned off meanwhile.
#include "password_prompt.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace rukosql {

std::optional<std::string> readPassword(const char* prompt) {
    int tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty < 0) return std::nullopt;
    termios saved{};
    bool restore = tcgetattr(tty, &saved) == 0;
    if (restore) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    std::string text(prompt);
    ssize_t written = write(tty, text.data(), text.size());
    (void)written;
    std::string password;
    char c;
    while (read(tty, &c, 1) == 1 && c != '\n') password += c;
    if (restore) tcsetattr(tty, TCSAFLUSH, &saved);
    close(tty);
    return password;
}

}  // namespace rukosql
