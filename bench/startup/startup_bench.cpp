// Starts Ruko up to its login dialog and a bare Qt program with an empty dialog, in turns,
// and prints the time from process start to the dialog shown for each, and their ratio.
//
// Both children run under Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise, with
// HOME and the XDG folders in a temporary folder, so the user's settings are never touched.
// Usage: startup_bench [rounds]  (default 15)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from spawning `program` to its line "shown"; negative on failure.
double timeToShown(const char* program) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Qt's notes about the platform would only clutter the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string seen;
    char buffer[256];
    double ms = -1;
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find("shown\n") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // Removed on every way out, a failed probe included.
    const ruko::test::TempFolder folder;
    if (folder.path().empty()) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string& home = folder.path();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    // One unmeasured start of each, so both meet warm file caches.
    timeToShown(RUKO_STARTUP_PROBE);
    timeToShown(BARE_DIALOG_PROBE);
    std::vector<double> ruko;
    std::vector<double> bare;
    for (int i = 0; i < rounds; ++i) {
        const double r = timeToShown(RUKO_STARTUP_PROBE);
        const double b = timeToShown(BARE_DIALOG_PROBE);
        if (r < 0 || b < 0) {
            std::fprintf(stderr, "a probe did not show its dialog\n");
            return 1;
        }
        ruko.push_back(r);
        bare.push_back(b);
    }

    const double rukoMedian = median(ruko);
    const double bareMedian = median(bare);
    std::printf("platform %s, %d rounds\n", std::getenv("QT_QPA_PLATFORM"), rounds);
    std::printf("ruko login dialog shown:  median %7.1f ms  min %7.1f ms\n", rukoMedian,
                *std::min_element(ruko.begin(), ruko.end()));
    std::printf("bare Qt empty dialog:     median %7.1f ms  min %7.1f ms\n", bareMedian,
                *std::min_element(bare.begin(), bare.end()));
    std::printf("ratio ruko / bare:        %.2f\n", rukoMedian / bareMedian);
    return 0;
}
