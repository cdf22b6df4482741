// The seven options of a CREATE script and the objects it is written for.
//
// The defaults are those the CREATE dialog opens with. `insertOnly` leaves every DDL section
// out (the data section still depends on `insertData`).
#pragma once

#include <string>

namespace ddlscript {

struct ScriptOptions {
    bool dropStatements = true;   // DROP the chosen objects before creating them
    bool dropDependent = true;    // drop other tables' foreign keys first, re-create them last
    bool insertData = false;      // the chosen tables' rows as INSERT statements
    bool insertOnly = false;      // no DDL at all
    bool commitEvery100 = false;  // COMMIT after each INSERT of 100 rows
    bool storage = true;          // storage clauses on tables, indexes and key indexes
    bool ownerPrefix = true;      // object names qualified by their owner
};

// One object of the owner's object list: its name and its type as the list shows it
// ("TABLE", "PACKAGE BODY"...). The writers take the objects in the order given.
struct ScriptObject {
    std::string name;
    std::string type;
};

}  // namespace ddlscript
