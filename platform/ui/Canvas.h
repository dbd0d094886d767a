// A screen-space layer of UI drawn over the world: its rectangle is the whole screen in canvas
// units (screen pixels divided by the scale factor of its CanvasScaler), and its elements are
// drawn in hierarchy order, later siblings on top. Canvases with a higher sorting order are drawn
// over lower ones. A canvas inside another canvas is laid out and drawn as part of the outer one.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class CanvasScaler;
class Graphic;

class Canvas : public Behaviour, public ScreenOverlay {
public:
    ~Canvas() override;

    int sortingOrder = 0;

    // Screen pixels per canvas unit (from the CanvasScaler on the same object, else 1).
    float scaleFactor() const;
    bool isRootCanvas() const;
    RectTransform::Layout RootLayout() const;

    struct Hit {
        Graphic* graphic;
        int depth;
    };
    // Every raycast target of this canvas under the point, in drawing order (bottom first).
    void Raycast(Vector2 screen, std::vector<Hit>& out) const;

    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled() { return s_enabled; }

    int OverlayOrder() const override { return sortingOrder; }
    void DrawOverlay(Painter& painter) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The root layout is asked for by every draw and every pointer query but changes only with the
    // screen, the scaler's settings or the pivot: kept with what it was computed from.
    struct LayoutKey {
        int width = -1, height = -1;
        const CanvasScaler* scaler = nullptr;
        bool scalerEnabled = false;
        int scaleMode = 0;
        Vector2 referenceResolution, pivot;
        float matchWidthOrHeight = 0, constantScale = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey CurrentLayoutKey() const;
    mutable LayoutKey _layoutKey;
    mutable RectTransform::Layout _layout;
    mutable bool _layoutValid = false;

    static inline std::vector<Canvas*> s_enabled;
};

}  // namespace engine
