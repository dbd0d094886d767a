// Base of what a canvas draws: a colour, whether the element catches the pointer, and a state
// tint that buttons apply on top of the colour without touching it (so code and tweens keep
// owning `color`). A graphic must sit on an object with a RectTransform.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/GraphicContext.h"

namespace engine {

class RectTransform;

class Graphic : public Behaviour {
public:
    ~Graphic() override;

    Color color = Color::white();
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    // Multiplies the colour when drawing; set by selectables such as buttons.
    void SetStateTint(Color tint) { _stateTint = tint; }
    Color stateTint() const { return _stateTint; }
    RectTransform* rectTransform() const;

    virtual void DrawGraphic(const GraphicContext& context) = 0;

    void Awake() override;
    void OnDestroy() override;

protected:
    // Colour times state tint, alpha times the canvas groups'.
    Color DrawColor(const GraphicContext& context) const;

private:
    Color _stateTint = Color::white();
};

}  // namespace engine
