// Position, rotation and scale of an object relative to its parent, with world values derived
// lazily. Every change bumps a stamp on the transform and its descendants, so the physics sync can
// tell a transform moved by code from one it wrote itself.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Vector3 localEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    // World rotation; only z turns a 2D object, x and y are carried for data that sets them.
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    float rotationZ() const { return eulerAngles().z; }
    void SetRotationZ(float degrees);
    // World x and y and the z rotation at once, the world z kept: what SetPosition and then
    // SetRotationZ (when the angle differs) leave, with one change instead of two.
    void SetPose2D(Vector2 position, float degreesZ);
    Vector3 lossyScale() const;

    Vector3 right() const;
    Vector3 up() const;
    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(float degreesZ);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;

    Transform* parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    const PooledVector<Transform*>& children() const { return _children; }
    // Child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* other) const;

    uint32_t changeStamp() const { return _stamp; }
    // A rectangle of a canvas: set by RectTransform, so UI walks up a hierarchy without casts.
    bool isRect() const { return _isRect; }

protected:
    bool _isRect = false;

private:
    friend class GameObject;
    friend class Engine;
    friend struct DataBuilder;
    void MarkChanged();
    void UpdateWorld() const;
    void DetachFromParent();
    void UpdateTrig() const;
    // Turns by the world rotation, or by its reverse (the world values up to date).
    Vector2 TurnByWorld(Vector2 v) const {
        UpdateTrig();
        return {v.x * _cos - v.y * _sin, v.x * _sin + v.y * _cos};
    }
    Vector2 TurnBackByWorld(Vector2 v) const {
        UpdateTrig();
        const float s = -_sin;
        return {v.x * _cos - v.y * s, v.x * s + v.y * _cos};
    }

    Vector3 _localPosition;
    Vector3 _localEuler;
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    // Pooled: a spawned object's parent gains it while hazards run.
    PooledVector<Transform*> _children;
    uint32_t _stamp = 1;

    mutable bool _worldDirty = true;
    mutable Vector3 _worldPosition;
    mutable Vector3 _worldEuler;
    mutable Vector3 _worldScale{1, 1, 1};
    // Cosine and sine of the world rotation, worked out when first used after the angle changed:
    // children, points and directions turn by them many times a step, and most objects never
    // turn. They are what engine::Rotate works out for the angle.
    mutable uint32_t _trigAngleBits = 0;  // bits of the world z they belong to (+0 to begin with)
    mutable float _cos = 1, _sin = 0;
};

}  // namespace engine
