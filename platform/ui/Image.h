// A UI picture: a vector sprite stretched to the rectangle (or fitted, or nine-sliced), or without
// a sprite a plain rectangle with optional rounded corners and outline. Filled images show only a
// part, horizontally, vertically or as a clock wipe, for progress bars and timers.
#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/SpriteRef.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // Where a fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom,
    // 1 right, 2 top, 3 left.
    static constexpr int ORIGIN_LEFT = 0, ORIGIN_RIGHT = 1, ORIGIN_BOTTOM = 0, ORIGIN_TOP = 1;

    SpriteRef sprite;
    // Named "imageType" in data, where "type" names the component.
    ImageType type = ImageType::Simple;
    // Fits the sprite inside the rectangle without distorting it.
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Canvas units per sprite unit for the border of a sliced sprite.
    float pixelsPerUnit = 100.0f;
    // Without a sprite: corner rounding and outline in canvas units.
    float cornerRadius = 0.0f;
    Color outlineColor = Color::clear();
    float outlineWidth = 0.0f;

    void SetSprite(SpriteRef s) { sprite = std::move(s); }
    float GetFillAmount() const { return fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    void DrawGraphic(const GraphicContext& context) override;

private:
    void DrawShape(const GraphicContext& context, Color tint);
    void RebuildRect(Vector2 size);

    Mesh _rectMesh;
    Vector2 _builtSize{-1, -1};
    float _builtRadius = -1;
    Color _builtOutline;
    float _builtOutlineWidth = -1;
};

}  // namespace engine
