// Small helpers the sources of the physics world (and the queries) share: conversions between the
// engine's vectors and Box2D's, the collider a fixture belongs to, and list removals.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Collider2D;

namespace physics_shared {

inline b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 V2(b2Vec2 v) { return {v.x, v.y}; }

inline Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

template <typename T, typename A>
void EraseValue(std::vector<T*, A>& v, T* value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
}

// Order is not kept: the last element takes the removed one's place.
template <typename T, typename A>
void SwapErase(std::vector<T, A>& v, const T& value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

}  // namespace physics_shared
}  // namespace engine
