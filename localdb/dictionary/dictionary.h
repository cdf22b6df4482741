// The data dictionary: Oracle's catalog views (ALL_*, USER_*, DBA_*, V$*, DUAL, ...) derived
// from the engine's metadata tables and the session registry.
//
// Each view is a SQLite TEMP view, created on every session connection by
// installDictionaryViews, named `sqliteName` (quote it: "V$SESSION"), whose SQLite columns
// carry exactly the Oracle column names of `columns`, in the same order. Values follow the
// engine's storage mapping: NUMBER as INTEGER (or REAL), character data as TEXT and never '',
// DATE as TEXT 'YYYY-MM-DD HH24:MI:SS'. The USER_ views filter on ora_user(), the session's
// user. The DBA_ and V$ views are `dbaOnly`: name resolution refuses them to a non-DBA session
// with ORA-00942, as a server does where they are not granted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "localdb/catalog/dictionary_view.h"
#include "localdb/common/ora_error.h"

struct sqlite3;

namespace localdb {

// The view of that name (upper case as Oracle keeps it; "SYS." prefix not included), or null;
// the catalog's DictionaryLookup.
const DictionaryView* findDictionaryView(std::string_view name);

// Every view, in a fixed order.
const std::vector<DictionaryView>& dictionaryViews();

// Creates the TEMP views on a session connection, in SQLite's default temp_store (sorts spill to a
// temporary file; a later change of temp_store would drop the views). The metadata tables must exist in "main"
// and the registry be attached as "reg" when V$SESSION and V$LOCKED_OBJECT are queried.
// Cheap enough for every logon: the views are only declared here, nothing is read.
bool installDictionaryViews(sqlite3* db, OraError& err);

}  // namespace localdb
