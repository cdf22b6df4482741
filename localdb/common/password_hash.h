// Password hashing for the users of the local database.
//
// A password is never stored: only a salted slow hash. New hashes are Argon2id from libsodium
// at the cost OWASP's password storage guidance names as its first choice (19 MiB of memory,
// two passes, one lane), kept in the PHC text form libsodium writes:
//   "$argon2id$v=19$m=19456,t=2,p=1$<salt>$<hash>"
// The parameters are part of the text, so a stored hash stays valid when the defaults change.
// Hashes of databases made before are PBKDF2-HMAC-SHA256 texts
//   "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
// which are still checked, and replaced at the next successful logon (passwordNeedsRehash).
// Checking compares in constant time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace localdb {

// The cost of new hashes: passes and memory in bytes.
inline constexpr unsigned long long kArgon2Passes = 2;
inline constexpr std::size_t kArgon2Memory = 19 * 1024 * 1024;

// A new hash of `password` with a fresh random salt; empty only if the system cannot give
// randomness or the memory (then no user can be created with it).
std::string hashPassword(std::string_view password);

// True when `password` matches `stored` (a text made by hashPassword, or an older PBKDF2
// text). A malformed stored text matches nothing.
bool verifyPassword(std::string_view password, std::string_view stored);

// True when `stored` is not a hash at the current cost: an older PBKDF2 text, or Argon2id
// with other parameters.
bool passwordNeedsRehash(std::string_view stored);

}  // namespace localdb
