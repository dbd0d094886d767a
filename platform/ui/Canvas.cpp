// Canvas layout from the screen, the drawing walk and the hit-testing walk.
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"

namespace engine {

namespace {

// A group at 0.5 inside another at 0.5 gives 0.25, or 0.5 if the inner one ignores its parents. A
// missing or disabled group passes the inherited alpha through unchanged.
float GroupAlpha(const RectTransform& rt, float inherited) {
    const CanvasGroup* g = rt.group();
    if (!g || !g->enabled()) return inherited;
    return g->ignoreParentGroups ? g->alpha : inherited * g->alpha;
}

// Combines with a logical and: once a group stops blocking, everything below it stays
// click-through until a nested group ignores its parents and blocks again.
bool GroupBlocks(const RectTransform& rt, bool inherited) {
    const CanvasGroup* g = rt.group();
    if (!g || !g->enabled()) return inherited;
    return g->ignoreParentGroups ? g->blocksRaycasts : inherited && g->blocksRaycasts;
}

// Draws an element before its children and the children in order, which is what puts later
// siblings on top. Alpha is passed by value, so one branch's fading cannot leak into its siblings.
void DrawTree(const RectTransform& rt, const RectTransform::Layout& layout, float alpha, Painter& painter,
              float pixelScale) {
    if (!rt.gameObject()->activeInHierarchy()) return;
    alpha = GroupAlpha(rt, alpha);
    if (alpha <= 0) return;
    if (Graphic* g = rt.graphic(); g && g->enabled()) {
        // Each graphic starts without a clip, so one set while drawing an earlier graphic does not
        // cut this one.
        painter.ClearClip();
        g->DrawGraphic({painter, layout.toScreen, layout.rect, alpha, pixelScale});
    }
    for (const Transform* child : rt.children())
        if (const auto* c = dynamic_cast<const RectTransform*>(child))
            DrawTree(*c, c->ChildLayout(layout, true), alpha, painter, pixelScale);
}

// Visits elements in the same order as DrawTree. The depth is shared by reference across the whole
// walk: a root gets 1, its first child 2, that child's child 3 and the second child 4, so a higher
// depth means drawn later.
void HitTree(const RectTransform& rt, const RectTransform::Layout& layout, bool blocks, Vector2 screen,
             int& depth, std::vector<Canvas::Hit>& out) {
    if (!rt.gameObject()->activeInHierarchy()) return;
    blocks = GroupBlocks(rt, blocks);
    // Counts elements that cannot be hit as well; the gaps do no harm because depths are only
    // compared.
    ++depth;
    if (Graphic* g = rt.graphic(); blocks && g && g->enabled() && g->raycastTarget) {
        // Takes the screen point back into the element's own space, so a plain rectangle test also
        // works when the element is scaled or moved.
        if (layout.rect.Contains(layout.toScreen.Inverse().Apply(screen))) out.push_back({g, depth});
    }
    // Checking activity here as well saves computing a layout for a child that the recursive call
    // would reject.
    for (const Transform* child : rt.children())
        if (const auto* c = dynamic_cast<const RectTransform*>(child); c && c->gameObject()->activeInHierarchy())
            HitTree(*c, c->ChildLayout(layout, false), blocks, screen, depth, out);
}

}  // namespace

// Keeps the static list from holding a pointer to a dead canvas; erasing one that OnDisable
// already removed does nothing.
Canvas::~Canvas() {
    std::erase(s_enabled, this);
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = gameObject()->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    // The lower bound keeps the divisions by this factor in RootLayout away from zero.
    return std::max(1e-4f, scaler->ComputeScaleFactor(Screen::width(), Screen::height()));
}

// Starts at the parent, since the canvas would otherwise find itself and never count as a root.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Must cover every input of RootLayout and scaleFactor. A new scaler setting that affects the
// scale but is left out here would keep serving the old layout until something else changed.
Canvas::LayoutKey Canvas::CurrentLayoutKey() const {
    LayoutKey key;
    key.width = Screen::width();
    key.height = Screen::height();
    key.scaler = gameObject()->GetComponent<CanvasScaler>();
    if (key.scaler) {
        key.scalerEnabled = key.scaler->enabled();
        key.scaleMode = static_cast<int>(key.scaler->uiScaleMode);
        key.referenceResolution = key.scaler->referenceResolution;
        key.matchWidthOrHeight = key.scaler->matchWidthOrHeight;
        key.constantScale = key.scaler->scaleFactor;
    }
    if (const auto* rt = dynamic_cast<const RectTransform*>(transform())) key.pivot = rt->pivot;
    return key;
}

RectTransform::Layout Canvas::RootLayout() const {
    const LayoutKey key = CurrentLayoutKey();
    if (_layoutValid && key == _layoutKey) return _layout;
    const float s = scaleFactor();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Vector2 pivot(0.5f, 0.5f);
    if (const auto* rt = dynamic_cast<const RectTransform*>(transform())) pivot = rt->pivot;
    const Vector2 size(w / s, h / s);
    // On a 540 x 960 screen at scale 0.5 with a centred pivot, the size is 1080 x 1920, the
    // rectangle starts at (-540, -960) and the origin lands at (270, 480). That corner maps to
    // -540 * 0.5 + 270 = 0, the screen's edge.
    _layout = {Affine2::Translation({pivot.x * w, pivot.y * h}) * Affine2::Scale({s, s}),
               {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
    _layoutKey = key;
    _layoutValid = true;
    return _layout;
}

void Canvas::DrawOverlay(Painter& painter) {
    // A nested canvas registers as an overlay too, but the outer canvas's walk already reaches its
    // elements, so drawing here would repeat them.
    if (!isRootCanvas()) return;
    const float pixelScale = scaleFactor() * painter.outputScale();
    const RectTransform::Layout root = RootLayout();
    if (const auto* rt = dynamic_cast<const RectTransform*>(transform())) {
        DrawTree(*rt, root, 1.0f, painter, pixelScale);
        return;
    }
    // A canvas on a plain object still lays out its UI children on the screen.
    for (const Transform* child : transform()->children())
        if (const auto* c = dynamic_cast<const RectTransform*>(child))
            DrawTree(*c, c->ChildLayout(root, true), 1.0f, painter, pixelScale);
}

// Appends to `out` without clearing it, so the caller decides whether hits accumulate.
void Canvas::Raycast(Vector2 screen, std::vector<Hit>& out) const {
    if (!isRootCanvas()) return;
    int depth = 0;
    const RectTransform::Layout root = RootLayout();
    if (const auto* rt = dynamic_cast<const RectTransform*>(transform())) {
        HitTree(*rt, root, true, screen, depth, out);
        return;
    }
    // One depth counter runs on through all the children, which keeps depths unique within the
    // canvas; EventSystem's sort relies on that.
    for (const Transform* child : transform()->children())
        if (const auto* c = dynamic_cast<const RectTransform*>(child))
            HitTree(*c, c->ChildLayout(root, false), true, screen, depth, out);
}

// Both registrations are needed: s_enabled is what the event system searches for hits,
// ScreenOverlay is what gets the canvas drawn. The search prevents a second entry, which would
// report every hit twice.
void Canvas::OnEnable() {
    if (std::find(s_enabled.begin(), s_enabled.end(), this) == s_enabled.end()) s_enabled.push_back(this);
    ScreenOverlay::Register(this);
}

void Canvas::OnDisable() {
    std::erase(s_enabled, this);
    ScreenOverlay::Unregister(this);
}

}  // namespace engine
