// Button state, press feedback and clicks.
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Button::Awake() {
    if (targetGraphic.IsUnset())
        if (Graphic* g = GetComponent<Graphic>()) targetGraphic = g;
    ApplyVisuals();
}

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        const auto* rt = dynamic_cast<const RectTransform*>(t);
        const CanvasGroup* g = rt ? rt->group() : nullptr;
        if (g && g->enabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    _pointerDown = true;
    _pointerInside = true;
}

void Button::OnPointerUp(const PointerEventData&) {
    _pointerDown = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Update() {
    const float target = isPressed() && IsInteractable() ? 1.0f : 0.0f;
    const float step = fadeDuration > 0 ? Time::unscaledDeltaTime() / fadeDuration : 1.0f;
    _press = Mathf::MoveTowards(_press, target, step);
    ApplyVisuals();
}

void Button::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
    _press = 0;
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) rt->visualScale = 1.0f;
    if (Graphic* g = targetGraphic.Get()) g->SetStateTint(normalColor);
}

void Button::ApplyVisuals() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform()))
        rt->visualScale = Mathf::Lerp(1.0f, pressedScale, _press);
    if (Graphic* g = targetGraphic.Get())
        g->SetStateTint(IsInteractable() ? Color::Lerp(normalColor, pressedColor, _press) : disabledColor);
}

}  // namespace engine
