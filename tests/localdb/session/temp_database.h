// A database path in a fresh temporary folder, removed with the fixture.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace localdb {

class TempDatabase {
  public:
    TempDatabase() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ruko-session-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
    }
    ~TempDatabase() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    bool ok() const { return !dir_.empty(); }
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name = "test.db") const { return dir_ + "/" + name; }

  private:
    std::string dir_;
};

}  // namespace localdb
