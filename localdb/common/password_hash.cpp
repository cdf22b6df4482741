// Argon2id password hashes through libsodium; the PBKDF2-HMAC-SHA256 hashes of older databases
// checked through OpenSSL's libcrypto.
#include "localdb/common/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sodium.h>

#include <charconv>
#include <cstdio>
#include <cstddef>
#include <vector>

namespace localdb {

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::string_view kArgon2Prefix = "$argon2id$";
// Bound the cost a stored text asks for, so that a damaged one cannot stall a logon or take
// the memory of the machine.
constexpr int kMaxIterations = 10'000'000;
constexpr unsigned kMaxArgon2MemoryKiB = 1024 * 1024;
constexpr unsigned kMaxArgon2Passes = 64;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool fromHex(std::string_view hex, std::vector<unsigned char>& out) {
    if (hex.empty() || hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<unsigned char>(hi << 4 | lo));
    }
    return true;
}

bool derive(std::string_view password, const unsigned char* salt, std::size_t saltSize, int iterations,
            unsigned char* out, std::size_t outSize) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                             static_cast<int>(saltSize), iterations, EVP_sha256(), static_cast<int>(outSize),
                             out) == 1;
}

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A libsodium hash text as the NUL-terminated buffer its functions read; false when it cannot
// be one.
bool argon2Text(std::string_view stored, char (&out)[crypto_pwhash_STRBYTES]) {
    if (stored.rfind(kArgon2Prefix, 0) != 0 || stored.size() >= sizeof out ||
        stored.find('\0') != std::string_view::npos)
        return false;
    stored.copy(out, stored.size());
    out[stored.size()] = '\0';
    unsigned version = 0, memory = 0, passes = 0, lanes = 0;
    return std::sscanf(out + kArgon2Prefix.size(), "v=%u$m=%u,t=%u,p=%u$", &version, &memory, &passes, &lanes) ==
               4 &&
           memory <= kMaxArgon2MemoryKiB && passes <= kMaxArgon2Passes;
}

bool verifyPbkdf2(std::string_view password, std::string_view stored) {
    std::string_view parts[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t end = i < 3 ? stored.find('$', start) : stored.size();
        if (end == std::string_view::npos) return false;
        parts[i] = stored.substr(start, end - start);
        start = end + 1;
    }
    if (parts[0] != kScheme) return false;
    int iterations = 0;
    auto [ptr, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    if (ec != std::errc() || ptr != parts[1].data() + parts[1].size() || iterations < 1 ||
        iterations > kMaxIterations)
        return false;
    std::vector<unsigned char> salt, expected;
    if (!fromHex(parts[2], salt) || !fromHex(parts[3], expected)) return false;
    std::vector<unsigned char> actual(expected.size());
    if (!derive(password, salt.data(), salt.size(), iterations, actual.data(), actual.size())) return false;
    bool same = CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
    OPENSSL_cleanse(actual.data(), actual.size());
    return same;
}

}  // namespace

std::string hashPassword(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    if (!sodiumReady() || crypto_pwhash_str_alg(out, password.data(), password.size(), kArgon2Passes,
                                                 kArgon2Memory, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return out;
}

bool verifyPassword(std::string_view password, std::string_view stored) {
    if (stored.rfind(kScheme, 0) == 0) return verifyPbkdf2(password, stored);
    char text[crypto_pwhash_STRBYTES];
    return sodiumReady() && argon2Text(stored, text) &&
           crypto_pwhash_str_verify(text, password.data(), password.size()) == 0;
}

bool passwordNeedsRehash(std::string_view stored) {
    char text[crypto_pwhash_STRBYTES];
    if (!sodiumReady() || !argon2Text(stored, text)) return true;
    return crypto_pwhash_str_needs_rehash(text, kArgon2Passes, kArgon2Memory) != 0;
}

}  // namespace localdb
