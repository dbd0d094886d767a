// Placing, culling and drawing vector sprites.
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/engine/Transform.h"

namespace engine {

namespace {

// Stops of one axis: the box edges and the inner edges of the two margins, scaled down together
// when the target is too small for both margins.
void AxisStops(float extent, float target, float lowMargin, float highMargin, float* src, float* dst) {
    // With extent 4, target 10 and margins of 1, the source stops are -2, -1, 1, 2 and the target
    // stops -5, -4, 4, 5: the margins keep their width and the middle takes the stretch.
    src[0] = -extent * 0.5f;
    src[1] = src[0] + lowMargin;
    src[3] = extent * 0.5f;
    src[2] = src[3] - highMargin;
    const float margins = lowMargin + highMargin;
    // A target of 1 with two margins of 1 gives k = 0.5 and stops -0.5, 0, 0, 0.5, so the inner
    // stops meet and do not cross.
    const float k = margins > target && margins > 0 ? target / margins : 1.0f;
    dst[0] = -target * 0.5f;
    dst[1] = dst[0] + lowMargin * k;
    dst[3] = target * 0.5f;
    dst[2] = dst[3] - highMargin * k;
}

}  // namespace

Affine2 SpriteRenderer::LocalMatrix(const VectorSprite& s, SliceMap& slice, bool& sliced) const {
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    const Affine2 object = Affine2::TRS(t->position(), t->eulerAngles().z, {scale.x, scale.y}) *
                           Affine2::Scale({flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
    // Without a border there is nothing to slice, so Sliced mode falls back to scaling the whole
    // picture to `size` through the matrix.
    sliced = drawMode == SpriteDrawMode::Sliced && s.border().IsSet();
    const Vector2 target = drawMode == SpriteDrawMode::Sliced && size.x > 0 && size.y > 0 ? size : s.size();
    if (sliced) {
        const SpriteBorder& b = s.border();
        AxisStops(s.size().x, target.x, b.left, b.right, slice.sourceX, slice.targetX);
        AxisStops(s.size().y, target.y, b.bottom, b.top, slice.sourceY, slice.targetY);
    }
    // The slice map already stretches to the target; scaling here too would apply it twice.
    const Vector2 scaleToTarget =
        sliced ? Vector2(1, 1) : Vector2(target.x / s.size().x, target.y / s.size().y);
    // The pivot is a fraction of the target box, measured from its centre. Pivot x 0 on a width of
    // 10 gives -5, and the negated translation puts the left edge on the object's origin.
    // Mirroring comes after this shift, so flips turn about the pivot.
    const Vector2 pivot{(s.pivot().x - 0.5f) * target.x, (s.pivot().y - 0.5f) * target.y};
    return object * Affine2::Translation(-pivot) * Affine2::Scale(scaleToTarget);
}

// All four corners are transformed because rotation can make any of them the extreme; the first
// one seeds the minimum and maximum.
Rect SpriteRenderer::BoundsThrough(const VectorSprite& s, const Affine2& m, const SliceMap* slice) {
    const Rect b = s.bounds();
    const Vector2 corners[4] = {
        {b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = m.Apply(slice ? slice->Apply(corners[i]) : corners[i]);
        x0 = i ? std::min(x0, p.x) : p.x;
        x1 = i ? std::max(x1, p.x) : p.x;
        y0 = i ? std::min(y0, p.y) : p.y;
        y1 = i ? std::max(y1, p.y) : p.y;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect SpriteRenderer::worldBounds() const {
    const VectorSprite* s = sprite.Get();
    if (!s) return {};
    SliceMap slice;
    bool sliced = false;
    const Affine2 m = LocalMatrix(*s, slice, sliced);
    return BoundsThrough(*s, m, sliced ? &slice : nullptr);
}

void SpriteRenderer::Draw(RenderContext& context) {
    const VectorSprite* s = sprite.Get();
    if (!s) return;
    const Color tint = color * MaterialTint();
    if (tint.a <= 0) return;
    SliceMap slice;
    bool sliced = false;
    const Affine2 local = LocalMatrix(*s, slice, sliced);
    // Culling goes through the same matrix and slice map as the mesh, so the tested box follows
    // what is drawn.
    if (!context.MayBeVisible(BoundsThrough(*s, local, sliced ? &slice : nullptr))) return;
    context.painter.DrawMesh(s->mesh(), context.worldToScreen * local, tint, sliced ? &slice : nullptr);
}

}  // namespace engine
