// A 32-bit xorshift generator: small, the same sequence on every platform for a given seed.
#include "game/core/LevelRandom.h"

#include <algorithm>

namespace {

constexpr uint32_t START = 0x9E3779B9u;

uint32_t& State() {
    static uint32_t state = START;
    return state;
}

std::function<float()>& Source() {
    static std::function<float()> source;
    return source;
}

uint32_t Next() {
    uint32_t& x = State();
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

}  // namespace

float LevelRandom::Value() {
    if (Source()) return std::clamp(Source()(), 0.0f, 1.0f);
    // xorshift yields 1 .. 2^32 - 1; mapped so that both ends of [0, 1] can come out.
    return static_cast<float>(static_cast<double>(Next() - 1u) / 4294967294.0);
}

float LevelRandom::Range(float min, float max) {
    return min + (max - min) * Value();
}

void LevelRandom::Seed(uint32_t seed) {
    // Zero is the one state xorshift never leaves.
    State() = seed != 0 ? seed : START;
}

void LevelRandom::SetSource(std::function<float()> unitSource) {
    Source() = std::move(unitSource);
}

void LevelRandom::Restart() {
    State() = START;
}
