// The cost of a logon with the password hash: a good logon, a refused one, and the hash alone,
// against the PBKDF2-HMAC-SHA256 of older databases (25,000 iterations) and PBKDF2 at the
// 600,000 iterations current guidance asks of it, measured in the same run. The hash is the
// cost an attacker pays per guess; the logon is what a user waits.
#include <openssl/evp.h>

#include <algorithm>

#include "bench/localdb/bench_util.h"
#include "localdb/common/password_hash.h"

namespace {

constexpr int kRounds = 20;

template <typename Fn>
double bestMilliseconds(Fn&& fn) {
    double best = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        fn();
        best = std::min(best, bench::seconds(start) * 1000.0);
    }
    return best;
}

double pbkdf2(int iterations) {
    unsigned char salt[16] = {1, 2, 3}, out[32];
    return bestMilliseconds(
        [&] { PKCS5_PBKDF2_HMAC("tiger", 5, salt, sizeof salt, iterations, EVP_sha256(), sizeof out, out); });
}

}  // namespace

int main() {
    bench::TempDatabase tmp;
    localdb::OraError err;
    {
        auto dba = localdb::Session::logon(tmp.path(), "SYSTEM", "manager", err);
        if (!bench::check(dba != nullptr, err, "create")) return 1;
        if (!bench::check(dba->execute("CREATE USER SCOTT IDENTIFIED BY tiger", err) &&
                              dba->execute("GRANT CONNECT TO SCOTT", err),
                          err, "user"))
            return 1;
    }
    bool ok = true;
    const double good = bestMilliseconds([&] { ok = ok && localdb::Session::logon(tmp.path(), "SCOTT", "tiger", err); });
    if (!bench::check(ok, err, "logon")) return 1;
    // Refused logons, each cleared by a good one so that the account never locks.
    const double refused = bestMilliseconds([&] {
        localdb::Session::logon(tmp.path(), "SCOTT", "wrong", err);
        localdb::Session::logon(tmp.path(), "SCOTT", "tiger", err);
    }) - good;
    const double argon = bestMilliseconds([] { localdb::hashPassword("tiger"); });
    const double oldPbkdf2 = pbkdf2(25000), guidedPbkdf2 = pbkdf2(600000);
    std::printf("good logon                      %8.1f ms\n", good);
    std::printf("refused logon                   %8.1f ms\n", refused);
    std::printf("Argon2id m=19 MiB t=2 p=1       %8.1f ms  (per guess)\n", argon);
    std::printf("PBKDF2-SHA256 25,000 (before)   %8.1f ms  (%.1f times cheaper a guess)\n", oldPbkdf2,
                argon / oldPbkdf2);
    std::printf("PBKDF2-SHA256 600,000 (OWASP)   %8.1f ms\n", guidedPbkdf2);
    return 0;
}
