// Helpers of the engine benchmarks: a database in a temporary folder and a stopwatch.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "localdb/engine.h"
#include "tests/support/temp_folder.h"

namespace bench {

inline double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// A fresh database in its own temporary folder, removed at the end.
class TempDatabase {
  public:
    const std::string& path() const { return path_; }

  private:
    ruko::test::TempFolder folder_{"ruko-bench"};
    std::string path_ = folder_.file("bench.db");
};

inline bool check(bool ok, const localdb::OraError& err, const char* what) {
    if (!ok) std::fprintf(stderr, "%s: %s\n", what, err.text().c_str());
    return ok;
}

}  // namespace bench
