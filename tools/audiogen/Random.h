// Small seeded generator (PCG32) so every rendered clip comes out bit-identical on each run.
#pragma once

#include <cstdint>

namespace audiogen {

class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint32_t NextU32();
    // Uniform in [0, 1).
    float NextFloat();
    // Uniform in [-1, 1).
    float NextBipolar();
    // Uniform in [low, high).
    float Range(float low, float high);

private:
    std::uint64_t _state = 0;
    std::uint64_t _increment = 0;
};

} // namespace audiogen
