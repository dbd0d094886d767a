// A picture made of vector shapes (assets/sprites/NAME.json, format in assets/sprites/README.md),
// tessellated once when loaded into one mesh in sprite units, origin at the centre of its box.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Reflection.h"
#include "platform/render/Mesh.h"

namespace engine {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsSet() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class VectorSprite {
public:
    // Parses and tessellates; null with the reasons in `error` when the data is wrong.
    static std::unique_ptr<VectorSprite> Parse(const Json& json, const std::string& label,
                                               std::string& error);
    static std::unique_ptr<VectorSprite> LoadFile(const std::string& path, std::string& error);

    const std::string& name() const { return _name; }
    // Nominal size in world units (the box the shapes are drawn in).
    Vector2 size() const { return _size; }
    // The point the sprite is placed by, as a fraction of the box (0.5, 0.5 = centre).
    Vector2 pivot() const { return _pivot; }
    // From the box centre to the pivot; drawing translates by its negative.
    Vector2 pivotOffset() const { return {(_pivot.x - 0.5f) * _size.x, (_pivot.y - 0.5f) * _size.y}; }
    // Margins that keep their size when the sprite is stretched in sliced mode.
    const SpriteBorder& border() const { return _border; }
    const Mesh& mesh() const { return _mesh; }
    // Box of the geometry around the centre, outlines included.
    Rect bounds() const { return _bounds; }

private:
    std::string _name;
    Vector2 _size{1, 1};
    Vector2 _pivot{0.5f, 0.5f};
    SpriteBorder _border;
    Mesh _mesh;
    Rect _bounds;
};

}  // namespace engine
