// The client-library provider of the OCI seam: the vendor's libclntsh.so, loaded with dlopen
// at the first logon that needs it and kept for the life of the process.
//
// Where it is looked for, in order: the file the locator names (the setting "OciLibrary"),
// the system loader's search (LD_LIBRARY_PATH, the loader cache), then the usual Oracle
// Instant Client folders /usr/lib/oracle/*/client64/lib and /opt/oracle/instantclient*.
// A failed attempt is repeated at the next logon, so installing the library or changing the
// setting takes effect without a restart.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/oci_api.h"

namespace ruko::db {

// Installs the function that names the library file to try first (empty: none).
void setClientLibraryLocator(std::function<std::string()> locator);

// The files tried in order, the located one first when it is not empty.
std::vector<std::string> clientLibraryCandidates(const std::string& located);

// The call table of the loaded library, loading it when needed; null when no candidate could
// be loaded, with `error` telling which library is missing and what to install.
const oci::OciApi* clientLibraryApi(std::string& error);

}  // namespace ruko::db
