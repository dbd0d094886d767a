// Draws a vector sprite at its object's transform: tinted by `color` and the material, mirrored by
// flipX/flipY, and in sliced mode stretched to `size` world units with its border kept whole (a
// wall of any length keeps round corners and even outlines).
#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/SpriteRef.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer {
public:
    SpriteRef sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // World units of the sliced picture; zero uses the sprite's own size.
    Vector2 size;

    void SetSprite(SpriteRef s) { sprite = std::move(s); }
    void SetColor(Color c) { color = c; }

    // The sprite's box in world units, transform applied; empty without a sprite.
    Rect worldBounds() const;
    void Draw(RenderContext& context) override;

private:
    // Sprite units to world units, and the slice map when sliced.
    Affine2 LocalMatrix(const VectorSprite& s, SliceMap& slice, bool& sliced) const;
    static Rect BoundsThrough(const VectorSprite& s, const Affine2& m, const SliceMap* slice);
};

}  // namespace engine
