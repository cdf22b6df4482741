// A fresh temporary folder for the databases and files of one test or benchmark run, removed
// with everything in it when the object ends.
//
// The folder is made under the system's temporary folder as PREFIX-XXXXXX (mkdtemp), so runs
// in parallel never share one. When it cannot be made, ok() is false and path() is empty;
// callers assert ok() before they use it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace ruko::test {

class TempFolder {
  public:
    explicit TempFolder(std::string_view prefix = "ruko") {
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The path of a file (or a folder below) in this folder.
    std::string file(std::string_view name = "test.db") const { return path_ + "/" + std::string(name); }
    // The service name of a local database file in this folder.
    std::string service(std::string_view name = "test.db") const { return "local:" + file(name); }

  private:
    std::string path_;
};

}  // namespace ruko::test
