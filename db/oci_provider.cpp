// Provider choice by service name.
#include "db/oci_provider.h"

#include "db/client_library.h"
#include "db/local/local_oci.h"

namespace ruko::db {

const oci::OciApi* ociProviderFor(std::string_view service, std::string& error) {
    if (localdb::isLocalService(service)) return &localdb::localOciApi();
    return clientLibraryApi(error);
}

int characterExpansion(const oci::OciApi* provider) { return provider == &localdb::localOciApi() ? 1 : 4; }

}  // namespace ruko::db
