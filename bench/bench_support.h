#pragma once
// Small pieces the benchmark programs share: resident memory and a repeatable generator.
#include <cstdint>
#include <cstdio>

#include <unistd.h>

namespace bench {

// Resident memory of this process in bytes (0 when it cannot be read).
inline double residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// A linear congruential generator: the same net on every run and every machine.
struct Lcg {
    std::uint64_t s;
    std::uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(s >> 33);
    }
    // Uniform in lo ... hi.
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() % 16777216u) / 16777216.0f; }
};

}  // namespace bench
