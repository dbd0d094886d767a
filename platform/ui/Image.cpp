// Placing the image's geometry in its rectangle and clipping it for fills.
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Tessellator.h"

namespace engine {

namespace {

// Stops of one axis of a nine-slice: margins in sprite units map to margins in canvas units,
// shrunk together when the rectangle is too small for both.
void SliceAxis(float extent, float target, float low, float high, float unit, float* src, float* dst) {
    // The stops are measured from the centre, so they run from minus half to plus half the extent.
    // An extent of 1 with margins 0.2 and 0.3 gives -0.5, -0.3, 0.2, 0.5.
    src[0] = -extent * 0.5f;
    src[1] = src[0] + low;
    src[3] = extent * 0.5f;
    src[2] = src[3] - high;
    float lowDst = low * unit, highDst = high * unit;
    const float margins = lowDst + highDst;
    // With those margins at 100 canvas units each they need 20 + 30 = 50. In a target of 40 both
    // shrink by 0.8 to 16 and 24, giving the stops -20, -4, -4, 20: the middle part collapses
    // instead of the margins crossing.
    if (margins > target && margins > 0) {
        lowDst *= target / margins;
        highDst *= target / margins;
    }
    dst[0] = -target * 0.5f;
    dst[1] = dst[0] + lowDst;
    dst[3] = target * 0.5f;
    dst[2] = dst[3] - highDst;
}

Vector2 Dir(float degrees) {
    return {std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)};
}

}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount = Mathf::Clamp01(amount);
}

void Image::RebuildRect(Vector2 size) {
    // The mesh is kept until the size, radius or outline changes. The initial built size of -1
    // cannot match a drawn one, since DrawGraphic returns on sizes of zero or less, so the first
    // draw builds it. The image's own colour is not compared because the fill is white and tinted
    // when drawn, while the outline colour is baked into the mesh.
    if (size == _builtSize && cornerRadius == _builtRadius && outlineColor == _builtOutline &&
        outlineWidth == _builtOutlineWidth)
        return;
    _builtSize = size;
    _builtRadius = cornerRadius;
    _builtOutline = outlineColor;
    _builtOutlineWidth = outlineWidth;
    _rectMesh.Clear();
    std::vector<Vector2> contour;
    const float chord = 2.0f;
    Tessellator::RoundedRect(contour, {0, 0}, size, cornerRadius, 0, chord);
    const bool outlined = outlineWidth > 0 && outlineColor.a > 0;
    Tessellator::Fill(_rectMesh, contour, Color::white(), !outlined);
    if (outlined) {
        std::vector<Tessellator::StrokePoint> pts;
        pts.reserve(contour.size());
        for (Vector2 p : contour) pts.push_back({p, outlineWidth * 0.5f, outlineColor});
        Tessellator::Stroke(_rectMesh, pts, true, chord, false);
    }
}

void Image::DrawShape(const GraphicContext& context, Color tint) {
    const Rect& r = context.rect;
    // Rectangles are measured from the pivot but the geometry is laid out around its own centre.
    // With the pivot at the bottom left, a 200 by 100 rectangle moves it by (100, 50).
    const Affine2 centre = context.toScreen * Affine2::Translation(r.center());
    if (const VectorSprite* s = sprite.Get()) {
        // A sliced image whose sprite has no border falls through to plain stretching. With a
        // border, preserveAspect has no effect.
        if (type == ImageType::Sliced && s->border().IsSet()) {
            SliceMap slice;
            const SpriteBorder& b = s->border();
            SliceAxis(s->size().x, r.width, b.left, b.right, pixelsPerUnit, slice.sourceX, slice.targetX);
            SliceAxis(s->size().y, r.height, b.bottom, b.top, pixelsPerUnit, slice.sourceY, slice.targetY);
            context.painter.DrawMesh(s->mesh(), centre, tint, &slice);
            return;
        }
        Vector2 k(r.width / s->size().x, r.height / s->size().y);
        // A 2 by 2 sprite in a 200 by 100 rectangle has factors 100 and 50; taking 50 for both
        // draws it 100 by 100 in the middle.
        if (preserveAspect) k.x = k.y = std::min(k.x, k.y);
        context.painter.DrawMesh(s->mesh(), centre * Affine2::Scale(k), tint);
        return;
    }
    RebuildRect({r.width, r.height});
    context.painter.DrawMesh(_rectMesh, centre, tint);
}

void Image::DrawGraphic(const GraphicContext& context) {
    const Color tint = DrawColor(context);
    if (tint.a <= 0 || context.rect.width <= 0 || context.rect.height <= 0) return;
    // Clamped again because fillAmount is a public field that can be set without going through
    // SetFillAmount.
    const float amount = Mathf::Clamp01(fillAmount);
    if (type != ImageType::Filled || amount >= 1.0f) {
        DrawShape(context, tint);
        return;
    }
    if (amount <= 0) return;
    const Rect& r = context.rect;
    const Affine2& m = context.toScreen;
    // Clip planes are given in screen pixels, so the point and normal go through the element's
    // transform. The normal points to the side that stays visible.
    auto toScreen = [&](Vector2 point, Vector2 normal) {
        return ClipPlane{m.Apply(point), m.ApplyNormal(normal)};
    };
    Painter& painter = context.painter;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // With x from -100 to 100 and an amount of 0.25, a left origin puts the edge at -50 and
        // keeps what is left of it; a right origin puts it at 50 and keeps what is right of it.
        ClipPlane plane;
        if (fillMethod == FillMethod::Horizontal) {
            plane = fillOrigin == ORIGIN_RIGHT ? toScreen({r.x + r.width * (1 - amount), 0}, {1, 0})
                                               : toScreen({r.x + r.width * amount, 0}, {-1, 0});
        } else {
            plane = fillOrigin == ORIGIN_TOP ? toScreen({0, r.y + r.height * (1 - amount)}, {0, 1})
                                             : toScreen({0, r.y + r.height * amount}, {0, -1});
        }
        painter.SetClip({&plane, 1});
        DrawShape(context, tint);
        painter.ClearClip();
        return;
    }
    // A clock wipe is at most two wedges of up to half a turn, each the meeting of two half-planes.
    static constexpr float ORIGIN_ANGLES[4] = {270.0f, 0.0f, 90.0f, 180.0f};
    // Angles run counterclockwise from the right. An origin outside 0 to 3 takes the nearest valid
    // one.
    const float start = ORIGIN_ANGLES[std::clamp(fillOrigin, 0, 3)];
    const float sweep = amount * 360.0f;
    const float lo = fillClockwise ? start - sweep : start;
    const Vector2 c = r.center();
    // Two half-planes cannot enclose more than half a turn, hence the split. Clockwise from the
    // top with an amount of 0.75, lo is 90 - 270 = -180 and the wedges are -180 to 0 and 0 to 90.
    // The small tolerance keeps rounding from adding a sliver at the end.
    for (float from = lo; from < lo + sweep - 1e-4f; from += 180.0f) {
        const float to = std::min(from + 180.0f, lo + sweep);
        const Vector2 a = Dir(from), b = Dir(to);
        // The first plane keeps the counterclockwise side of the starting ray, the second the
        // clockwise side of the ending ray.
        const ClipPlane planes[2] = {toScreen(c, {-a.y, a.x}), toScreen(c, {b.y, -b.x})};
        painter.SetClip(planes);
        DrawShape(context, tint);
    }
    painter.ClearClip();
}

}  // namespace engine
