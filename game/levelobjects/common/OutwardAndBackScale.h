// The outward-and-back tween pair of growing hazards: from where the object stands it moves to a
// world position and grows to a local scale together, and each of the two, when done, heads back
// in half the time. A contact can cut the way out short and send the object back at once.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

class OutwardAndBackScale {
public:
    static constexpr float RETURN_FRACTION = 0.5f;

    // Stores the transform's world position and local scale in originPos and originScale, then
    // starts the move to targetPos and the scale to targetScale over timeToScale. Nothing loops.
    void GoOut(engine::Transform* t, engine::Vector3 targetPos, engine::Vector3 targetScale,
               float timeToScale, engine::Vector3& originPos, engine::Vector3& originScale);

    // Kills every tween of the transform without completing it (so no completion starts a second
    // way back) and moves back to originPos and scales back to originScale over
    // timeToScale × RETURN_FRACTION, from wherever it is. Before GoOut the object has not left its
    // place and no origin is stored yet, so nothing is killed or started. Returns whether it acted.
    bool CutShort(engine::Transform* t, float timeToScale, engine::Vector3 originPos,
                  engine::Vector3 originScale);

    bool HasGoneOut() const { return _goneOut; }

private:
    static void GoBack(engine::Transform* t, float timeToScale, engine::Vector3 originPos,
                       engine::Vector3 originScale, bool move, bool scale);

    bool _goneOut = false;
};
