// A 2D affine map (linear part plus translation), the one currency of drawing: object to world,
// world to screen, rect to canvas. Composition reads right to left like the matrices it stands for.
#pragma once

#include <cmath>

#include "platform/engine/Math.h"

namespace engine {

struct Affine2 {
    // x' = a*x + c*y + tx, y' = b*x + d*y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 Rotation(float degrees) {
        const float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Scale first, then rotation, then translation: how a transform places its object.
    static Affine2 TRS(Vector2 position, float degrees, Vector2 scale) {
        // Most UI and sprites are unrotated: the same products as below with cos 0 = 1, sin 0 = 0,
        // without the trigonometry.
        if (degrees == 0 && !std::signbit(degrees)) {
            constexpr float cs = 1, sn = 0;
            return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
        }
        const float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Normals follow the inverse transpose, so an outward normal stays outward under mirroring and
    // non-uniform scale. The result is not normalised.
    Vector2 ApplyNormal(Vector2 n) const {
        const float det = Determinant();
        const float s = det < 0 ? -1.0f : 1.0f;
        return {s * (d * n.x - b * n.y), s * (-c * n.x + a * n.y)};
    }
    constexpr float Determinant() const { return a * d - b * c; }

    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        const float id = 1.0f / det;
        const float ia = d * id, ib = -b * id, ic = -c * id, idd = a * id;
        return {ia, ib, ic, idd, -(ia * tx + ic * ty), -(ib * tx + idd * ty)};
    }
    // Length of the image of a unit vector, averaged over the two axes: the map's size factor.
    float MeanScale() const { return std::sqrt(std::fabs(Determinant())); }
};

}  // namespace engine
