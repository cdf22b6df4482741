// NUMBER text costs: numberText (TO_CHAR without a format, as every fetched NUMBER is printed)
// against snprintf("%.17g") of the same values measured in the same run.
#include <chrono>
#include <cstdio>
#include <vector>

#include "localdb/types/ora_number.h"

int main() {
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t kCount = 1000000;
    std::vector<double> reals(kCount);
    std::vector<std::int64_t> ints(kCount);
    for (std::size_t k = 0; k < kCount; ++k) {
        reals[k] = static_cast<double>(k) * 1.25 + 0.01 * static_cast<double>(k % 100);
        ints[k] = static_cast<std::int64_t>(k * 7919);
    }
    std::size_t sink = 0;
    auto ns = [&](Clock::time_point start) {
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kCount;
    };

    auto start = Clock::now();
    for (double v : reals) sink += localdb::numberText(localdb::OraNumber::ofDouble(v)).size();
    const double realNs = ns(start);
    start = Clock::now();
    for (std::int64_t v : ints) sink += localdb::numberText(localdb::OraNumber::ofInt(v)).size();
    const double intNs = ns(start);
    char buf[40];
    start = Clock::now();
    for (double v : reals) sink += static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%.17g", v));
    const double printfNs = ns(start);

    std::printf(
        "numberText: doubles %.1f ns/value, integers %.1f ns/value; snprintf %%.17g baseline %.1f ns "
        "(ratio %.2f)\n",
        realNs, intNs, printfNs, realNs / printfNs);
    return sink == 0;
}
