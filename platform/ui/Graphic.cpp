// Graphics announce themselves to their rect transform so the canvas walk finds them at once.
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Unregisters here as well, so the rect transform keeps no pointer to a destroyed graphic. A
// repeat after an earlier OnDestroy finds the slot no longer its own and does nothing.
Graphic::~Graphic() {
    OnDestroy();
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Graphic::Awake() {
    RectTransform* rt = rectTransform();
    if (!rt) {
        Log::Errorf(
            "'{}' has a UI graphic but no rect transform (give the object a \"rect\"); it is not drawn",
            name());
        return;
    }
    if (rt->_graphic && rt->_graphic != this)
        Log::Warningf("'{}' has more than one UI graphic; only the last one is drawn", name());
    rt->_graphic = this;
}

void Graphic::OnDestroy() {
    if (!gameObject()) return;
    // Clears the slot only while it holds this graphic: if a second graphic took it over in Awake,
    // destroying the first must leave the second one drawn.
    if (RectTransform* rt = rectTransform(); rt && rt->_graphic == this) rt->_graphic = nullptr;
}

Color Graphic::DrawColor(const GraphicContext& context) const {
    Color c = color * _stateTint;
    c.a *= context.alpha;
    return c;
}

}  // namespace engine
