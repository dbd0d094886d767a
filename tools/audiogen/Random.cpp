// PCG32 (XSH-RR); chosen over <random> distributions, whose output differs between library versions.
#include "Random.h"

namespace audiogen {

Random::Random(std::uint64_t seed)
    : _increment((seed << 1u) | 1u)
{
    NextU32();
    _state += seed;
    NextU32();
}

std::uint32_t Random::NextU32()
{
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::NextFloat()
{
    // 24 bits fill a float mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(NextU32() >> 8u) * (1.0f / 16777216.0f);
}

float Random::NextBipolar()
{
    return NextFloat() * 2.0f - 1.0f;
}

float Random::Range(float low, float high)
{
    return low + (high - low) * NextFloat();
}

} // namespace audiogen
