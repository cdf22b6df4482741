// Process facts read from /proc and the C library.
#include "localdb/session/process_info.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace localdb {

namespace {

// Reads state and start time of /proc/<pid>/stat. The command name (field 2) is in
// parentheses and may hold blanks and parentheses itself, so fields are counted from the last ')'.
bool readStat(std::int64_t pid, char& state, std::int64_t& startTime) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in) return false;
    std::string line;
    std::getline(in, line);
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // After ')' come field 3 (state) to field 22 (starttime).
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return false;
        if (i == 3) state = field.empty() ? '?' : field[0];
    }
    startTime = std::strtoll(field.c_str(), nullptr, 10);
    return true;
}

std::string osUserName() {
    if (passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    if (const char* user = std::getenv("USER")) return user;
    return "unknown";
}

std::string hostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    return name;
}

std::string programName() {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "unknown";
    std::string path(exe, static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ProcessInfo readCurrent() {
    ProcessInfo info;
    info.pid = getpid();
    char state = '?';
    readStat(info.pid, state, info.startTime);
    info.osUser = osUserName();
    info.machine = hostName();
    info.program = programName();
    return info;
}

}  // namespace

const ProcessInfo& currentProcess() {
    // A forked child gets a process of its own: read again when the pid changed.
    static thread_local ProcessInfo info;
    if (info.pid != getpid()) info = readCurrent();
    return info;
}

bool processAlive(std::int64_t pid, std::int64_t startTime) {
    if (pid <= 0) return false;
    char state = '?';
    std::int64_t started = 0;
    if (!readStat(pid, state, started)) return false;
    return state != 'Z' && state != 'X' && started == startTime;
}

}  // namespace localdb
