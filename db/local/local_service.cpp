// Local service names, the default database's place and its first-logon preparation.
#include "db/local/local_service.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "db/local/local_oci.h"
#include "localdb/sample/sample_database.h"

namespace localdb {

namespace {

// Turns a service name into a database file path and readies the default one. isLocalService and
// localDatabasePath recognise the same two forms, the bare name and the prefix followed by a path.
// prepareLocalDatabase then acts on the default name only, creating its folders and building the
// sample file if none exists.
constexpr std::string_view kDefaultService = "local";
constexpr std::string_view kPathPrefix = "local:";

// mkdir -p with private permissions; true when the folder exists afterwards.
bool makeFolders(const std::string& folder) {
    // Starting at 1 skips the leading slash: "/a/b" makes "/a" and then "/a/b". Folders that exist
    // already pass through EEXIST.
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also given for a plain file, so the kind is checked at the end.
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

bool isLocalService(std::string_view service) {
    return service == kDefaultService || service.starts_with(kPathPrefix);
}

std::string localDatabasePath(std::string_view service) {
    if (service == kDefaultService) return defaultLocalDatabasePath();
    if (service.starts_with(kPathPrefix)) return std::string(service.substr(kPathPrefix.size()));
    return {};
}

std::string defaultLocalDatabasePath() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, as it would make the path depend on the working directory.
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') return {};
        base = std::string(home) + "/.local/share";
    }
    return base + "/DERN/Ruko/local.db";
}

bool prepareLocalDatabase(std::string_view service, const std::string& path, OraError& err) {
    if (service != kDefaultService) return true;
    std::string folder = path.substr(0, path.rfind('/'));
    if (!makeFolders(folder)) {
        err = oraError(12154, "TNS:could not resolve the connect identifier specified (cannot create " +
                                  folder + ": " + std::strerror(errno) + ")");
        return false;
    }
    // An existing file is left as it is, so later logons do not rebuild the sample.
    if (fileExists(path)) return true;
    return buildSampleDatabase(path, err);
}

}  // namespace localdb
