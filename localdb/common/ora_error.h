// Oracle errors as values.
//
// Every failure of the local database is an OraError: Oracle's error number and text,
// and for syntax errors the byte offset in the statement where parsing stopped.
// Errors cross layer boundaries as values; nothing in localdb throws to its callers.
#pragma once

#include <string>
#include <string_view>

namespace localdb {

struct OraError {
    int code = 0;         // Oracle error number without the "ORA-" prefix; 0 = no error
    std::string message;  // the text after "ORA-nnnnn: "
    int offset = -1;      // byte offset where parsing stopped; -1 when not a parse error

    explicit operator bool() const { return code != 0; }
    // "ORA-00942: table or view does not exist"
    std::string text() const;
};

// Oracle's standard text for an error number whose text takes no argument
// (empty for numbers this engine does not know).
std::string_view oraStandardMessage(int code);

// An error with Oracle's standard text.
OraError oraError(int code, int offset = -1);
// An error with a text of its own (for texts that name an object or a value).
OraError oraError(int code, std::string message, int offset = -1);

}  // namespace localdb
