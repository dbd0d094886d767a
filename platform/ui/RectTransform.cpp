// Rect transform layout and queries.
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace engine {

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

// Size is the anchors' span plus sizeDelta, and the pivot sits at its own fraction of that span.
// In a parent 200 wide, anchors 0 and 1 with sizeDelta -20 and a centred pivot give a width of 180
// placed at 100, so 10 stays free on each side.
RectTransform::Layout RectTransform::ChildLayout(const Layout& parent, bool withVisualScale) const {
    const Rect& p = parent.rect;
    const Vector2 lo(p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y);
    const Vector2 hi(p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y);
    const Vector2 span = hi - lo;
    const Vector2 size = span + sizeDelta;
    const Vector2 at(lo.x + span.x * pivot.x + anchoredPosition.x,
                     lo.y + span.y * pivot.y + anchoredPosition.y);
    // Scale goes into the matrix and not into the rectangle, so children inherit it through
    // toScreen while their anchors still work with the unscaled size.
    Vector3 s = localScale();
    const float v = withVisualScale ? visualScale : 1.0f;
    const Affine2 local = Affine2::TRS(at, localEulerAngles().z, {s.x * v, s.y * v});
    return {parent.toScreen * local, {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

RectTransform::Layout RectTransform::ComputeLayout(bool withVisualScale) const {
    // A root canvas supplies its own layout, so the anchors and offsets of its own rect transform
    // are not used.
    if (const Canvas* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas())
        return c->RootLayout();
    Layout parentLayout{Affine2::Identity(),
                        {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
    // Recurses up to the root on each call, as nothing is cached. The same flag is passed on, so
    // ancestors' visual scales are either all included or all left out.
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) {
        parentLayout = p->ComputeLayout(withVisualScale);
    } else if (const Canvas* c = parent() ? parent()->gameObject()->GetComponent<Canvas>() : nullptr;
               c && c->isRootCanvas()) {
        parentLayout = c->RootLayout();
    }
    // Otherwise the parent is the screen, in pixels, with its origin at the bottom left.
    return ChildLayout(parentLayout, withVisualScale);
}

void RectTransform::GetWorldCorners(Vector2 corners[4]) const {
    const Layout l = ComputeLayout();
    const Rect& r = l.rect;
    corners[0] = l.toScreen.Apply({r.x, r.y});
    corners[1] = l.toScreen.Apply({r.x, r.y + r.height});
    corners[2] = l.toScreen.Apply({r.x + r.width, r.y + r.height});
    corners[3] = l.toScreen.Apply({r.x + r.width, r.y});
}

Rect RectTransform::GetScreenRect() const {
    Vector2 c[4];
    // Takes all four corners because rotation can make any of them the extreme one: a 100 by 100
    // square turned by 45 degrees has a box about 141 wide.
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    // The point is taken into local space, where the rectangle is upright, so rotated elements are
    // tested exactly. Visual scale is left out, so a button that shrinks while pressed keeps its
    // full hit area.
    const Layout l = ComputeLayout();
    return l.rect.Contains(l.toScreen.Inverse().Apply(screen));
}

Canvas* RectTransform::canvas() const {
    // Overwritten at every canvas met on the way up, so the outermost one remains.
    Canvas* found = nullptr;
    for (const Transform* t = this; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

RectTransform* RectTransform::Create(const std::string& name, Transform* parent) {
    ObjectBundle bundle;
    auto rect = std::make_unique<RectTransform>();
    // Taken before ownership moves into the game object and then on to the engine with the bundle;
    // the caller gets a pointer it does not own.
    RectTransform* raw = rect.get();
    bundle.objects.push_back(std::make_unique<GameObject>(name, std::move(rect)));
    Engine::Current().Adopt(std::move(bundle), parent);
    return raw;
}

void RectTransform::Awake() {
    if (gameObject()->layer() != 0) return;
    // A layer other than 0 was chosen on purpose and has been kept above. If the lookup gives 0 or
    // less, the object stays on layer 0.
    const int ui = ProjectSettings::Get().NameToLayer("UI");
    if (ui > 0) gameObject()->SetLayer(ui);
}

}  // namespace engine
