// The checks of a database path before it is opened.
#include "localdb/session/database_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace localdb {

namespace {

OraError refused(const std::string& path, const std::string& why) {
    return oraError(27041, "unable to open file: " + (path.empty() ? std::string() : path + ": ") + why);
}

// A process that makes a new database creates the file empty and writes its first page a
// moment later; an empty file is only refused once that moment has passed.
constexpr auto kFirstPageWait = std::chrono::milliseconds(1500);

}  // namespace

bool checkDatabasePath(const std::string& path, bool& creating, OraError& err) {
    creating = false;
    if (path.empty()) {
        err = refused(path, "no database file is named");
        return false;
    }
    if (path == ":memory:" || path.rfind("file:", 0) == 0) {
        err = refused(path, "a database is a file; in-memory databases and URIs are not taken");
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            err = refused(path, std::strerror(errno));
            return false;
        }
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            err = refused(path, "the folder " + folder.string() + " does not exist");
            return false;
        }
        creating = true;
        return true;
    }
    // The log and the registry beside the database are written at every logon.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
        err = oraError(16000, "database or pluggable database open for read-only access: the folder " +
                                  (folder.empty() ? std::string(".") : folder.string()) + " cannot be written");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        err = refused(path, S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kFirstPageWait;
    while (st.st_size == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (::stat(path.c_str(), &st) != 0) break;
    }
    if (st.st_size == 0) {
        err = refused(path, "the file is empty, not a database");
        return false;
    }
    return true;
}

}  // namespace localdb
