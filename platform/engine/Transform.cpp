/*
 * Keeps a tree of transforms in which local values are the stored truth and world values a cache
 * worked out on demand. Setters write local values and end in MarkChanged, which dirties the whole
 * subtree; world readers call UpdateWorld first, which brings the ancestors up to date before the
 * transform itself. World setters convert their argument through the parent and store the local
 * result. The code counts on a clean transform having clean ancestors, so new code that changes
 * local values has to call MarkChanged too.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace engine {

void Transform::MarkChanged() {
    // Goes on into children that are already dirty, since the stamps below have to move with every
    // change, not just the flag.
    ++_stamp;
    _worldDirty = true;
    for (Transform* c : _children) c->MarkChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkChanged();
}

void Transform::SetLocalEulerAngles(Vector3 e) {
    _localEuler = e;
    MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkChanged();
}

// Works in the order scale, turn, shift. With a parent at (10, 0), turned 90 degrees and scaled by
// 2, a local (3, 0) becomes (6, 0), then about (0, 6), then the world (10, 6).
void Transform::UpdateWorld() const {
    if (!_worldDirty) return;
    if (!_parent) {
        _worldPosition = _localPosition;
        _worldEuler = _localEuler;
        _worldScale = _localScale;
    } else {
        _parent->UpdateWorld();
        Vector2 scaled(_localPosition.x * _parent->_worldScale.x, _localPosition.y * _parent->_worldScale.y);
        Vector2 rotated = _parent->TurnByWorld(scaled);
        _worldPosition = Vector3(_parent->_worldPosition.x + rotated.x, _parent->_worldPosition.y + rotated.y,
                                 _parent->_worldPosition.z + _localPosition.z * _parent->_worldScale.z);
        _worldEuler = _parent->_worldEuler + _localEuler;
        _worldScale = Vector3::Scale(_parent->_worldScale, _localScale);
    }
    _worldDirty = false;
}

void Transform::UpdateTrig() const {
    // Compares bits rather than floats: -0 equals +0 as a float, yet its sine has the other sign.
    const uint32_t bits = std::bit_cast<uint32_t>(_worldEuler.z);
    if (bits == _trigAngleBits) return;
    // As engine::Rotate works them out.
    const float r = _worldEuler.z * Mathf::Deg2Rad;
    _cos = std::cos(r);
    _sin = std::sin(r);
    _trigAngleBits = bits;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return _worldPosition;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Vector3 Transform::eulerAngles() const {
    UpdateWorld();
    return _worldEuler;
}

void Transform::SetEulerAngles(Vector3 e) {
    SetLocalEulerAngles(_parent ? e - _parent->eulerAngles() : e);
}

void Transform::SetRotationZ(float degrees) {
    Vector3 e = eulerAngles();
    e.z = degrees;
    SetEulerAngles(e);
}

void Transform::SetPose2D(Vector2 p, float degrees) {
    // Brings the parent up to date as well, so its cached angle can be read directly below.
    UpdateWorld();
    const Vector3 world(p.x, p.y, _worldPosition.z);
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    // A new position leaves the world rotation as it is.
    if (_worldEuler.z != degrees) {
        Vector3 e = _worldEuler;
        e.z = degrees;
        _localEuler = _parent ? e - _parent->_worldEuler : e;
    }
    MarkChanged();
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return _worldScale;
}

Vector3 Transform::right() const {
    UpdateWorld();
    Vector2 r = TurnByWorld(Vector2(1, 0));
    return {r.x, r.y, 0};
}

Vector3 Transform::up() const {
    UpdateWorld();
    Vector2 u = TurnByWorld(Vector2(0, 1));
    return {u.x, u.y, 0};
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // A local delta is turned but not scaled, so (1, 0) stays one world unit long whatever the
    // scale.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(float degreesZ) {
    Vector3 e = _localEuler;
    e.z += degreesZ;
    SetLocalEulerAngles(e);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    UpdateWorld();
    Vector2 r = TurnByWorld(Vector2(local.x * _worldScale.x, local.y * _worldScale.y));
    return {_worldPosition.x + r.x, _worldPosition.y + r.y, _worldPosition.z + local.z * _worldScale.z};
}

// Undoes TransformPoint in reverse order: shift, turn, scale. An axis scaled to 0 cannot be undone
// and gives 0 instead of a division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    UpdateWorld();
    Vector2 d = TurnBackByWorld(Vector2(world.x - _worldPosition.x, world.y - _worldPosition.y));
    auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safe(d.x, _worldScale.x), safe(d.y, _worldScale.y), safe(world.z - _worldPosition.z, _worldScale.z)};
}

Vector3 Transform::TransformDirection(Vector3 local) const {
    UpdateWorld();
    Vector2 r = TurnByWorld(Vector2(local.x, local.y));
    return {r.x, r.y, local.z};
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
    UpdateWorld();
    Vector2 r = TurnBackByWorld(Vector2(world.x, world.y));
    return {r.x, r.y, world.z};
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refuses itself and its own descendants, since a loop in the tree would leave MarkChanged and
    // root without an end.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read before detaching, because a dirty cache can only be worked out with the old parent in
    // place.
    Vector3 worldPos = position(), worldEuler = eulerAngles(), worldScale = lossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        if (parent) {
            Vector3 ps = parent->lossyScale();
            auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
            _localScale = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
            _localEuler = worldEuler - parent->eulerAngles();
            _localPosition = parent->InverseTransformPoint(worldPos);
        } else {
            _localScale = worldScale;
            _localEuler = worldEuler;
            _localPosition = worldPos;
        }
    }
    MarkChanged();
    if (GameObject* go = gameObject()) go->OnParentChanged();
}

// Takes the first child with a matching name at each level and does not go back: if the first "a"
// has no "b", "a/b" gives null even when a later "a" has one. An empty path gives the transform
// itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children) {
            if (c->gameObject() && c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index is the final place: moving A to 2 in A, B, C gives
    // B, C, A, and 9 does the same.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

}  // namespace engine
