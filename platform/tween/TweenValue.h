// Up to four floats carrying any tweened value (float, Vector2, Vector3, Color), so one code path
// interpolates them all without templates in the service.
#pragma once

#include <type_traits>

#include "platform/engine/Math.h"

namespace engine {

struct TweenValue {
    // Entries beyond the packed type's own count stay zero, so two values of one type can be
    // handled as four floats throughout.
    float v[4]{};

    template <typename T>
    static constexpr bool IS_SUPPORTED = std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
                                         std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;

    // Tells at compile time how many leading entries of v a T uses: Vector2 gives 2, which leaves
    // v[2] and v[3] as padding.
    template <typename T>
    static constexpr int Count() {
        static_assert(IS_SUPPORTED<T>, "tweens animate float, Vector2, Vector3 or Color");
        if constexpr (std::is_same_v<T, float>) return 1;
        if constexpr (std::is_same_v<T, Vector2>) return 2;
        if constexpr (std::is_same_v<T, Vector3>) return 3;
        // Only Color can get here, since the assertion has ruled out every other type.
        return 4;
    }

    static TweenValue Of(float x) { return {{x, 0, 0, 0}}; }
    static TweenValue Of(Vector2 x) { return {{x.x, x.y, 0, 0}}; }
    static TweenValue Of(Vector3 x) { return {{x.x, x.y, x.z, 0}}; }
    static TweenValue Of(Color x) { return {{x.r, x.g, x.b, x.a}}; }

    // T must be the type the value was packed from. Nothing records it, so As<float> on a packed
    // Vector3 just returns its x.
    template <typename T>
    T As() const {
        static_assert(IS_SUPPORTED<T>, "tweens animate float, Vector2, Vector3 or Color");
        if constexpr (std::is_same_v<T, float>) return v[0];
        if constexpr (std::is_same_v<T, Vector2>) return {v[0], v[1]};
        if constexpr (std::is_same_v<T, Vector3>) return {v[0], v[1], v[2]};
        if constexpr (std::is_same_v<T, Color>) return {v[0], v[1], v[2], v[3]};
    }
};

}  // namespace engine
