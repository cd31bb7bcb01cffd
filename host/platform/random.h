#pragma once
// The world's one seeded random source, so a run can be repeated.
#include <cstdint>
#include <random>

namespace host {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // Uniform in min ... max (both ends possible).
    float range(float min, float max) {
        return min + (max - min) * static_cast<float>(gen_() >> 11) * (1.0f / 9007199254740991.0f);
    }
    float value() { return range(0.0f, 1.0f); }
    std::mt19937_64& engine() { return gen_; }

private:
    std::mt19937_64 gen_;
};

}  // namespace host
