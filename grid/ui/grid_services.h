// What a grid window is given when it is made: the main session, the login record its
// private session logs on with, the settings store and the message service. All of them
// outlive every grid window (the application object and the start-up own them).
#pragma once

#include <string>
#include <vector>

#include "grid/condition_clause.h"

class COciSession;

namespace ruko {
class MessageService;
class SettingsStore;
}  // namespace ruko

namespace grid {

struct LoginRecord {
    const char* user = nullptr;
    const char* password = nullptr;
    const char* service = nullptr;
};

struct GridServices {
    COciSession& mainSession;
    LoginRecord login;
    ruko::SettingsStore& settings;
    ruko::MessageService& messages;
    // The server's version x 10 (as the logon read it): below 80 an insert gives no ROWID.
    int serverVersion = 0;
};

// What one grid window shows: an owner's table or view (with the columns the object list
// showed for it, for the condition dialog), or a saved query's slot (view mode only).
struct GridTarget {
    bool hasOwner = false;
    std::string owner;
    std::string object;
    int slot = 0;
    bool edit = false;
    bool withConditions = false;
    std::vector<ConditionColumn> columns;
};

}  // namespace grid
