// Copying a text into a fixed-size, zero-terminated field of a record (the session's
// credentials, the application's login record), cut on a UTF-8 character boundary.
//
// The whole field is cleared first, in a way the compiler keeps, so that nothing of an
// earlier and longer value (a password among them) stays behind the terminator.
#pragma once

#include <string.h>

#include <cstddef>
#include <string_view>

#include "base/utf8_cut.h"

namespace ruko::db {

// `size` is the field's whole size, terminator included (at least 1).
inline void copyToField(char* field, std::size_t size, std::string_view text) {
    explicit_bzero(field, size);
    const std::string_view part = utf8Prefix(text, size - 1);
    memcpy(field, part.data(), part.size());
}

}  // namespace ruko::db
