// Value kinds shared by the tween service and the components that expose tween settings as data:
// eases, loop kinds, rotation modes, and the id a handle uses to find its tween.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Restart jumps back to the start value, Yoyo plays every odd loop backwards, Incremental starts each
// loop where the previous one ended and adds the same change again.
enum class LoopType { Restart, Yoyo, Incremental };

// Fast turns each Euler axis the shortest way (at most 180 degrees); FastBeyond360 turns by the
// plain difference of the angles, so 0 to 720 spins twice.
enum class RotateMode { Fast, FastBeyond360 };

// Where a path tween spends its time: ConstantSpeed moves at one speed along the whole length,
// PerSegment gives every segment between two waypoints the same share of the duration.
enum class PathSpacing { ConstantSpeed, PerSegment };

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
// A sequence runs its own timeline evenly unless told otherwise; its tweens keep their eases.
inline constexpr Ease DEFAULT_SEQUENCE_EASE = Ease::Linear;
inline constexpr LoopType DEFAULT_LOOP_TYPE = LoopType::Restart;

// Slot and generation of a pooled tween; a stale id (the tween was killed and its slot reused, or
// the service was replaced) matches nothing.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsSet() const { return generation != 0; }
    constexpr bool operator==(const TweenId&) const = default;
};

// Registers the names of the enums above so component fields of these types load from data.
void RegisterTweenTypes();

}  // namespace engine
