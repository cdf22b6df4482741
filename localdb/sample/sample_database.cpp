// Building the sample database in a temporary folder and moving it into place when complete.
#include "localdb/sample/sample_database.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "localdb/catalog/metadata_schema.h"
#include "localdb/engine.h"
#include "localdb/script/script_runner.h"

namespace localdb {

namespace {

// A file operation that failed: the disk, the folder's permissions or its space, not a bug.
OraError fileError(const std::string& what, const std::string& path) {
    return oraError(27040, "file create error, unable to create file: " + what + " " + path + ": " +
                               std::strerror(errno));
}

constexpr std::string_view kBuildPrefix = ".ruko-sample-";

// Removes the build folder whatever becomes of the build. While the build runs the folder is
// locked (flock on the folder itself), so that the next build tells a running build's folder
// from one a killed process left behind.
struct BuildFolder {
    std::string path;
    int fd = -1;
    bool lock() {
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
    }
    ~BuildFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
        if (fd >= 0) ::close(fd);
    }
};

// Removes the build folders in `parent` that no running build holds.
void removeAbandonedBuilds(const std::filesystem::path& parent) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kBuildPrefix, 0) != 0 || !entry.is_directory(ec)) continue;
        int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) std::filesystem::remove_all(entry.path(), ec);
        ::close(fd);
    }
}

bool runSampleScript(const std::string& file, OraError& err) {
    std::unique_ptr<Session> session = Session::logon(file, "SYSTEM", "manager", err);
    if (!session) return false;
    std::ostringstream errors;
    ScriptOptions options;
    options.errors = &errors;
    ScriptResult result = runScript(*session, sampleDatabaseScript(), options);
    if (result.errorCount > 0) {
        std::string text = errors.str();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        err = oraError(600, "internal error code, arguments: [sample database], [" + text + "]");
        OraError ignored;
        session->rollback(ignored);
        return false;
    }
    return session->commit(err);
}

// Whether `path` is a sample database of an older file format (NUMBER values kept as SQLite
// INTEGER or REAL): it holds only the sample's data, so it is rebuilt rather than refused.
bool isOlderFormat(const std::string& path) {
    sqlite3* db = nullptr;
    int format = kDatabaseFormat;
    bool hasMetadata = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT (SELECT count(*) FROM sqlite_master WHERE name = 'md_users'), "
                                   "(SELECT user_version FROM pragma_user_version)",
                               -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW) {
            hasMetadata = sqlite3_column_int(q, 0) > 0;
            format = sqlite3_column_int(q, 1);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return hasMetadata && format < kDatabaseFormat;
}

// Folds the write-ahead log into the file, so that the one file holds every committed change.
bool checkpoint(const std::string& file, OraError& err) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    if (rc == SQLITE_OK) return true;
    err = oraError(600, "internal error code, arguments: [sample database checkpoint], [" + message + "]");
    return false;
}

}  // namespace

bool buildSampleDatabase(const std::string& path, OraError& err) {
    struct stat st {};
    const bool rebuild = ::stat(path.c_str(), &st) == 0 && isOlderFormat(path);
    if (::stat(path.c_str(), &st) == 0 && !rebuild) return true;
    std::filesystem::path target(path);
    std::filesystem::path parent =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    removeAbandonedBuilds(parent);
    std::string pattern = (parent / (std::string(kBuildPrefix) + "XXXXXX")).string();
    BuildFolder folder;
    if (!::mkdtemp(pattern.data())) {
        err = fileError("mkdtemp", pattern);
        return false;
    }
    folder.path = pattern;
    if (!folder.lock()) {
        err = fileError("flock", pattern);
        return false;
    }
    const std::string file = folder.path + "/sample.db";
    if (!runSampleScript(file, err) || !checkpoint(file, err)) return false;
    // An older sample is replaced in one step (its write-ahead files go first, they belong to
    // the old file).
    if (rebuild) {
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
        if (::rename(file.c_str(), path.c_str()) != 0) {
            err = fileError("rename", path);
            return false;
        }
        return true;
    }
    // link() never replaces an existing file: a database that another process put there first
    // stays as it is.
    if (::link(file.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) return true;
        err = fileError("link", path);
        return false;
    }
    return true;
}

}  // namespace localdb
