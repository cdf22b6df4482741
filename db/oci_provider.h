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

// How many client bytes a character column may need per byte the server describes. The local
// database works in UTF-8 like the client: 1. A server may store text in a character set whose
// characters take more bytes in UTF-8 (a two-byte Shift-JIS character takes three): 4, the
// longest UTF-8 character, so that no value is cut.
int characterExpansion(const oci::OciApi* provider);

}  // namespace ruko::db
