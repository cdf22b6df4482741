// The choice of OCI provider by service name, made at each logon: "local" and "local:PATH"
// go to the local database, every other name to the vendor's client library.
#pragma once

#include <string>
#include <string_view>

#include "db/oci_api.h"

namespace ruko::db {

// The provider for `service`; null when the client library cannot be loaded, with the reason
// and the remedy in `error`.
const oci::OciApi* ociProviderFor(std::string_view service, std::string& error);

}  // namespace ruko::db
