// Facts about operating system processes that the session registry keeps and checks.
//
// A process is named by its pid and its start time: a pid alone may be reused by another
// process after the first has died, the pair never is.
#pragma once

#include <cstdint>
#include <string>

namespace localdb {

struct ProcessInfo {
    std::int64_t pid = 0;
    std::int64_t startTime = 0;  // clock ticks after boot at which the process started
    std::string osUser;          // the OS user name
    std::string machine;         // the host name
    std::string program;         // the executable's file name
};

// This process.
const ProcessInfo& currentProcess();

// True while process `pid` runs and started at `startTime`; false once it has ended (a
// zombie not yet reaped counts as ended) or the pid belongs to a later process.
bool processAlive(std::int64_t pid, std::int64_t startTime);

}  // namespace localdb
