// Password hashing for the users of the local database.
//
// A password is never stored: only a salted PBKDF2-HMAC-SHA256 hash, kept as one text
//   "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
// with a random 16-byte salt. The iteration count is part of the text, so a stored hash stays
// valid when the default changes. Checking compares in constant time.
#pragma once

#include <string>
#include <string_view>

namespace localdb {

// Iterations for new hashes: one logon costs about 10-20 ms.
inline constexpr int kPasswordIterations = 25000;

// A new hash of `password` with a fresh random salt; empty only if the system has no
// randomness to give (then no user can be created with it).
std::string hashPassword(std::string_view password);

// True when `password` matches `stored` (a text made by hashPassword). A malformed stored
// text matches nothing.
bool verifyPassword(std::string_view password, std::string_view stored);

}  // namespace localdb
