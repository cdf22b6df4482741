// Which paths may name a local database file.
//
// A database is a regular file named by a path: an empty path, ":memory:" and "file:" URIs
// (which SQLite would read as an in-memory database or a URI), a FIFO, a device or a folder
// are refused, and so is an empty file that nobody is making into a database (a new database
// is made only where no file is). The folder must exist: it is never created, so that a
// mistyped path cannot leave a tree of folders behind. The folder of an existing database must
// be writable (its log and session registry are written beside it): ORA-16000 otherwise.
#pragma once

#include <string>

#include "localdb/common/ora_error.h"

namespace localdb {

// Checks `path` before a connection opens it. `creating` tells whether no file was there, so
// that the connection creates the database. ORA-27041 with the reason when it is refused.
bool checkDatabasePath(const std::string& path, bool& creating, OraError& err);

}  // namespace localdb
