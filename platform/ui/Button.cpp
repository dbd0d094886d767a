// Button state, press feedback and clicks.
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Searches the object only when no graphic was configured; a reference that is set but not yet
// resolved is kept, and ApplyVisuals tries it again later.
void Button::Awake() {
    if (targetGraphic.IsUnset())
        if (Graphic* g = GetComponent<Graphic>()) targetGraphic = g;
    ApplyVisuals();
}

// Walks from the button up to the root, so one non-interactable group above it is enough to block
// it, unless a nearer group ended the walk first.
bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        const RectTransform* rt = RectTransform::Of(t);
        const CanvasGroup* g = rt ? rt->group() : nullptr;
        if (g && g->enabled()) {
            // Tested before ignoreParentGroups, because a group that ignores its parents must
            // still obey its own flag.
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

// A button at rest with nothing changed since its last look keeps it: most buttons on a screen
// spend most frames so.
void Button::Update() {
    const bool interactable = IsInteractable();
    const float target = isPressed() && interactable ? 1.0f : 0.0f;
    if (_applied && _press == target && _appliedInteractable == interactable) return;
    // With a fadeDuration of 0.06 and a frame of 0.015 seconds the step is 0.25, so a full press
    // takes four frames. A zero duration gives a step of 1 and jumps straight to the target.
    const float step = fadeDuration > 0 ? Time::unscaledDeltaTime() / fadeDuration : 1.0f;
    _press = Mathf::MoveTowards(_press, target, step);
    ApplyVisuals();
}

void Button::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
    _press = 0;
    if (RectTransform* rt = RectTransform::Of(transform())) rt->visualScale = 1.0f;
    // Forces the next Update to apply the visuals even though _press already equals its resting
    // target.
    _applied = false;
    // Set directly because ApplyVisuals would see a disabled button as not interactable and choose
    // disabledColor.
    if (Graphic* g = targetGraphic.Get()) g->SetStateTint(normalColor);
}

void Button::ApplyVisuals() {
    const bool interactable = IsInteractable();
    if (RectTransform* rt = RectTransform::Of(transform())) rt->visualScale = Mathf::Lerp(1.0f, pressedScale, _press);
    Graphic* g = targetGraphic.Get();
    if (g) g->SetStateTint(interactable ? Color::Lerp(normalColor, pressedColor, _press) : disabledColor);
    // A target graphic not found yet is looked for again next frame.
    _applied = g != nullptr || targetGraphic.IsUnset();
    _appliedInteractable = interactable;
}

}  // namespace engine
