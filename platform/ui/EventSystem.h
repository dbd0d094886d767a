// Routes the pointer to the UI. RaycastAll lists every raycast target under a screen point, top
// first (higher canvas sorting order first, then later in the hierarchy first). A press goes to the
// topmost element's nearest handler up its parents (a panel without one swallows it, so what lies
// under a panel cannot be pressed through it); a click is delivered when the pointer comes up
// over the same handler. One event system per app: the last one enabled is `current`.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace engine {

class EventSystem : public Behaviour {
public:
    // The primary pointer for one frame, in screen pixels with the origin at the bottom left.
    struct PointerFrame {
        Vector2 position;
        bool pressed = false;
        bool released = false;
        bool held = false;
    };

    ~EventSystem() override;

    static EventSystem* current();
    // Where Update reads the pointer from each frame (the input module, wired by the app). Without
    // a feed the pointer is only what ProcessPointer is given.
    static void SetPointerFeed(std::function<PointerFrame()> feed) { s_feed = std::move(feed); }

    // Fills `results` (cleared first); nothing is allocated once it has grown large enough.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // Whether any raycast target is under the last pointer position processed.
    bool IsPointerOverGameObject() const;

    // One frame of the pointer: presses, then releases (a tap within one frame clicks).
    void ProcessPointer(Vector2 position, bool pressed, bool released, bool held);
    void ProcessPointer(const PointerFrame& frame) {
        ProcessPointer(frame.position, frame.pressed, frame.released, frame.held);
    }
    // The object holding the current press, if any.
    GameObject* pressedObject() const { return _pressTarget.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <typename Handler>
    static GameObject* HandlerObject(GameObject* hit);
    GameObject* TopmostHit(Vector2 position);
    void Release(Vector2 position);

    static inline std::vector<EventSystem*> s_systems;
    static inline std::function<PointerFrame()> s_feed;
    mutable std::vector<RaycastResult> _hits;
    PointerEventData _data;
    Ref<GameObject> _pressTarget;
    Ref<GameObject> _clickTarget;
};

}  // namespace engine
