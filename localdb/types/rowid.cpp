// ROWID encoding: fixed-width groups of base-64 digits, most significant first.
#include "localdb/types/rowid.h"

namespace localdb {

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int64_t kRowsPerBlock = 4096;
constexpr std::int64_t kFile = 4;

void putGroup(std::string& out, std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(kDigits[(value >> (6 * i)) & 63]);
}

int digitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool readGroup(std::string_view text, std::size_t from, int width, std::int64_t& value) {
    value = 0;
    for (int i = 0; i < width; ++i) {
        const int d = digitValue(text[from + i]);
        if (d < 0) return false;
        value = value * 64 + d;
    }
    return true;
}

}  // namespace

std::string encodeRowid(std::int64_t objectId, std::int64_t rid) {
    std::string out;
    out.reserve(18);
    const std::uint64_t r = rid < 0 ? 0 : static_cast<std::uint64_t>(rid);
    putGroup(out, objectId < 0 ? 0 : static_cast<std::uint64_t>(objectId), 6);
    putGroup(out, kFile, 3);
    putGroup(out, r / kRowsPerBlock, 6);
    putGroup(out, r % kRowsPerBlock, 3);
    return out;
}

bool decodeRowid(std::string_view text, std::int64_t& objectId, std::int64_t& rid) {
    if (text.size() != 18) return false;
    std::int64_t object = 0, file = 0, block = 0, row = 0;
    if (!readGroup(text, 0, 6, object) || !readGroup(text, 6, 3, file) || !readGroup(text, 9, 6, block) ||
        !readGroup(text, 15, 3, row))
        return false;
    objectId = object;
    rid = (file == kFile && row < kRowsPerBlock) ? block * kRowsPerBlock + row : -1;
    return true;
}

}  // namespace localdb
