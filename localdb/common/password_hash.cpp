// PBKDF2-HMAC-SHA256 password hashes through OpenSSL's libcrypto.
#include "localdb/common/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <cstddef>
#include <vector>

namespace localdb {

namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr std::string_view kScheme = "pbkdf2-sha256";
// Bounds a stored iteration count so that a damaged hash text cannot stall a logon.
constexpr int kMaxIterations = 10'000'000;

std::string toHex(const unsigned char* data, std::size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0x0F];
    }
    return out;
}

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

}  // namespace

std::string hashPassword(std::string_view password) {
    unsigned char salt[kSaltBytes];
    unsigned char hash[kHashBytes];
    if (RAND_bytes(salt, sizeof salt) != 1) return {};
    if (!derive(password, salt, sizeof salt, kPasswordIterations, hash, sizeof hash)) return {};
    std::string out(kScheme);
    out += '$' + std::to_string(kPasswordIterations) + '$' + toHex(salt, sizeof salt) + '$' +
           toHex(hash, sizeof hash);
    OPENSSL_cleanse(hash, sizeof hash);
    return out;
}

bool verifyPassword(std::string_view password, std::string_view stored) {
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

}  // namespace localdb
