// Helpers of the engine benchmarks: a database in a temporary folder and a stopwatch.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "localdb/engine.h"

namespace bench {

inline double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// A fresh database in its own temporary folder, removed at the end.
class TempDatabase {
  public:
    TempDatabase() {
        char dirTemplate[] = "/tmp/rukobenchXXXXXX";
        if (mkdtemp(dirTemplate)) dir_ = dirTemplate;
        path_ = dir_ + "/bench.db";
    }
    ~TempDatabase() {
        if (dir_.empty()) return;
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir_.c_str());
    }
    const std::string& path() const { return path_; }

  private:
    std::string dir_, path_;
};

inline bool check(bool ok, const localdb::OraError& err, const char* what) {
    if (!ok) std::fprintf(stderr, "%s: %s\n", what, err.text().c_str());
    return ok;
}

}  // namespace bench
