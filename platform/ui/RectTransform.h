// The transform of a UI element: a rectangle placed inside its parent's rectangle by anchors (as
// fractions of the parent), a pivot (as a fraction of itself), an offset of the pivot from the
// anchors and a size added to the anchors' span, all in canvas units; the transform's local scale
// and z rotation turn and scale it around its pivot. Layout is computed when asked, from the
// canvas down, so setters need no bookkeeping.
#pragma once

#include <string>

#include "platform/engine/Transform.h"
#include "platform/render/Affine2.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;

class RectTransform : public Transform {
public:
    RectTransform() { _isRect = true; }
    static RectTransform* Of(Transform* t) { return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr; }
    static const RectTransform* Of(const Transform* t) {
        return t && t->isRect() ? static_cast<const RectTransform*>(t) : nullptr;
    }
    struct Layout {
        // Local space (canvas units, origin at the pivot) to screen pixels.
        Affine2 toScreen;
        // The rectangle in local space.
        Rect rect;
    };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    // Extra scale applied when drawing only (a pressed button shrinks without changing its layout
    // or what tweens see in the local scale).
    float visualScale = 1.0f;

    Vector2 GetAnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vector2 p) { anchoredPosition = p; }
    Vector2 GetSizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 s) { sizeDelta = s; }
    void SetAnchorMin(Vector2 a) { anchorMin = a; }
    void SetAnchorMax(Vector2 a) { anchorMax = a; }
    void SetPivot(Vector2 p) { pivot = p; }
    // Anchors at both corners of the parent and no offsets: fills the parent.
    void Stretch();

    // This element placed inside a parent laid out as `parent`.
    Layout ChildLayout(const Layout& parent, bool withVisualScale) const;
    // Walks up to the canvas (or the screen, for an element outside any canvas).
    Layout ComputeLayout(bool withVisualScale = false) const;
    // The rectangle in local canvas units around the pivot.
    Rect rect() const { return ComputeLayout().rect; }
    // Corners on the screen in pixels: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector2 corners[4]) const;
    // The screen box around the corners.
    Rect GetScreenRect() const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // The outermost canvas this element belongs to, or null.
    Canvas* canvas() const;
    Graphic* graphic() const { return _graphic; }
    CanvasGroup* group() const { return _group; }

    // A new active object with a rect transform on the layer "UI", under `parent` if given.
    static RectTransform* Create(const std::string& name, Transform* parent = nullptr);

    // Puts the element on the layer "UI" when it was left on the default layer.
    void Awake() override;

private:
    friend class Graphic;
    friend class CanvasGroup;
    Graphic* _graphic = nullptr;
    CanvasGroup* _group = nullptr;
};

}  // namespace engine
