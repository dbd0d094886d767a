// Value types shared by every layer: vectors, colours, gradients and the small math helpers the
// game code leans on.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/ObjectMemory.h"

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive normal float, far below the rounding error of ordinary values, so it is no
// use as a comparison tolerance; Approximately brings its own.
inline constexpr float Epsilon = 1.17549435e-38f;
// The upper bound is applied last, so if `lo` exceeds `hi` the result is `hi`.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero and give 0 instead. A falling range works too: InverseLerp(10,
// 0, 4) is -6 / -10 = 0.6.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Lands exactly on the target instead of overshooting: with a step of 3 towards 10, 2 becomes 5
// and 9 becomes 10. A negative `maxDelta` moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// The tolerance grows with the larger value but never drops below 1e-6: around 1000 it is 0.001,
// around 0 it is 1e-6.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Zero counts as positive, so the result is never 0; SignedAngle depends on that.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Rounding down makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp
// catches rounding error at the ends. `length` must not be zero.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Rises to `length` and falls back over a period of twice that: PingPong(5, 3) keeps 5 within
// 0..6, then gives 3 - |5 - 3| = 1.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10, Repeat(-340, 360) gives 20. From 10 to 350 it gives 340, which is over 180
    // and becomes -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // A length of 1e-5 or less gives the zero vector rather than a division by almost nothing, so
    // callers cannot count on a result of length 1.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison with no tolerance; computed positions that should match may differ in the
    // last bits.
    constexpr bool operator==(const Vector2&) const = default;

    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
        Vector2 d = target - cur;
        float m = d.magnitude();
        // The zero test matters when `maxDelta` is negative and `cur` is already at the target:
        // dividing by m would then give NaN.
        return (m <= maxDelta || m == 0.0f) ? target : cur + d / m * maxDelta;
    }
    // Unsigned angle in degrees between two directions.
    static float Angle(Vector2 a, Vector2 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        // A zero vector has no direction, so the angle is reported as 0 instead of dividing by
        // zero.
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN;
        // the clamp prevents that.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // The sign comes from the 2D cross product, positive for counter-clockwise with y up: right to
    // up is 1 * 1 - 0 * 0 = 1, so +90, and up to right is -90. Exactly opposite vectors have a
    // cross product of 0 and give +180.
    static float SignedAngle(Vector2 a, Vector2 b) { return Angle(a, b) * Mathf::Sign(a.x * b.y - a.y * b.x); }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Together with the conversion below, this lets the two vector types mix freely, but a trip
    // through Vector2 loses depth: (1, 2, 3) comes back as (1, 2, 0).
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engines we mirror
    constexpr operator Vector2() const { return {x, y}; }    // NOLINT

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        // Same cut-off as Vector2: very short vectors become zero.
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    // Depth counts: (0, 0, 4) and (3, 0, 0) are 5 apart, though only 3 apart in the plane. Use
    // Vector2::Distance where z should not matter.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    // `t` may leave 0..1 and then runs past the ends: from 0 to 10, 1.5 gives 15.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        // As in Vector2::MoveTowards, the zero test guards the division by m.
        return (m <= maxDelta || m == 0.0f) ? target : cur + d / m * maxDelta;
    }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Opaque white by default. The constructor and operators do not clamp channels, so values outside
// 0..1 pass through.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    // From 0xRRGGBB or 0xRRGGBBAA written as a hex literal.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Tints channel by channel, alpha included: white changes nothing, and two alphas of 0.5 give
    // 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

// Colour over a 0..1 parameter: colour keys and alpha keys, each sorted by time, blended linearly.
// The keys are in pooled memory: effects and beams that carry a gradient are made while hazards run.
struct Gradient {
    struct ColorKey { float time; Color color; };
    struct AlphaKey { float time; float alpha; };
    // The defaults make an untouched gradient opaque white throughout, which is also what Evaluate
    // returns when both lists are empty.
    PooledVector<ColorKey> colorKeys{{0.0f, Color::white()}, {1.0f, Color::white()}};
    PooledVector<AlphaKey> alphaKeys{{0.0f, 1.0f}, {1.0f, 1.0f}};

    static Gradient Solid(Color c) {
        Gradient g;
        g.colorKeys = {{0.0f, c}, {1.0f, c}};
        // Alpha needs keys of its own, because Evaluate ignores the alpha inside the colour keys.
        g.alphaKeys = {{0.0f, c.a}, {1.0f, c.a}};
        return g;
    }
    Color Evaluate(float t) const;
    bool operator==(const Gradient& o) const;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so a point on the border shared by two touching rects is in
    // both.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Counter-clockwise with y up: (1, 0) turned by 90 degrees becomes (0, 1), apart from rounding.
inline Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace engine
