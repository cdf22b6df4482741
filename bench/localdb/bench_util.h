// Helpers of the engine benchmarks: a database in a temporary folder, a stopwatch, a CPU clock and
// the BENCH user's logon.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "localdb/engine.h"
#include "tests/support/temp_folder.h"

namespace bench {

inline double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The CPU time `clock` (CLOCK_THREAD_CPUTIME_ID, CLOCK_PROCESS_CPUTIME_ID) has counted so far, in
// seconds: unlike wall time, the machine's other work does not count.
inline double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A fresh database in its own temporary folder, removed at the end.
class TempDatabase {
  public:
    const std::string& path() const { return path_; }

  private:
    ruko::test::TempFolder folder_{"ruko-bench"};
    std::string path_ = folder_.file("bench.db");
};

// The middle of `samples` (the mean of the two middle ones for an even count): one slow
// sample, from the machine's other work, does not move it.
inline double median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

inline bool check(bool ok, const localdb::OraError& err, const char* what) {
    if (!ok) std::fprintf(stderr, "%s: %s\n", what, err.text().c_str());
    return ok;
}

// A session of the user BENCH over the database at `path` (made by this first logon), or null
// after printing why.
inline std::unique_ptr<localdb::Session> logon(const std::string& path) {
    localdb::OraError err;
    auto session = localdb::Session::logon(path, "BENCH", "bench", err);
    check(session != nullptr, err, "logon");
    return session;
}

}  // namespace bench
