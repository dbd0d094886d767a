// Rasterising, fitting and placing text in its rectangle.
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Column and Row rely on TextAnchor listing its values row by row from the upper left: LowerCenter
// is 7, so column 7 % 3 = 1 and row 7 / 3 = 2. Reordering the enum would misplace text.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

void Quad(Painter& painter, const Affine2& m, const TextTexture& t, Vector2 at, Vector2 size, Color tint) {
    const Vector2 corners[4] = {m.Apply(at), m.Apply({at.x + size.x, at.y}), m.Apply(at + size),
                                m.Apply({at.x, at.y + size.y})};
    painter.DrawTexture(t, corners, tint);
}

}  // namespace

void Text::DrawGraphic(const GraphicContext& context) {
    if (text.empty() || fontSize <= 0) return;
    TextCache* cache = context.painter.texts();
    if (!cache) return;
    const Color tint = DrawColor(context);
    if (tint.a <= 0) return;
    const Rect& r = context.rect;
    const float px = std::max(1e-3f, context.pixelScale);
    TextStyle style;
    // Rasterised in output pixels: size 48 at a pixel scale of 1.5 gives 72. It never drops below
    // 1.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * px)));
    style.bold = bold;
    // 0 means no wrapping, which also covers a rectangle without width.
    style.wrapWidth = wrap && r.width > 0 ? std::max(1, static_cast<int>(std::floor(r.width * px))) : 0;
    // The column is cast directly, so TextLineAlign has to keep the order left, centre, right.
    style.lineAlign = static_cast<TextLineAlign>(Column(alignment));
    const TextTexture* tex = cache->Acquire(_handle, text, style);
    if (!tex) return;

    // Back to canvas units, because toScreen scales to pixels again.
    Vector2 size(static_cast<float>(tex->width) / px, static_cast<float>(tex->height) / px);
    // Stays at 1 unless the text is too large, so text is never enlarged. A 300 by 60 text in a
    // 200 by 50 rectangle gets the smaller of 0.667 and 0.833 and ends up 200 by 40.
    float k = 1.0f;
    // A rectangle without area (point anchors, no size) lets the text overflow rather than vanish.
    if (shrinkToFit && size.x > 0 && size.y > 0 && r.width > 0 && r.height > 0)
        k = std::min({1.0f, r.width / size.x, r.height / size.y});
    k = std::max(0.0f, k);
    size *= k;
    Vector2 at;
    switch (Column(alignment)) {
        case 0:
            at.x = r.x;
            break;
        case 1:
            at.x = r.x + (r.width - size.x) * 0.5f;
            break;
        default:
            at.x = r.x + r.width - size.x;
            break;
    }
    switch (Row(alignment)) {
        case 0:
            // y points up, so the upper row hangs from the top edge.
            at.y = r.y + r.height - size.y;
            break;
        case 1:
            at.y = r.y + (r.height - size.y) * 0.5f;
            break;
        default:
            at.y = r.y;
            break;
    }
    const Affine2& m = context.toScreen;
    if (shadowColor.a > 0) {
        Color c = shadowColor;
        // Shadow and outline follow the canvas groups' alpha but not the label's own colour or
        // state tint; they vanish with the label only when its tint reaches zero alpha, at the
        // early return above.
        c.a *= context.alpha;
        Quad(context.painter, m, *tex, at + shadowOffset, size, c);
    }
    if (outlineColor.a > 0 && outlineWidth > 0) {
        TextStyle outlined = style;
        outlined.outline = std::max(1, static_cast<int>(std::lround(outlineWidth * px)));
        if (const TextTexture* o = cache->Acquire(_outlineHandle, text, outlined)) {
            // The outline texture is placed further out by its outline width so that its letters
            // lie under the plain ones. A width of 2 at scale 1.5 is 3 pixels, or 2 canvas units
            // again, times the shrink factor.
            const float grow = static_cast<float>(outlined.outline) / px * k;
            const Vector2 osize(static_cast<float>(o->width) / px * k,
                                static_cast<float>(o->height) / px * k);
            Color c = outlineColor;
            c.a *= context.alpha;
            Quad(context.painter, m, *o, {at.x - grow, at.y - grow}, osize, c);
        }
    }
    // Drawn last so the letters cover the outline and the shadow.
    Quad(context.painter, m, *tex, at, size, tint);
}

}  // namespace engine
