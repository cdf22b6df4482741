// The local provider of the OCI seam: the OCI calls that the session class makes, answered by
// the local database engine in this process.
//
// Service names: "local" is the default local database, the file local.db in the folder
// DERN/Ruko of the per-user data folder ($XDG_DATA_HOME, by default ~/.local/share), built
// from the sample database script at its first logon; "local:PATH" is the local database in
// the file PATH, created empty at its first logon (the user logging on becomes its DBA).
//
// Handles follow OCI's ownership: freeing an environment frees every handle allocated under
// it; defines, binds and parameter descriptors belong to their statement. Not thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "db/oci_api.h"

namespace localdb {

// The call table of the local provider; every member is set.
const oci::OciApi& localOciApi();

// True for "local" and for names beginning "local:".
bool isLocalService(std::string_view service);

// The database file of a local service name; empty when the name is not a local service or
// names no file.
std::string localDatabasePath(std::string_view service);

}  // namespace localdb
