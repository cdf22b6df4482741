// A fresh temporary folder for the local databases of one test or benchmark run, removed with
// everything in it when the object ends (an empty path when it could not be made).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace ruko::test {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ruko_db_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // The service name of a local database file in this folder.
    std::string service(const std::string& file = "test.db") const { return "local:" + path_ + "/" + file; }

  private:
    std::string path_;
};

}  // namespace ruko::test
