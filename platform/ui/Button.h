// A clickable UI element: `onClick` runs the calls configured in data, then the listeners code
// added, when the pointer is pressed and released over it while it is interactable. While held it
// shrinks a little and darkens (drawing only: its layout, colour and scale stay as code left them).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/EditorEvent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace engine {

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    bool interactable = true;
    EditorEvent<> onClick;
    // The graphic tinted by the button's state; the first graphic on its object when unset.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor = Color(0.82f, 0.82f, 0.82f, 1.0f);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float pressedScale = 0.92f;
    // Seconds (real time) the press feedback takes to come and go.
    float fadeDuration = 0.06f;

    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    bool isPressed() const { return _pointerDown && _pointerInside; }
    // Clicks the button from code, as the pointer would.
    void Press();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    // The event system says whether the held pointer is still over the button.
    void SetPointerInside(bool inside) { _pointerInside = inside; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void ApplyVisuals();
    bool _pointerDown = false;
    bool _pointerInside = false;
    float _press = 0;
    // What the visuals last showed.
    bool _applied = false;
    bool _appliedInteractable = false;
};

}  // namespace engine
