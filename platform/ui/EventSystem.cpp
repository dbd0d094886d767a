// Raycasting the canvases and delivering presses, releases and clicks.
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace engine {

namespace {

// Components that are not behaviours have no enabled flag to consult, so they listen until marked
// for destruction.
bool Listens(const Component& c) {
    return !c.IsMarkedForDestroy() && (!c.IsBehaviour() || static_cast<const Behaviour&>(c).enabled());
}

template <typename Handler, typename Call>
void Send(GameObject* target, Call call) {
    if (!target || !target->activeInHierarchy()) return;
    // Handlers may add or remove components; take the list first.
    std::vector<Handler*> handlers;
    for (const auto& c : target->components())
        if (auto* h = dynamic_cast<Handler*>(c.get()); h && Listens(*c)) handlers.push_back(h);
    for (Handler* h : handlers) {
        auto* c = dynamic_cast<Component*>(h);
        // Checked again just before each call, because a handler that ran earlier in this loop may
        // have disabled or destroyed this one.
        if (c && c->isActiveAndEnabled() && !c->IsMarkedForDestroy()) call(*h);
    }
}

// An object counts as its own ancestor here, and a null object gives false.
bool IsSelfOrAncestor(const GameObject* maybeAncestor, const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == maybeAncestor) return true;
    return false;
}

}  // namespace

EventSystem::~EventSystem() {
    std::erase(s_systems, this);
}

// The most recently enabled system is the current one; when it is disabled, the one enabled before
// it takes over again.
EventSystem* EventSystem::current() {
    return s_systems.empty() ? nullptr : s_systems.back();
}

void EventSystem::OnEnable() {
    // Removing first moves a system that is already listed to the back and prevents duplicates.
    std::erase(s_systems, this);
    s_systems.push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(s_systems, this);
    // Forgets a press in progress, so a release arriving after the system is enabled again cannot
    // click the old target.
    _pressTarget.Reset();
    _clickTarget.Reset();
}

void EventSystem::Update() {
    if (s_feed) ProcessPointer(s_feed());
}

// Leaves the topmost hit first: a canvas with sorting order 10 comes before one with 0 whatever
// the depths, and within a canvas the greatest depth wins. TopmostHit depends on this by taking
// the front.
void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    // Kept between calls so its storage is reused; it has to be cleared for each canvas because
    // Raycast only appends.
    thread_local std::vector<Canvas::Hit> hits;
    for (Canvas* canvas : Canvas::Enabled()) {
        hits.clear();
        canvas->Raycast(data.position, hits);
        for (const Canvas::Hit& h : hits)
            results.push_back(
                {h.graphic->gameObject(), h.graphic, canvas, canvas->sortingOrder, h.depth, data.position});
    }
    // Between canvases of equal sorting order the one registered later is drawn later, so on top.
    // Depths are unique within a canvas, so the order is total and a plain sort (which, unlike a
    // stable one, allocates nothing) gives the same result every time.
    std::sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.canvas != b.canvas) return a.canvas->overlaySerial() > b.canvas->overlaySerial();
        return a.depth > b.depth;
    });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    std::vector<RaycastResult> out;
    PointerEventData data;
    data.position = screenPosition;
    RaycastAll(data, out);
    return out;
}

// Tests the position last stored in _data, and overwrites _hits, which TopmostHit uses too.
bool EventSystem::IsPointerOverGameObject() const {
    RaycastAll(_data, _hits);
    return !_hits.empty();
}

// Climbs from the hit object to the nearest one with an active listener of this kind, so a press
// on a label inside a button reaches the button.
template <typename Handler>
GameObject* EventSystem::HandlerObject(GameObject* hit) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        for (const auto& c : o->components())
            if (dynamic_cast<Handler*>(c.get()) && Listens(*c) && c->isActiveAndEnabled()) return o;
    }
    return nullptr;
}

GameObject* EventSystem::TopmostHit(Vector2 position) {
    _data.position = position;
    RaycastAll(_data, _hits);
    return _hits.empty() ? nullptr : _hits.front().gameObject;
}

void EventSystem::ProcessPointer(Vector2 position, bool pressed, bool released, bool held) {
    _data.position = position;
    // Handled before the release, so a press and release reported in the same call still make a
    // full click.
    if (pressed) {
        GameObject* hit = TopmostHit(position);
        GameObject* down = HandlerObject<IPointerDownHandler>(hit);
        GameObject* click = HandlerObject<IPointerClickHandler>(hit);
        // An object that only handles clicks still becomes the press target, so it gets the
        // pointer-up and the inside tracking. The click target is kept apart because the two
        // handlers may sit on different ancestors.
        _pressTarget = down ? down : click;
        _clickTarget = click;
        _data.pressPosition = position;
        _data.pointerPress = _pressTarget.Get();
        Send<IPointerDownHandler>(down, [this](IPointerDownHandler& h) { h.OnPointerDown(_data); });
    }
    if (released) {
        Release(position);
        return;
    }
    if (held) {
        GameObject* target = _pressTarget.Get();
        if (!target) return;
        // Being over a child of the pressed object counts as inside. Dragging off turns a button's
        // isPressed false, and dragging back makes it true again.
        const bool inside = IsSelfOrAncestor(target, TopmostHit(position));
        for (const auto& c : target->components())
            if (auto* b = dynamic_cast<Button*>(c.get())) b->SetPointerInside(inside);
    }
}

void EventSystem::Release(Vector2 position) {
    GameObject* pressTarget = _pressTarget.Get();
    GameObject* clickTarget = _clickTarget.Get();
    // Cleared before any handler runs, so the press is already over from the handlers' point of
    // view; the local copies carry the targets on.
    _pressTarget.Reset();
    _clickTarget.Reset();
    _data.pointerPress = nullptr;
    Send<IPointerUpHandler>(pressTarget, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    if (!clickTarget) return;
    // The hit test runs after the pointer-up handlers and sees the UI as they left it. Handler
    // objects are compared, not the graphics hit, so pressing a button's label and releasing on
    // its icon still clicks.
    if (HandlerObject<IPointerClickHandler>(TopmostHit(position)) != clickTarget) return;
    Send<IPointerClickHandler>(clickTarget, [this](IPointerClickHandler& h) { h.OnPointerClick(_data); });
}

}  // namespace engine
