// Uniform random numbers for level objects that scatter or vary what they do. One generator for
// the process, restarted whenever a level is built, reseedable, and replaceable by a fixed source so scenarios can be replayed exactly.
#pragma once

#include <cstdint>
#include <functional>

class LevelRandom {
public:
    // Uniform in the closed range [0, 1].
    static float Value();
    // Uniform in the closed range [min, max] (either order); min when both are equal.
    static float Range(float min, float max);

    static void Seed(uint32_t seed);
    // Back to the start of the sequence the process begins with.
    static void Restart();
    // Every Value() comes from `unitSource` (expected in [0, 1]) until it is reset with nullptr.
    static void SetSource(std::function<float()> unitSource);
};
