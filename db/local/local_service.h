// Local service names and the files they stand for, and the first-logon preparation of the
// default local database.
#pragma once

#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"

namespace localdb {

// The default local database: $XDG_DATA_HOME/DERN/Ruko/local.db, with XDG_DATA_HOME falling
// back to ~/.local/share when unset, empty or not absolute. Empty when neither that variable
// nor HOME gives a folder.
std::string defaultLocalDatabasePath();

// Makes the database file of a local service ready for its logon: for the default database,
// creates its folder and, when the file does not exist yet, builds the sample database in it.
// A "local:PATH" database needs nothing (the engine creates it at logon).
bool prepareLocalDatabase(std::string_view service, const std::string& path, OraError& err);

}  // namespace localdb
